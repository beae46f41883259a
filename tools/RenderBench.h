// What the render benchmarks share: the window they draw in, the figure counts they are asked
// for, and the scene of walking figures they draw.
#pragma once

#include <GL/freeglut.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "animation/Animation.h"
#include "animation/StepRate.h"
#include "ragdoll/RagDoll.h"
#include "scene/RagdollStage.h"

// Opens the program's 640 x 480 window with its title and buffers, lets it appear, and returns
// the figure counts named on the command line (1, 10, 50 and 100 without any). Without an X
// server it says how to run `name` and exits with status 2.
inline std::vector<int> openBenchWindow(int argc, char** argv, const char* name) {
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr,
                     "%s needs an X server with GLX, e.g.:\n"
                     "  xvfb-run -s \"-screen 0 1280x1024x24 +extension GLX\" %s\n",
                     name, argv[0]);
        std::exit(2);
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
    return counts;
}

// Runs `work` with standard output sent nowhere: the set-up and the first reshape print, and
// the benchmark's table is all that goes to stdout.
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

// Sets the stage up in the 640 x 480 window and spawns figures as a user does, one every half
// second at the spawn point, until there are `count`; then every figure walks for a second.
inline void setUpWalkingFigures(RagdollStage& stage, int count) {
    quietly([&] {
        stage.setupPhysics();  // spawns the first figure
        stage.setViewDistance(10.0f);
        stage.initGraphics();
        stage.onReshape(640, 480);
    });
    while (stage.ragdolls.size() < count) {
        for (int i = 0; i < kStepsPerSecond / 2; ++i)
            stage.advanceWorld(RagdollStage::kMaxFrameMicros);
        stage.spawnRagdoll();
    }
    for (int i = 0; i < stage.ragdolls.size(); ++i)
        stage.ragdolls[i]->play(Walk);
    for (int i = 0; i < kStepsPerSecond; ++i)
        stage.advanceWorld(RagdollStage::kMaxFrameMicros);
}
