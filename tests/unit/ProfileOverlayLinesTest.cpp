/*
 * Checks the text lines made for one level of a profiler tree: a title, a key hint, one line per
 * child, the time no child accounts for and a closing rule. The tests build small trees of nodes,
 * spend real time in them by sleeping, point an iterator at a level and compare the lines.
 * Measured times differ from run to run, so below the root the expected text is computed from the
 * nodes' own totals. At the root the whole is the time passed in; below it, the total of the
 * entered node.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "app/ProfileLines.h"
#include "app/Profiler.h"

namespace {

const char* kHint = "press (1,2...) to display child timings, or 0 for parent";
const char* kRule = "-------------------------------------------------";

// Runs a node for about `ms` milliseconds, `calls` times.
void timeNode(ProfileNode* node, double ms, int calls = 1) {
    // Each call sleeps an equal share of `ms`. A sleep may last longer than asked, so the tests
    // rely on the node's own total and not on `ms`.
    for (int i = 0; i < calls; ++i) {
        node->enter();
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms / calls));
        node->leave();
    }
}

// Both numbers are passed even to a pattern with one conversion; printf ignores arguments left
// over.
std::string format(const char* pattern, double a, double b) {
    char line[128];
    std::snprintf(line, sizeof line, pattern, a, b);
    return line;
}

void expectFinite(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("nan"), std::string::npos) << line;
        EXPECT_EQ(line.find("inf"), std::string::npos) << line;
    }
}

TEST(ProfileOverlayLines, AtTheRootWithoutChildrenTheWholeTimeIsUnaccounted) {
    ProfileNode root("Root", nullptr);
    ProfileIterator level(&root);
    const auto lines = profileOverlayLines(level, 12.5, 3);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(profileOverlayLineCount(level), 4);
    EXPECT_EQ(lines[0], "--- Profiling: Root (total running time: 12.500 ms) ---");
    EXPECT_EQ(lines[1], kHint);
    EXPECT_EQ(lines[2], "Unaccounted (100.000 %) :: 12.500 ms");
    EXPECT_EQ(lines[3], kRule);
}

TEST(ProfileOverlayLines, NothingToDivideByShowsZeroNotNan) {
    struct Case {
        const char* what;
        double timeSinceReset;
        int frames;
    };
    // 1e-8 ms is above zero and yet counts as no time, so both shares must read 0 as they do for 0
    // ms. For 5 ms without a frame only the time per frame must be 0.
    const Case cases[] = {{"no time and no frame", 0, 0},
                          {"time but no frame", 5, 0},
                          {"a frame but no time", 0, 2},
                          {"time below the threshold", 1e-8, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileNode root("Root", nullptr);
        timeNode(root.child("stepSimulation"), 1);
        ProfileIterator level(&root);
        const auto lines = profileOverlayLines(level, c.timeSinceReset, c.frames);
        ASSERT_EQ(lines.size(), 5u);
        expectFinite(lines);
        if (c.timeSinceReset <= 1.1920929e-7) {
            EXPECT_NE(lines[2].find("(0.00 %)"), std::string::npos) << lines[2];
            EXPECT_NE(lines[3].find("(0.000 %)"), std::string::npos) << lines[3];
        }
        if (c.frames == 0) {
            EXPECT_NE(lines[2].find(":: 0.000 ms / frame (1 calls)"), std::string::npos)
                << lines[2];
        }
    }
}

TEST(ProfileOverlayLines, BelowTheRootTheParentsTimeIsShared) {
    ProfileNode root("Root", nullptr);
    ProfileNode* step = root.child("stepSimulation");
    step->enter();
    timeNode(step->child("solveConstraints"), 4, 2);
    timeNode(step->child("integrateTransforms"), 2);
    // Spent in the step itself and in no child, so that the unaccounted time checked at the end is
    // above zero.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    step->leave();

    ProfileIterator level(&root);
    level.Enter_Child(0);
    const int frames = 2;
    // The 1000 ms must not show up in the lines: below the root the shares are of the step's own
    // total.
    const auto lines = profileOverlayLines(level, 1000, frames);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(profileOverlayLineCount(level), 6);
    const double parent = step->totalTimeMs();
    EXPECT_EQ(lines[0],
              format("--- Profiling: stepSimulation (total running time: %.3f ms) ---", parent, 0));

    // Children are listed in the tree's order, numbered from 1, with their share of the parent.
    double accounted = 0;
    int i = 1;
    for (ProfileNode* child = step->firstChild(); child != nullptr; child = child->sibling(), ++i) {
        const double t = child->totalTimeMs();
        accounted += t;
        char expected[128];
        std::snprintf(expected, sizeof expected, "%d -- %s (%.2f %%) :: %.3f ms / frame (%d calls)",
                      i, child->name(), 100 * t / parent, t / frames, child->totalCalls());
        EXPECT_EQ(lines[1 + i], expected);
    }
    EXPECT_EQ(lines[4], format("Unaccounted (%.3f %%) :: %.3f ms",
                               100 * (parent - accounted) / parent, parent - accounted));
    EXPECT_GT(parent - accounted, 0);
    EXPECT_EQ(lines[5], kRule);
}

TEST(ProfileOverlayLines, ALongLineIsCutAt127Characters) {
    const std::string longName(300, 'n');
    ProfileNode root(longName.c_str(), nullptr);
    ProfileIterator level(&root);
    const auto lines = profileOverlayLines(level, 1, 1);
    EXPECT_EQ(lines[0].size(), 127u);
    EXPECT_EQ(lines[0].rfind("--- Profiling: nnn", 0), 0u);
}

}  // namespace
