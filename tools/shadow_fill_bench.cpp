// How far the shadowed frame is from what the rasteriser needs for its triangles and fragments.
//
// For 1, 10, 50 and 100 walking figures (set up as render_bench does) it times, each finished
// with glFinish, the three parts of the program's shadowed frame (the lit pass, the one-pass
// count of the shadow volumes, the shadowed pass), then the same geometry put into world-space
// vertex arrays and drawn with one glDrawArrays per part under the same GL state: the lit
// triangles lit and textured, the volume quads into the stencil, the triangles again unlit where
// the stencil says shadow. The arrays' times are what these triangles and fragments cost this
// rasteriser sent in one draw; the program's times above them are what it spends on sending
// geometry. It also counts the fragments each part rasterises (occlusion queries with the depth
// test passing everything), in screens of 640 x 480.
//
// Run on an X server with GLX, e.g. a private one:
//   xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" ./build/shadow_fill_bench [figures...]

#include <GL/freeglut.h>
#include <GL/glext.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "render/FrameRenderer.h"
#include "render/GL_ShapeDrawer.h"
#include "render/ShadowVolumeReach.h"
#include "render/ShapeMeshes.h"
#include "render/SilhouetteQuads.h"
#include "render/StencilShadows.h"
#include "scene/RagdollStage.h"
#include "tools/RenderBench.h"

namespace {

constexpr int kWarmUpFrames = 10;
constexpr int kMeasuredFrames = 60;
constexpr double kScreen = 640.0 * 480.0;

using Clock = std::chrono::steady_clock;

PFNGLGENQUERIESPROC genQueries = nullptr;
PFNGLBEGINQUERYPROC beginQuery = nullptr;
PFNGLENDQUERYPROC endQuery = nullptr;
PFNGLGETQUERYOBJECTUIVPROC getQueryResult = nullptr;

template <typename T>
T entryPoint(const char* name) {
    return reinterpret_cast<T>(glutGetProcAddress(name));
}

// The world-space geometry of a frame.
struct Vertex {
    float position[3];
    float normal[3];
    float texture[2];
};
struct Geometry {
    std::vector<Vertex> triangles;
    std::vector<float> volumeQuads;  // x, y, z per corner, four corners a quad
};

// A shape's lit triangles and its volume's quads, as the shape drawer builds them in the shape's
// frame, placed in the world.
void addShape(Geometry& out, GL_ShapeDrawer& drawer, const btCollisionShape* shape,
              const btTransform& placed, const btVector3& extrusion) {
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = compound->getNumChildShapes() - 1; i >= 0; --i) {
            const btTransform& child = compound->getChildTransform(i);
            addShape(out, drawer, compound->getChildShape(i), placed * child,
                     child.getBasis().transpose() * extrusion);
        }
        return;
    }
    if (!shape->isConvex())
        return;
    const HullCache* cache = drawer.hullCacheFor(static_cast<const btConvexShape*>(shape));
    MeshVertices mesh;
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
        appendBoxMesh(mesh, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
    else
        appendHullMesh(mesh, cache->hull);
    for (int v = 0; v + kMeshVertexFloats <= mesh.size(); v += kMeshVertexFloats) {
        const btVector3 normal = placed.getBasis() * btVector3(mesh[v], mesh[v + 1], mesh[v + 2]);
        const btVector3 local(mesh[v + 3], mesh[v + 4], mesh[v + 5]);
        const btVector3 p = placed * local;
        // The checker's object-linear coordinates: local x and z, one repeat per 40 units.
        out.triangles.push_back(
            {{p.x(), p.y(), p.z()},
             {normal.x(), normal.y(), normal.z()},
             {local.x() * kCheckerTextureScale, local.z() * kCheckerTextureScale}});
    }
    btAlignedObjectArray<float> quads;
    appendSilhouetteQuads(*cache, extrusion, quads);
    for (int i = 0; i + 3 <= quads.size(); i += 3) {
        const btVector3 p = placed * btVector3(quads[i], quads[i + 1], quads[i + 2]);
        out.volumeQuads.insert(out.volumeQuads.end(), {p.x(), p.y(), p.z()});
    }
}

// The frame's geometry with the volumes cut as the frame cuts them for the current camera.
Geometry frameGeometry(RagdollStage& stage) {
    GLfloat projection[16], modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    const btCollisionWorld& world = *stage.dynamicsWorld;
    const ShadowFloors floors =
        shadowFloorsFor(world, stage.sunDirection, lowestNearPlaneHeight(projection, modelview));
    Geometry out;
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btTransform& placed = drawnTransform(*objects[i]);
        btVector3 low, high;
        objects[i]->getCollisionShape()->getAabb(placed, low, high);
        const btVector3 extrusion = extrusionToFloor(
            stage.sunDirection, high.y(), floorFor(floors, low, high, stage.sunDirection));
        addShape(out, *stage.shapeDrawer, objects[i]->getCollisionShape(), placed,
                 placed.getBasis().transpose() * extrusion);
    }
    return out;
}

