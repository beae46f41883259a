// What the running program shows: screenshots of its window under the private X server.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/DumpReader.h"
#include "tests/support/Picture.h"
#include "tests/support/ProgramUnderTest.h"

namespace {

using Colour = Picture::Colour;
using Test = std::function<bool(const Colour&)>;

int count(const Picture& picture, int top, int bottom, const Test& test) {
    int n = 0;
    for (int y = top; y < bottom && y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x)
            n += test(picture.at(x, y));
    }
    return n;
}

bool near(int value, int wanted, int by = 4) {
    return std::abs(value - wanted) <= by;
}

// The text's white ink, which nothing else in the scene is.
bool textInk(const Colour& c) {
    return c.r > 235 && c.g > 235 && c.b > 235;
}
bool sky(const Colour& c) {
    return near(c.r, 179, 1) && c.g == c.r && c.b == c.r;
}
// The ground's checker, lit: the white squares and the light grey ones (texel 180).
bool lightSquare(const Colour& c) {
    return c.r > 245 && c.g > 245 && near(c.b, 203, 6);
}
bool greySquare(const Colour& c) {
    return near(c.r, 180, 6) && near(c.g, 180, 6) && near(c.b, 143, 6);
}
// The stairs (odd index, active): magenta.
bool magenta(const Colour& c) {
    return c.r > 90 && near(c.r, c.b, 8) && c.g * 3 < c.r;
}
// The figures' odd bodies, which never sleep: blue.
bool blue(const Colour& c) {
    return c.b > 120 && c.r < 60 && c.g < 60;
}
// Faces lit by the ambient light only, or shadowed ones: the colour (1.5, 1, 0.5) unclamped, as
// the bench's sides and every shadow on the ground are drawn.
bool unclampedOrange(const Colour& c) {
    return c.g > 20 && c.r * 10 >= c.g * 13 && c.r * 10 <= c.g * 16 && near(c.b * 2, c.g, 6);
}

// Grabs the window until a picture passes `shows` (or 20 s have passed) and returns the last.
Picture waitFor(ProgramUnderTest& program, const std::function<bool(const Picture&)>& shows) {
    Picture picture;
    for (int i = 0; i < 200; ++i) {
        picture = grabWindow(program.window());
        if (!picture.empty() && shows(picture))
            break;
        ProgramUnderTest::pause(0.1);
    }
    return picture;
}

// The first frame with the overlay (the window may show nothing before the first frame).
Picture waitForFrame(ProgramUnderTest& program) {
    return waitFor(program, [](const Picture& p) { return count(p, 0, 140, textInk) > 300; });
}

// Waits until the first figure's eleven bodies (after the ground, the stairs and the bench) stand
// still, as the world dump shows them.
void waitUntilTheFigureStands(ProgramUnderTest& program) {
    for (int i = 0; i < 300; ++i) {
        const LoadedDump dump = program.dump();
        bool still = dump.bodies.size() >= 14;
        for (size_t b = 3; still && b < 14; ++b)
            still = dump.bodies[b].linearVelocity.length() < 0.2f;
        if (still)
            return;
        ProgramUnderTest::pause(0.1);
    }
    ADD_FAILURE() << "the figure did not come to rest";
}

// How many pixels of the scene (below the text) differ between two pictures.
int changedPixels(const Picture& a, const Picture& b) {
    int n = 0;
    for (int y = 140; y < 480; ++y) {
        for (int x = 0; x < 640; ++x)
            n += a.at(x, y).brightness() != b.at(x, y).brightness();
    }
    return n;
}

int brightenedPixels(const Picture& before, const Picture& after) {
    int n = 0;
    for (int y = 140; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            n += before.at(x, y).brightness() * 2 < after.at(x, y).brightness();
        }
    }
    return n;
}

void keep(const Picture& picture, ProgramUnderTest& program, const std::string& name) {
    writePng(picture, program.folder() + "/" + name);
}

