#include "render/ScenePass.h"

#include <GL/gl.h>
#include <btBulletDynamicsCommon.h>

#include "render/GL_ShapeDrawer.h"
#include "render/ShadowVolumeReach.h"

namespace {

// The colour of object `index`: a base by the index's parity, with red raised while it is
// active and green while it sleeps.
btVector3 objectColour(int index, int activationState) {
    const bool even = index % 2 == 0;
    btVector3 colour = even ? btVector3(1, 1, 0.5f) : btVector3(0, 0, 1);
    const btScalar raise = even ? 0.5f : 1.f;
    if (activationState == ACTIVE_TAG)
        colour[0] += raise;
    if (activationState == ISLAND_SLEEPING)
        colour[1] += raise;
    return colour;
}

}  // namespace

void drawScenePass(const FrameScene& scene, int pass) {
    // In wireframe mode the library's debug drawing shows the shapes instead.
    if (scene.debugMode & btIDebugDraw::DBG_DrawWireframe)
        return;
    // The bounds a concave mesh's triangles are taken from: all of them.
    btVector3 worldMin, worldMax;
    scene.world->getBroadphase()->getBroadphaseAabb(worldMin, worldMax);
    worldMin -= btVector3(1e18f, 1e18f, 1e18f);
    worldMax += btVector3(1e18f, 1e18f, 1e18f);

    const int count = scene.world->getNumCollisionObjects();
    const btCollisionObjectArray& objects = scene.world->getCollisionObjectArray();
    // Within the pass the drawer sets its texture and material state once, for the first shape.
    scene.shapeDrawer->beginPass();
    for (int i = 0; i < count; ++i) {
        const btCollisionObject* object = objects[i];
        // Bodies are drawn where their motion state puts them: the interpolated transform.
        const btTransform& transform = drawnTransform(*object);
        float m[16];
        transform.getOpenGLMatrix(m);
        const btMatrix3x3& basis = transform.getBasis();
        const btVector3 colour = objectColour(i, object->getActivationState());
        const btCollisionShape* shape = object->getCollisionShape();
        switch (pass) {
            case kLitPass:
                scene.shapeDrawer->drawShape(m, shape, colour, scene.debugMode, worldMin, worldMax);
                break;
            case kShadowVolumePass: {
                btVector3 extrusion = scene.sunDirection;
                if (scene.volumeFloors.belowEverything != kNoShadowFloor) {
                    btVector3 low, high;
                    shape->getAabb(transform, low, high);
                    const btScalar floor =
                        floorFor(scene.volumeFloors, low, high, scene.sunDirection);
                    extrusion = extrusionToFloor(scene.sunDirection, high.y(), floor);
                }
                // The extrusion in the object's own frame: the transposed basis times it.
                const btVector3 local = basis.transpose() * extrusion;
                scene.shapeDrawer->drawShadowVolume(m, local, shape, worldMin, worldMax);
                break;
            }
            case kShadowedPass:
                scene.shapeDrawer->drawShape(m, shape, colour * 0.3f, 0, worldMin, worldMax);
                break;
            default:
                break;
        }
    }
    scene.shapeDrawer->endPass();
}
