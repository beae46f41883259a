// The workbench's joint sliders in the real program, driven by real X input: a press held on the
// waist's X slider (the Joints section shows the first joint) drives the waist to the target under
// the pointer, recorded as that axis's target, and the session replays to the same dump with and
// without a window.

#include <gtest/gtest.h>

#include <LinearMath/btQuaternion.h>

#include <cmath>
#include <string>

#include "tests/e2e/StageSession.h"
#include "tests/support/Picture.h"
#include "tests/support/TemporaryFolder.h"

namespace {

constexpr int kLeftButton = 1;         // X button numbers
constexpr int kPanelLeft = 640 - 300;  // the panel's left edge in the 640 pixels wide window
constexpr double kWaistLowest = -36, kWaistHighest = 36;  // the waist's X range, degrees

// A slider's grab: the bright blue of ImGui's dark style.
bool grabBlue(const Picture::Colour& c) {
    return c.b > 190 && c.r < 100 && c.g > 100 && c.g < 170;
}
// A slider's frame: a darker blue, lighter while the slider is held.
bool frameBlue(const Picture::Colour& c) {
    return c.b > c.r + 25 && c.b > 50 && !grabBlue(c);
}

// The first slider from the panel's top: the row of its grab's top edge, and its frame's ends.
struct SliderSpan {
    int left = -1, right = -1, y = -1;
    int grab = -1;  // the grab's left edge
};
SliderSpan firstSlider(const Picture& picture) {
    for (int y = 0; y < picture.height; ++y) {
        for (int x = kPanelLeft; x < picture.width; ++x) {
            int end = x;
            while (end < picture.width && grabBlue(picture.at(end, y)))
                ++end;
            if (end - x < 6 || end - x > 16) {
                x = end;
                continue;
            }
            SliderSpan span;
            span.y = y;
            span.grab = x;
            span.left = x;
            while (span.left > kPanelLeft && frameBlue(picture.at(span.left - 1, y)))
                --span.left;
            span.right = end;
            while (span.right < picture.width && frameBlue(picture.at(span.right, y)))
                ++span.right;
            if (span.right - span.left >= 100)
                return span;
            x = end;
        }
    }
    return {};
}

// The waist of the first figure: its joint's X limits (degrees), and the spine's turn from the
// pelvis.
struct Waist {
    double lower = 0, upper = 0;
    double bend = 0;  // degrees
};
Waist waistOf(const LoadedDump& dump) {
    Waist waist;
    const int pelvis = StageSession::bodyIndex(dump, 0, Pelvis);
    const int spine = StageSession::bodyIndex(dump, 0, Spine);
    for (const DumpedConstraint& c : dump.constraintRecords) {
        if (c.bodyA == pelvis && c.bodyB == spine) {
            waist.lower = double(c.angularLower.x()) * double(SIMD_DEGS_PER_RAD);
            waist.upper = double(c.angularUpper.x()) * double(SIMD_DEGS_PER_RAD);
        }
    }
    const btQuaternion relative =
        dump.bodies[size_t(pelvis)].rotation.inverse() * dump.bodies[size_t(spine)].rotation;
    waist.bend = double(relative.getAngle()) * double(SIMD_DEGS_PER_RAD);
    return waist;
}

TEST(JointSliders, APressHeldOnTheWaistsSliderBendsTheWaistThereAndReplaysExactly) {
    TemporaryFolder folder;
    const std::string recording = folder.path() + "/session.txt";
    ProgramUnderTest::Options options;
    options.arguments = {"--record", recording};
    StageSession stage(options);
    const Waist start = waistOf(stage.dump());
    EXPECT_LT(start.bend, 3) << "the figure does not stand straight";

    stage.program.key("F11");
    const Picture shown = pictureUntil(
        stage.program, [](const Picture& p) { return firstSlider(p).y >= 0; }, 30);
    const SliderSpan slider = firstSlider(shown);
    ASSERT_GE(slider.y, 0) << "F11 showed no slider";
    // The waist stands straight: its grab in the middle of the slider.
    EXPECT_NEAR(slider.grab - slider.left, slider.right - slider.grab - 1, 16);

    // A fifth of the way from the left end: about -22 degrees. Held until the grab shows there.
    const int x = slider.left + (slider.right - slider.left) / 5;
    stage.program.moveMouse(x, slider.y + 3);
    stage.program.mouseDown(kLeftButton);
    const Picture held = pictureUntil(
        stage.program,
        [&](const Picture& p) {
            const SliderSpan now = firstSlider(p);
            return now.y >= 0 && now.grab < slider.left + (slider.right - slider.left) / 3;
        },
        30);
    stage.program.mouseUp(kLeftButton);
    EXPECT_LT(firstSlider(held).grab, slider.left + (slider.right - slider.left) / 3)
        << "the grab did not follow the press";

    const double wanted = kWaistLowest + (kWaistHighest - kWaistLowest) / 5;
    const LoadedDump bent = stage.dumpUntil(
        [](const LoadedDump& d) {
            const Waist w = waistOf(d);
            return w.lower == w.upper && w.lower < -10;
        },
        30);
    const Waist waist = waistOf(bent);
    EXPECT_EQ(waist.lower, waist.upper) << "the waist did not arrive and lock";
    EXPECT_NEAR(waist.lower, wanted, 4) << "the waist's target is not the slider's";
    EXPECT_NEAR(waist.bend, -wanted, 6) << "the waist did not bend";
    const std::string live = fileBytes(stage.program.dumpPath());
    stage.program.key("q");
    ASSERT_EQ(stage.program.waitForExit(), 0) << stage.program.stderrText();

    const std::string text = fileBytes(recording);
    EXPECT_NE(text.find(" target.PelvisSpine.x -"), std::string::npos)
        << "the slider is not recorded";
    EXPECT_TRUE(replayedDump(recording, false) == live)
        << "the replay without a window dumps another world";
    EXPECT_TRUE(replayedDump(recording, true) == live)
        << "the replay in a window dumps another world";
}

}  // namespace