// The frame's GL state for each part, as the program's shadowed frame sets it.
void beginFrame(RagdollStage& stage) {
    glClearStencil(kShadowStencilBias);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glClearStencil(0);
    stage.initGraphics();
    stage.placeCamera();
    glEnable(GL_CULL_FACE);
}
void beginVolumes() {
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_CULL_FACE);
    beginTwoSidedCount();
}
void beginShadowed() {
    endTwoSidedCount();
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glStencilFunc(GL_LESS, kShadowStencilBias, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDisable(GL_LIGHTING);
}
void endFrame() {
    glEnable(GL_LIGHTING);
    glDepthFunc(GL_LESS);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
}

// Milliseconds per call of each part, the parts drawn in order in every frame.
template <typename Lit, typename Volumes, typename Shadowed>
std::vector<double> timeParts(RagdollStage& stage, Lit lit, Volumes volumes, Shadowed shadowed) {
    std::vector<double> total(3, 0);
    for (int frame = 0; frame < kWarmUpFrames + kMeasuredFrames; ++frame) {
        const bool counted = frame >= kWarmUpFrames;
        auto timed = [&](int part, auto work) {
            glFinish();
            const auto start = Clock::now();
            work();
            glFinish();
            if (counted)
                total[part] +=
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        };
        beginFrame(stage);
        timed(0, lit);
        beginVolumes();
        timed(1, volumes);
        beginShadowed();
        timed(2, shadowed);
        endFrame();
    }
    for (double& t : total)
        t /= kMeasuredFrames;
    return total;
}

void drawTriangles(const Geometry& geometry, bool lit) {
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_COLOR_MATERIAL);
    glColor3f(lit ? 1.f : 0.3f, lit ? 1.f : 0.3f, lit ? 0.5f : 0.15f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), geometry.triangles[0].position);
    glNormalPointer(GL_FLOAT, sizeof(Vertex), geometry.triangles[0].normal);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), geometry.triangles[0].texture);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(geometry.triangles.size()));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void drawVolumeQuads(const Geometry& geometry) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, geometry.volumeQuads.data());
    glDrawArrays(GL_QUADS, 0, GLsizei(geometry.volumeQuads.size() / 3));
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Fragments rasterised by `draw` with every depth and stencil test passing, in screens.
template <typename Draw>
double screensOf(Draw draw) {
    GLuint query = 0;
    genQueries(1, &query);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_FALSE);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    beginQuery(GL_SAMPLES_PASSED, query);
    draw();
    endQuery(GL_SAMPLES_PASSED);
    glPopAttrib();
    GLuint samples = 0;
    getQueryResult(query, GL_QUERY_RESULT, &samples);
    return samples / kScreen;
}

void run(int count) {
    RagdollStage stage;
    setUpWalkingFigures(stage, count);
    stage.renderFrame();  // builds the texture and the hulls

    // The program's parts.
    const FrameScene scene = stage.frameScene();
    FrameScene volumes = scene;
    stage.placeCamera();
    GLfloat projection[16], modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    volumes.volumeFloors = shadowFloorsFor(*scene.world, scene.sunDirection,
                                           lowestNearPlaneHeight(projection, modelview));
    const std::vector<double> program = timeParts(
        stage, [&] { drawScenePass(scene, kLitPass); },
        [&] { drawScenePass(volumes, kShadowVolumePass); },
        [&] { drawScenePass(scene, kShadowedPass); });

    // The same geometry from arrays.
    const Geometry geometry = frameGeometry(stage);
    auto bindChecker = [&] {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, stage.shapeDrawer->textureHandle);
    };
    const std::vector<double> arrays = timeParts(
        stage,
        [&] {
            bindChecker();
            drawTriangles(geometry, true);
        },
        [&] { drawVolumeQuads(geometry); },
        [&] {
            bindChecker();
            drawTriangles(geometry, false);
        });

    beginFrame(stage);
    const double litScreens = screensOf([&] { drawTriangles(geometry, true); });
    const double volumeScreens = screensOf([&] { drawVolumeQuads(geometry); });
    endFrame();

    const double programSum = program[0] + program[1] + program[2];
    const double arraySum = arrays[0] + arrays[1] + arrays[2];
    std::printf("%8d %8zu %8zu %8.2f %8.2f %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f %7.2f\n",
                stage.ragdolls.size(), geometry.triangles.size() / 3,
                geometry.volumeQuads.size() / 12, litScreens, volumeScreens, program[0], program[1],
                program[2], programSum, arrays[0], arrays[1], arrays[2], arraySum,
                programSum / arraySum);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<int> counts = openBenchWindow(argc, argv, "shadow_fill_bench");
    if (!twoSidedStencilOffered()) {
        std::fprintf(stderr, "the context offers no two-sided stencil with wrapping\n");
        return 2;
    }
    genQueries = entryPoint<PFNGLGENQUERIESPROC>("glGenQueries");
    beginQuery = entryPoint<PFNGLBEGINQUERYPROC>("glBeginQuery");
    endQuery = entryPoint<PFNGLENDQUERYPROC>("glEndQuery");
    getQueryResult = entryPoint<PFNGLGETQUERYOBJECTUIVPROC>("glGetQueryObjectuiv");

    std::printf("GL renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf(
        "Per frame at 640 x 480 over %d frames, in ms, each part finished with glFinish: the\n"
        "program's lit pass, one-pass volume count and shadowed pass, their sum; the same\n"
        "triangles and volume quads from world-space arrays, one draw a part; the ratio of the\n"
        "sums. Fragments rasterised by the lit triangles and by the volumes, in screens.\n\n",
        kMeasuredFrames);
    std::printf("%8s %8s %8s %8s %8s %9s %9s %9s %9s %9s %9s %9s %9s %7s\n", "figures", "tris",
                "quads", "lit scr", "vol scr", "lit", "volumes", "shadowed", "frame", "a.lit",
                "a.volumes", "a.shadow", "a.frame", "ratio");
    for (int count : counts)
        run(count);
    return 0;
}
