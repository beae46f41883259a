// The GL state and the passes of one frame: lit shapes, stencil shadows and the text overlay.

#include <GL/gl.h>
#include <GL/glu.h>
#include <btBulletDynamicsCommon.h>

#include "app/DemoApplication.h"
#include "render/BitmapFont.h"
#include "render/GL_ShapeDrawer.h"

namespace {

struct Light {
    GLenum name;
    GLfloat ambient[4], diffuse[4], specular[4], position[4];
};

// Two opposite directional lights (a position w of 0 makes a light directional).
const Light kLights[] = {
    {GL_LIGHT0, {0.2f, 0.2f, 0.2f, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 10, 1, 0}},
    {GL_LIGHT1, {0.2f, 0.2f, 0.2f, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {-1, -10, -1, 0}},
};

enum Pass { kLitPass = 0, kShadowVolumePass = 1, kShadowedPass = 2 };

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

void DemoApplication::initGraphics() {
    for (const Light& light : kLights) {
        glLightfv(light.name, GL_AMBIENT, light.ambient);
        glLightfv(light.name, GL_DIFFUSE, light.diffuse);
        glLightfv(light.name, GL_SPECULAR, light.specular);
        glLightfv(light.name, GL_POSITION, light.position);
    }
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glClearColor(0.7f, 0.7f, 0.7f, 0.f);
}

void DemoApplication::onReshape(int width, int height) {
    resetFont(width, height);
    screenWidth = width;
    screenHeight = height;
    glViewport(0, 0, width, height);
    placeCamera();
}

void DemoApplication::renderFrame() {
    initGraphics();
    placeCamera();

    if (dynamicsWorld != nullptr) {
        if (shadowsEnabled) {
            glClear(GL_STENCIL_BUFFER_BIT);
            glEnable(GL_CULL_FACE);
            drawScenePass(kLitPass);

            // Count, per pixel, the shadow volumes that lie in front of the visible surface.
            glDisable(GL_LIGHTING);
            glDepthMask(GL_FALSE);
            glDepthFunc(GL_LEQUAL);
            glEnable(GL_STENCIL_TEST);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glStencilFunc(GL_ALWAYS, 1, ~0u);
            glFrontFace(GL_CCW);
            glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
            drawScenePass(kShadowVolumePass);
            glFrontFace(GL_CW);
            glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
            drawScenePass(kShadowVolumePass);

            glFrontFace(GL_CCW);
            glPolygonMode(GL_FRONT, GL_FILL);
            glPolygonMode(GL_BACK, GL_FILL);
            glShadeModel(GL_SMOOTH);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LESS);
            glEnable(GL_LIGHTING);
            glDepthMask(GL_TRUE);
            glCullFace(GL_BACK);
            glFrontFace(GL_CCW);
            glEnable(GL_CULL_FACE);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

            // Paint the shadowed pixels over, unlit and darker.
            glDepthFunc(GL_LEQUAL);
            glStencilFunc(GL_NOTEQUAL, 0, ~0u);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            glDisable(GL_LIGHTING);
            drawScenePass(kShadowedPass);

            glEnable(GL_LIGHTING);
            glDepthFunc(GL_LESS);
            glDisable(GL_STENCIL_TEST);
            glDisable(GL_CULL_FACE);
        } else {
            glDisable(GL_CULL_FACE);
            drawScenePass(kLitPass);
        }

        int x = 10;
        int y = 20;
        glDisable(GL_LIGHTING);
        glColor3f(0, 0, 0);
        if (!(debugMode & btIDebugDraw::DBG_NoHelpText)) {
            beginOverlayProjection();
            drawProfileOverlay(x, y, 20);
            glMatrixMode(GL_PROJECTION);
            glPopMatrix();
            glMatrixMode(GL_MODELVIEW);
            placeCamera();
        }
        glDisable(GL_LIGHTING);
    }

    placeCamera();
}

void DemoApplication::drawScenePass(int pass) {
    const int count = dynamicsWorld->getNumCollisionObjects();
    const btCollisionObjectArray& objects = dynamicsWorld->getCollisionObjectArray();
    for (int i = 0; i < count; ++i) {
        const btCollisionObject* object = objects[i];
        const btRigidBody* body = btRigidBody::upcast(object);
        // Bodies are drawn where their motion state puts them: the interpolated transform.
        const btTransform& transform =
            body != nullptr && body->getMotionState() != nullptr
                ? static_cast<const btDefaultMotionState*>(body->getMotionState())
                      ->m_graphicsWorldTrans
                : object->getWorldTransform();
        float m[16];
        transform.getOpenGLMatrix(m);
        const btMatrix3x3& basis = transform.getBasis();

        const btVector3 colour = objectColour(i, object->getActivationState());

        btVector3 worldMin, worldMax;
        dynamicsWorld->getBroadphase()->getBroadphaseAabb(worldMin, worldMax);
        worldMin -= btVector3(1e18f, 1e18f, 1e18f);
        worldMax += btVector3(1e18f, 1e18f, 1e18f);

        if (debugMode & btIDebugDraw::DBG_DrawWireframe)
            continue;
        const btCollisionShape* shape = object->getCollisionShape();
        switch (pass) {
            case kLitPass:
                shapeDrawer->drawShape(m, shape, colour, debugMode, worldMin, worldMax);
                break;
            case kShadowVolumePass: {
                // The sun in the object's own frame: the transposed basis times the direction.
                const btVector3 local = basis.transpose() * sunDirection;
                shapeDrawer->drawShadowVolume(m, local, shape, worldMin, worldMax);
                break;
            }
            case kShadowedPass:
                shapeDrawer->drawShape(m, shape, colour * 0.3f, 0, worldMin, worldMax);
                break;
            default:
                break;
        }
    }
}

void DemoApplication::beginOverlayProjection() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0, screenWidth, 0, screenHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(1, -1, 1);
    glTranslatef(0, float(-screenHeight), 0);
}
