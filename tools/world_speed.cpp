// How much of real time the world keeps with the workbench's substeps a frame, in the real
// program: for substeps 1 to 4 in turn it starts the binary on a private X server with
// --record, spawns FIGURES figures with 'e' (one a step, at the spawn point), shows the panel
// (F11), sets the substeps with a press on the panel's slider, lets it run and quits; then it
// reads the recorded frames' microseconds (the wall clock's, before the clamp) of the last
// SECONDS and takes them through the frame's clamp and the world's fixed steps as the program
// did, and prints the world's seconds over the wall's.
//
// Usage: world_speed [FIGURES [SECONDS]]   (default 20 figures, 20 s)
// Run it on the cores to measure, e.g.: LP_NUM_THREADS=2 taskset -c 0,1 build/tools/world_speed

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "scene/RagdollStage.h"
#include "tests/support/PanelPicture.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/SubstepsSlider.h"
#include "tests/support/TemporaryFolder.h"
#include "workbench/Workbench.h"

namespace {

constexpr int kLeftButton = 1;
constexpr double kSettleSeconds = 5;  // after the setting, before the seconds measured

struct Speed {
    int frames = 0;
    double wall = 0, world = 0;  // seconds
    bool set = false;            // the setting is in the recording
};

// The last `seconds` of the recording's frames, stepped as the program steps them.
Speed speedOf(const std::string& text, int substeps, double seconds) {
    std::vector<unsigned int> micros;
    std::istringstream lines(text);
    std::string line;
    Speed speed;
    while (std::getline(lines, line)) {
        unsigned long frame = 0, value = 0;
        if (std::sscanf(line.c_str(), "step %lu %lu", &frame, &value) == 2)
            micros.push_back(static_cast<unsigned int>(value));
        speed.set =
            speed.set || line.find(" substeps " + std::to_string(substeps)) != std::string::npos;
    }
    size_t first = micros.size();
    while (first > 0 && speed.wall < seconds)
        speed.wall += micros[--first] / 1e6;
    // The world's accumulator, as stepSimulation keeps it (in floats).
    float left = 0;
    int steps = 0;
    for (size_t i = 0; i < micros.size(); ++i) {
        left += RagdollStage::worldSecondsOf(float(micros[i]), substeps);
        int taken = 0;
        if (left >= RagdollStage::kFixedStep) {
            taken = int(left / RagdollStage::kFixedStep);
            left -= float(taken) * RagdollStage::kFixedStep;
        }
        if (i >= first)
            steps += std::min(taken, substeps);
    }
    speed.frames = int(micros.size() - first);
    speed.world = steps * double(RagdollStage::kFixedStep);
    return speed;
}

Speed run(int substeps, int figures, double seconds) {
    TemporaryFolder folder;
    const std::string recording = folder.path() + "/session.txt";
    ProgramUnderTest::Options options;
    options.arguments = {"--record", recording};
    ProgramUnderTest program(options);
    program.waitForWindow();
    for (int i = 1; i < figures; ++i)
        program.key("e");
    program.key("F11");
    const int panelLeft = Workbench::leftEdge(640);
    // Below the Joints section: the wheel over the panel scrolls down to it.
    const SubstepsGrab grab = substepsGrab(
        scrollPanelUntil(program,
                         [&](const Picture& p) { return substepsGrab(p, panelLeft).left >= 0; }),
        panelLeft);
    if (grab.left < 0) {
        std::fprintf(stderr, "world_speed: the panel shows no substeps slider\n");
        std::exit(1);
    }
    if (substeps > 1) {
        program.moveMouse(grab.xFor(substeps), grab.y);
        program.mouseDown(kLeftButton);
        for (int tries = 0; tries < 600; ++tries) {
            ProgramUnderTest::pause(0.05);
            if (substepsGrab(grabWindow(program.window()), panelLeft).left > grab.left)
                break;
        }
        program.mouseUp(kLeftButton);
    }
    ProgramUnderTest::pause(kSettleSeconds + seconds);
    program.key("q");
    program.waitForExit(60);
    return speedOf(fileBytes(recording), substeps, seconds);
}

}  // namespace

int main(int argc, char** argv) {
    const int figures = argc > 1 ? std::atoi(argv[1]) : 20;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 20;
    startPrivateDisplay();
    std::printf("%d figures, the last %.0f s of each run\n", figures, seconds);
    std::printf("%8s %8s %10s %10s %10s %11s\n", "substeps", "frames", "frame ms", "wall s",
                "world s", "world/wall");
    for (int substeps = 1; substeps <= RagdollStage::kMostSubstepsPerFrame; ++substeps) {
        const Speed speed = run(substeps, figures, seconds);
        std::printf("%8d %8d %10.1f %10.2f %10.2f %11.2f%s\n", substeps, speed.frames,
                    1000 * speed.wall / speed.frames, speed.wall, speed.world,
                    speed.world / speed.wall,
                    speed.set || substeps == 1 ? "" : "  (the setting is not in the recording)");
        std::fflush(stdout);
    }
    return 0;
}
