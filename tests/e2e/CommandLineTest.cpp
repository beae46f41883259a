// The command line goes to GLUT unchanged: arguments it does not know change nothing, and what
// it rejects it reports itself. Only --help and --version the program answers, without a window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "tests/support/ProgramUnderTest.h"

namespace {

struct Observed {
    std::string stdoutText;
    std::string geometry;
    size_t bodies = 0;
    int exitStatus = -2;
};

Observed startDumpAndQuit(const std::vector<std::string>& arguments) {
    ProgramUnderTest program(ProgramUnderTest::Options{arguments, false, {}});
    Observed seen;
    const unsigned long window = program.waitForWindow();
    seen.geometry = ProgramUnderTest::run("xdotool getwindowgeometry " + std::to_string(window) +
                                          " | grep Geometry");
    const LoadedDump dump = program.dump();
    EXPECT_TRUE(dump.loaded);
    seen.bodies = dump.bodies.size();
    program.key("q");
    seen.exitStatus = program.waitForExit();
    seen.stdoutText = program.stdoutText();
    return seen;
}

TEST(CommandLine, ArgumentsGlutDoesNotKnowChangeNothing) {
    const Observed plain = startDumpAndQuit({});
    const Observed strange =
        startDumpAndQuit({"--frobnicate", "-x", "12", "plain-word", "-", "--", "-display="});
    EXPECT_EQ(strange.exitStatus, 0);
    EXPECT_EQ(plain.exitStatus, 0);
    EXPECT_NE(plain.geometry.find("640x480"), std::string::npos) << plain.geometry;
    EXPECT_EQ(strange.geometry, plain.geometry);
    EXPECT_EQ(strange.stdoutText, plain.stdoutText);
    EXPECT_GE(plain.bodies, 3u);
    EXPECT_EQ(strange.bodies, plain.bodies);
}

TEST(CommandLine, WhatGlutRejectsGlutReports) {
    struct Case {
        std::vector<std::string> arguments;
        const char* report;
    };
    const Case cases[] = {
        {{"-display"}, "-display parameter must be followed by display name"},
        {{"-geometry"}, "-geometry parameter must be followed by window geometry settings"},
        {{"-display", ":no-such-display"}, "failed to open display ':no-such-display'"},
    };
    for (const Case& c : cases) {
        ProgramUnderTest program(ProgramUnderTest::Options{c.arguments, false, {}});
        const int status = program.waitForExit(30);
        EXPECT_EQ(status, 1) << c.report;
        const std::string errors = program.stderrText();
        EXPECT_NE(errors.find("freeglut"), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.report), std::string::npos) << errors;
        // GLUT's own report, nothing from a sanitizer or a crash.
        EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
    }
}

TEST(CommandLine, HelpAndVersionAnswerBeforeTheWorldAndWithoutAWindow) {
    struct Case {
        std::vector<std::string> arguments;
        std::string answer;
    };
    // The display does not exist: a program that went on to GLUT would fail to open it.
    const std::string nowhere = ":no-such-display";
    const Case cases[] = {
        {{"--help", "-display", nowhere}, usageText("")},
        {{"--version", "-display", nowhere}, versionText()},
        {{"-display", nowhere, "--version", "--help"}, versionText()},
        {{"plain-word", "--help", "--version", "-display", nowhere}, usageText("")},
    };
    for (const Case& c : cases) {
        ProgramUnderTest program(ProgramUnderTest::Options{c.arguments, false, {}});
        EXPECT_EQ(program.waitForExit(30), 0) << c.answer;
        // The answer alone: no key help (the world was never built), no word from GLUT.
        EXPECT_EQ(program.stdoutText(), c.answer);
        EXPECT_EQ(program.stderrText(), "");
    }
}

}  // namespace
