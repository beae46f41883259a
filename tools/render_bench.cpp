// Cost of drawing: opens the program's 640 x 480 window (double-buffered, depth and stencil) and
// times one frame of renderFrame, finished with glFinish, for 1, 10, 50 and 100 walking figures
// with stencil shadows on and off, beside the cost of the world step for the same scene. The
// shadowed frame is also timed with the shadow volumes counted by the reference passes (two
// passes, textured, full-length volumes), with the two-pass count forced, and with the overlays
// on: the status line, slow motion at 1/2 and the servo inspector, or all four overlays, and with
// the profiler's text hidden, and with the workbench panel shown (F11), at its top and scrolled
// to its plot. The kinds of frame take
// turns frame by frame, so a change of the machine's load falls on all of them alike. Two columns
// give the part of the shadowed and the plain frame until renderFrame returns, before glFinish: the
// sending of the frame, what the program's own thread spends on it.
//
// Run on an X server with GLX, e.g. a private one:
//   xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" ./build/render_bench [figure counts...]

#include <GL/freeglut.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/InputCodes.h"
#include "render/FrameRenderer.h"
#include "render/StencilShadows.h"
#include "scene/RagdollStage.h"
#include "tools/RenderBench.h"

namespace {

constexpr int kWarmUpFrames = 20;
constexpr int kMeasuredFrames = 200;

using Clock = std::chrono::steady_clock;

struct Cost {
    double mean = 0;  // milliseconds
    double p95 = 0;
};

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

template <typename Work>
void sample(int times, Work work, std::vector<double>& ms) {
    for (int i = 0; i < times; ++i) {
        const auto start = Clock::now();
        work();
        ms.push_back(msSince(start));
    }
}

Cost costOf(std::vector<double> ms) {
    const int times = int(ms.size());
    Cost cost;
    for (double m : ms)
        cost.mean += m;
    cost.mean /= times;
    std::sort(ms.begin(), ms.end());
    cost.p95 = ms[std::min(times - 1, times * 95 / 100)];
    return cost;
}

template <typename Work>
Cost measure(int times, Work work) {
    std::vector<double> ms;
    ms.reserve(times);
    sample(times, work, ms);
    return costOf(ms);
}

// The kinds of frame, in the order of the table's columns.
// The overlays a frame shows: none, the status line with the servo inspector, or the status
// line, the key help's first page and the inspector: all four on (the help's page leaves the
// inspector no room at 640 x 480).
enum class Shown { None, Inspector, All };
struct FrameKind {
    bool shadows;
    ShadowPasses passes;
    Shown overlays;
    bool profilerText = true;  // off: as 'h' hides it
    bool panel = false;        // the workbench panel shown
    bool plot = false;         // the panel scrolled to its end, where its plot shows
};
const FrameKind kFrameKinds[] = {{true, ShadowPasses::Fastest, Shown::None},
                                 {false, ShadowPasses::Fastest, Shown::None},
                                 {true, ShadowPasses::Reference, Shown::None},
                                 {true, ShadowPasses::TwoPasses, Shown::None},
                                 {true, ShadowPasses::Fastest, Shown::Inspector},
                                 {true, ShadowPasses::Fastest, Shown::All},
                                 {true, ShadowPasses::Fastest, Shown::None, false},
                                 {true, ShadowPasses::Fastest, Shown::None, true, true},
                                 {true, ShadowPasses::Fastest, Shown::None, true, true, true}};
constexpr int kKinds = sizeof(kFrameKinds) / sizeof(kFrameKinds[0]);

struct FrameCosts {
    std::vector<Cost> whole;    // per kind, until glFinish returns
    std::vector<Cost> sending;  // per kind, until renderFrame returns
};

// The wheel turned over the shown panel as far as it goes, as the program takes it: down to the
// panel's end (its plot) or up to its top.
void scrollPanel(RagdollStage& stage, bool down) {
    for (int notch = 0; notch < 12; ++notch) {
        InputEvent wheel;
        wheel.kind = InputEvent::Kind::Mouse;
        wheel.values[0] = down ? input::kWheelDownButton : input::kWheelUpButton;
        wheel.values[1] = input::kPressed;
        wheel.values[2] = 640 - 100;
        wheel.values[3] = 300;
        stage.claimInput(wheel);
    }
}

// Every kind of frame, kMeasuredFrames each, one frame of each kind in turn.
FrameCosts frameCosts(RagdollStage& stage) {
    std::vector<std::vector<double>> ms(kKinds), sending(kKinds);
    const int mode = stage.debugKeys().getDebugMode() & ~btIDebugDraw::DBG_NoHelpText;
    for (int round = 0; round < kMeasuredFrames; ++round) {
        for (int k = 0; k < kKinds; ++k) {
            stage.shadowsEnabled = kFrameKinds[k].shadows;
            stage.shadowPasses = kFrameKinds[k].passes;
            const Shown shown = kFrameKinds[k].overlays;
            stage.overlays.statusShown = shown != Shown::None;
            stage.overlays.inspectorPage = shown != Shown::None ? 1 : 0;
            stage.overlays.helpPage = shown == Shown::All ? 1 : 0;
            stage.debugKeys().setDebugMode(
                kFrameKinds[k].profilerText ? mode : mode | btIDebugDraw::DBG_NoHelpText);
            if (stage.workbench.shown() != kFrameKinds[k].panel)
                stage.workbench.toggle();
            if (kFrameKinds[k].panel)
                scrollPanel(stage, kFrameKinds[k].plot);
            bool measured = false;
            auto frame = [&] {
                const auto start = Clock::now();
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                stage.renderFrame();
                if (measured)
                    sending[k].push_back(msSince(start));
                glFinish();
            };
            if (round == 0) {
                for (int i = 0; i < kWarmUpFrames; ++i)
                    frame();
            }
            measured = true;
            sample(1, frame, ms[k]);
        }
    }
    FrameCosts costs;
    for (int k = 0; k < kKinds; ++k) {
        costs.whole.push_back(costOf(ms[k]));
        costs.sending.push_back(costOf(sending[k]));
    }
    return costs;
}

void run(int count) {
    RagdollStage stage;
    setUpWalkingFigures(stage, count);

    const Cost step =
        measure(kMeasuredFrames, [&] { stage.advanceWorld(RagdollStage::kMaxFrameMicros); });
    stage.overlays.slowMotion.next();  // 1/2, which the status line shows
    const FrameCosts frames = frameCosts(stage);
    const Cost& shadowed = frames.whole[0];
    const Cost& plain = frames.whole[1];
    const Cost& reference = frames.whole[2];
    const Cost& twoPasses = frames.whole[3];
    const Cost& inspector = frames.whole[4];
    const Cost& allFour = frames.whole[5];
    const Cost& noText = frames.whole[6];
    const Cost& panel = frames.whole[7];
    const Cost& plot = frames.whole[8];
    std::printf(
        "%8d %8d %10.3f %10.3f %12.3f %12.3f %12.3f %12.3f %12.3f %12.3f %12.3f %12.3f %8.2f "
        "%8.2f %12.3f %12.3f %12.3f %12.3f %8.2f %8.2f %12.3f %12.3f %8.2f %12.3f %8.2f %12.3f "
        "%8.2f\n",
        stage.ragdolls.size(), stage.dynamicsWorld->getNumCollisionObjects(), step.mean, step.p95,
        shadowed.mean, shadowed.p95, plain.mean, plain.p95, reference.mean, reference.p95,
        twoPasses.mean, twoPasses.p95, shadowed.mean / plain.mean, shadowed.mean / reference.mean,
        frames.sending[0].mean, frames.sending[1].mean, inspector.mean, allFour.mean,
        inspector.mean / shadowed.mean, allFour.mean / shadowed.mean, noText.mean,
        frames.sending[6].mean, noText.mean / shadowed.mean, panel.mean, panel.mean / shadowed.mean,
        plot.mean, plot.mean / shadowed.mean);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<int> counts = openBenchWindow(argc, argv, "render_bench");

    std::printf("GL renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf(
        "Per frame at 640 x 480 over %d frames (after %d to warm up), in ms: the world step\n"
        "(every figure walking), renderFrame with stencil shadows and without, each finished\n"
        "with glFinish; then the shadowed frame through the reference passes and through the\n"
        "two-pass count (%s here), and the shadowed frame's\n"
        "ratios to the plain one and to the reference one; last, the mean time until renderFrame\n"
        "returns (sending the frame) with shadows and without; then the shadowed frame with the\n"
        "status line, slow motion and the servo inspector on, and with the key help on too (all\n"
        "four overlays), and their ratios to the shadowed frame; last, the shadowed frame with\n"
        "the profiler's text hidden ('h'), its sending and its ratio to the shadowed frame;\n"
        "and the shadowed frame with the workbench panel shown (F11) and its ratio to it, and\n"
        "with the panel scrolled to its end, where its plot shows, and its ratio.\n\n",
        kMeasuredFrames, kWarmUpFrames,
        twoSidedStencilOffered() ? "the shadows column counts in one two-sided pass"
                                 : "no two-sided stencil: the same as the shadows column");
    std::printf(
        "%8s %8s %10s %10s %12s %12s %12s %12s %12s %12s %12s %12s %8s %8s %12s %12s %12s %12s "
        "%8s %8s %12s %12s %8s %12s %8s %12s %8s\n",
        "figures", "objects", "step", "step p95", "shadows", "shadows p95", "plain", "plain p95",
        "reference", "ref p95", "two-pass", "two-pass p95", "/plain", "/ref", "shadows send",
        "plain send", "+inspector", "+all four", "/shadows", "/shadows", "no text", "no text send",
        "/shadows", "+panel", "/shadows", "+plot", "/shadows");
    for (int count : counts)
        run(count);
    return 0;
}
