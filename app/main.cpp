#include <cstdio>

#include "app/CommandLine.h"
#include "app/GlutBinding.h"
#include "scene/RagdollStage.h"

int main(int argc, char** argv) {
    // Line-buffered, so that a pipe or a log sees every message as it is printed.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // --help and --version are answered before the world exists or GLUT sees the command line.
    if (answerCommandLine(argc, argv, stdout))
        return 0;

    RagdollStage stage;
    stage.setupPhysics();
    stage.setViewDistance(10.0f);
    return runGlutApplication(argc, argv, 640, 480, "Joint 6DOF - Sequencial Impulse Solver",
                              &stage);
}