TEST(Screenshot, TheStartViewShowsTheGroundTheFigureTheTextAndShadows) {
    ProgramUnderTest program;
    program.waitForWindow();
    // Let the figure swing its arms down and stand still.
    waitUntilTheFigureStands(program);
    const Picture start = waitForFrame(program);
    keep(start, program, "start.png");
    ASSERT_EQ(start.width, 640);
    ASSERT_EQ(start.height, 480);

    const int lower = 640 * 180;  // rows 300-479
    EXPECT_GT(count(start, 0, 140, textInk), 1500) << "the profiler text in the top-left corner";
    EXPECT_EQ(count(start, 140, 480, textInk), 0) << "no text below it";
    EXPECT_GT(count(start, 0, 140, sky), 640 * 140 / 4) << "the clear colour above the scene";
    EXPECT_GT(count(start, 300, 480, lightSquare), lower / 10) << "the ground's checker";
    EXPECT_GT(count(start, 300, 480, greySquare), lower / 10) << "the ground's checker";
    // The figure's lit blue parts cover some 150 to 400 pixels, as its arms hang and its
    // shadows fall; without the figure there are none.
    EXPECT_GT(count(start, 0, 480, blue), 60) << "the figure";

    // 'g' turns the shadows off: the shadowed pixels brighten.
    program.key("g");
    const Picture unshadowed =
        waitFor(program, [&](const Picture& p) { return brightenedPixels(start, p) > 300; });
    keep(unshadowed, program, "no-shadows.png");
    EXPECT_GT(brightenedPixels(start, unshadowed), 300) << "the shadows";
    EXPECT_GT(count(start, 140, 480, unclampedOrange),
              count(unshadowed, 140, 480, unclampedOrange) + 300)
        << "shadows are the ground's colour times 0.3";

    // 'h' hides the text and leaves the scene.
    program.key("h");
    const Picture quiet =
        waitFor(program, [](const Picture& p) { return count(p, 0, 140, textInk) < 20; });
    keep(quiet, program, "no-text.png");
    EXPECT_LT(count(quiet, 0, 140, textInk), 20);
    EXPECT_GT(count(quiet, 0, 480, blue), 60);
}

// Turning the camera around the scene with real keys (SHIFT+LEFT, 5 degrees a press) brings the
// stairs and the bench into view.
TEST(Screenshot, AroundTheFigureAreTheStairsAndTheBench) {
    ProgramUnderTest program;
    program.waitForWindow();
    const Picture shadowed = waitForFrame(program);
    program.key("g");  // without shadows only the bench's shaded sides have the unlit colour
    Picture view =
        waitFor(program, [&](const Picture& p) { return changedPixels(shadowed, p) > 300; });
    int mostStairs = 0, mostBench = 0;
    Picture stairsView, benchView;
    for (int turn = 0; turn < 12; ++turn) {
        const int stairs = count(view, 0, 480, magenta);
        const int bench = count(view, 140, 480, unclampedOrange);
        if (stairs > mostStairs)
            mostStairs = stairs, stairsView = view;
        if (bench > mostBench)
            mostBench = bench, benchView = view;
        if (mostStairs > 2000 && mostBench > 40)
            break;
        program.key("shift+Left shift+Left shift+Left shift+Left shift+Left shift+Left");
        const Picture before = view;
        view = waitFor(program, [&](const Picture& p) { return changedPixels(before, p) > 1000; });
    }
    keep(stairsView, program, "stairs.png");
    keep(benchView, program, "bench.png");
    EXPECT_GT(mostStairs, 2000) << "the stairs";
    EXPECT_GT(mostBench, 40) << "the bench's sides";
}

TEST(Screenshot, WireframeModeShowsTheDebugDrawingInsteadOfTheSolids) {
    ProgramUnderTest program;
    program.waitForWindow();
    waitForFrame(program);
    program.key("w");
    const Picture wire = waitFor(program, [](const Picture& p) {
        return count(p, 300, 480, lightSquare) + count(p, 300, 480, greySquare) == 0;
    });
    keep(wire, program, "wireframe.png");
    EXPECT_EQ(count(wire, 300, 480, lightSquare) + count(wire, 300, 480, greySquare), 0)
        << "no solid ground";
    EXPECT_EQ(count(wire, 0, 480, magenta), 0) << "no solid stairs";
    EXPECT_GT(count(wire, 140, 480, sky), 640 * 300) << "the clear colour behind the lines";
    // The library draws the shapes' wireframes: lines in its colours over the background.
    EXPECT_GT(count(wire, 140, 480, [](const Colour& c) { return !sky(c); }), 1000);
}

}  // namespace
