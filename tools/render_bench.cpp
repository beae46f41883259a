// Cost of drawing: opens the program's 640 x 480 window (double-buffered, depth and stencil) and
// times one frame of renderFrame, finished with glFinish, for 1, 10, 50 and 100 walking figures
// with stencil shadows on and off, beside the cost of the world step for the same scene.
//
// Run on an X server with GLX, e.g. a private one:
//   xvfb-run -s "-screen 0 1280x1024x24 +extension GLX" ./build/render_bench [figure counts...]

#include <GL/freeglut.h>
#include <btBulletDynamicsCommon.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "animation/Animation.h"
#include "ragdoll/RagDoll.h"
#include "scene/RagdollStage.h"

namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kWarmUpFrames = 20;
constexpr int kMeasuredFrames = 200;

using Clock = std::chrono::steady_clock;

struct Cost {
    double mean = 0;  // milliseconds
    double p95 = 0;
};

template <typename Work>
Cost measure(int times, Work work) {
    std::vector<double> ms;
    ms.reserve(times);
    for (int i = 0; i < times; ++i) {
        const auto start = Clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    Cost cost;
    for (double m : ms)
        cost.mean += m;
    cost.mean /= times;
    std::sort(ms.begin(), ms.end());
    cost.p95 = ms[std::min(times - 1, times * 95 / 100)];
    return cost;
}

// The set-up and the first reshape print; the benchmark's table is all that goes to stdout.
template <typename Work>
void quietly(Work work) {
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    work();
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(null);
    ::close(saved);
}

void walk(RagDoll& figure) {
    figure.animation = Walk;
    figure.keyframeIndex = 0;
    figure.timeScale = 1.0f;
    figure.startAnimation();
}

Cost frameCost(RagdollStage& stage, bool shadows) {
    stage.shadowsEnabled = shadows;
    auto frame = [&] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        stage.renderFrame();
        glFinish();
    };
    for (int i = 0; i < kWarmUpFrames; ++i)
        frame();
    return measure(kMeasuredFrames, frame);
}

void run(int count) {
    RagdollStage stage;
    quietly([&] {
        stage.setupPhysics();  // spawns the first figure
        stage.setViewDistance(10.0f);
        stage.initGraphics();
        stage.onReshape(640, 480);
    });
    // Spawned as a user does: one every half second at the spawn point.
    while (stage.ragdolls.size() < count) {
        for (int i = 0; i < kFramesPerSecond / 2; ++i)
            stage.advanceWorld(RagdollStage::kMaxFrameMicros);
        stage.spawnRagdoll();
    }
    for (int i = 0; i < stage.ragdolls.size(); ++i)
        walk(*stage.ragdolls[i]);
    for (int i = 0; i < kFramesPerSecond; ++i)
        stage.advanceWorld(RagdollStage::kMaxFrameMicros);

    const Cost step =
        measure(kMeasuredFrames, [&] { stage.advanceWorld(RagdollStage::kMaxFrameMicros); });
    const Cost shadowed = frameCost(stage, true);
    const Cost plain = frameCost(stage, false);
    std::printf("%8d %8d %10.3f %10.3f %12.3f %12.3f %12.3f %12.3f\n", stage.ragdolls.size(),
                stage.dynamicsWorld->getNumCollisionObjects(), step.mean, step.p95, shadowed.mean,
                shadowed.p95, plain.mean, plain.p95);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr,
                     "render_bench needs an X server with GLX, e.g.:\n"
                     "  xvfb-run -s \"-screen 0 1280x1024x24 +extension GLX\" %s\n",
                     argv[0]);
        return 2;
    }
    std::vector<int> counts = {1, 10, 50, 100};
    int glutArgc = 1;
    glutInit(&glutArgc, argv);
    if (argc > 1) {
        counts.clear();
        for (int i = 1; i < argc; ++i)
            counts.push_back(std::atoi(argv[i]));
    }
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(640, 480);
    glutCreateWindow("Joint 6DOF - Sequencial Impulse Solver");
    glutDisplayFunc([] {});
    for (int i = 0; i < 10; ++i)
        glutMainLoopEvent();

    std::printf("GL renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf(
        "Per frame at 640 x 480 over %d frames (after %d to warm up), in ms: the world step\n"
        "(every figure walking), renderFrame with stencil shadows and without, each finished\n"
        "with glFinish.\n\n",
        kMeasuredFrames, kWarmUpFrames);
    std::printf("%8s %8s %10s %10s %12s %12s %12s %12s\n", "figures", "objects", "step", "step p95",
                "shadows", "shadows p95", "plain", "plain p95");
    for (int count : counts)
        run(count);
    return 0;
}
