// The overlay keys of the real program, pressed as a keyboard does: each switches its overlay in
// the window.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/Picture.h"
#include "tests/support/ProgramUnderTest.h"

namespace {

struct Box {
    int left, top, right, bottom;
};

// The status line's band at the bottom and the panel below the profiler's seven lines (the key
// help or the inspector) under the horizon, both left of where the figure and its shadow stand;
// the characters 15 to 17 of the status line's first line, where the slow motion's "/2" stands
// (blank at real time; its left edge clear of the ink of the "1" before it).
constexpr Box kStatusBand{12, 446, 280, 476};
constexpr Box kUpperPanel{12, 175, 200, 300};
constexpr Box kSlowFraction{165, 444, 190, 460};

// The share of the box's pixels that are dark as the band makes them: the band is black, where
// the sky and the lit floor are above 500 of 765.
double darkShare(const Picture& picture, const Box& box) {
    int dark = 0, all = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x, ++all)
            dark += picture.at(x, y).brightness() <= 270;
    }
    return double(dark) / all;
}

// The pixels of the box that are grey and brighter than `above` (the floor is yellowish, the
// figure coloured, its shadow brown).
int greyAbove(const Picture& picture, const Box& box, int above) {
    int grey = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            const Picture::Colour c = picture.at(x, y);
            grey += c.r > above && c.g == c.r && c.b == c.r;
        }
    }
    return grey;
}
// Text over the grey sky (178 of 255 a channel), which the glyphs' light makes nearly white.
int skyTextInk(const Picture& picture, const Box& box) {
    return greyAbove(picture, box, 235);
}
// Text on a panel's black band, from the glyphs' anti-aliased strokes to their white cores, in a
// box under the horizon.
int bandTextInk(const Picture& picture, const Box& box) {
    return greyAbove(picture, box, 100);
}

// With its band a box is about three quarters dark (the rest is the glyphs' ink and their
// anti-aliased edges); without it, nothing but a shadow is.
bool banded(const Picture& picture, const Box& box) {
    return darkShare(picture, box) > 0.5;
}
bool clear(const Picture& picture, const Box& box) {
    return darkShare(picture, box) < 0.2;
}

// The lines of the panel below the profiler's, read down its band's left margin (x = 8, left of
// every glyph), which is black to the last bit and nothing else there is: 0 without a band.
int upperPanelLines(const Picture& picture) {
    int first = -1, last = -1;
    for (int y = 100; y < picture.height; ++y) {
        const Picture::Colour c = picture.at(8, y);
        if (c.r == 0 && c.g == 0 && c.b == 0) {
            first = first < 0 ? y : first;
            last = y;
        } else if (first >= 0) {
            break;
        }
    }
    // A band is 17 pixels high for its first line and 16 more for each further line.
    return first < 0 ? 0 : (last - first + 1 - 17) / 16 + 1;
}

class OverlayKeys : public ::testing::Test {
protected:
    void SetUp() override {
        program.waitForWindow();
        // The first frames: the profiler's lines stand in the corner.
        ASSERT_TRUE(waitFor([](const Picture& p) {
            return skyTextInk(p, {10, 0, 400, 140}) > 300;
        }));
    }
    void TearDown() override {
        program.key("q");
        EXPECT_EQ(program.waitForExit(), 0);
    }

    // Grabs the window until a picture passes `shows`, for up to 20 s.
    bool waitFor(const std::function<bool(const Picture&)>& shows) {
        for (int i = 0; i < 200; ++i) {
            last = grabWindow(program.window());
            if (!last.empty() && shows(last))
                return true;
            ProgramUnderTest::pause(0.1);
        }
        return false;
    }

    // Presses `key` until the upper panel is gone, waiting after each press for the page to
    // change; returns the presses, or 0 if it never went.
    int pressUntilGone(const std::string& key) {
        for (int presses = 1; presses <= 10; ++presses) {
            const int inkBefore = bandTextInk(last, kUpperPanel);
            program.key(key);
            if (!waitFor([&](const Picture& p) {
                    return clear(p, kUpperPanel) || bandTextInk(p, kUpperPanel) != inkBefore;
                }))
                return 0;
            if (clear(last, kUpperPanel))
                return presses;
        }
        return 0;
    }

    ProgramUnderTest program;
    Picture last;
};

TEST_F(OverlayKeys, F8SwitchesTheStatusLineAndF10ItsSlowMotion) {
    ASSERT_TRUE(clear(last, kStatusBand)) << darkShare(last, kStatusBand);
    program.key("F8");
    ASSERT_TRUE(waitFor([](const Picture& p) { return banded(p, kStatusBand); }))
        << "no status line after F8: " << darkShare(last, kStatusBand);
    EXPECT_EQ(bandTextInk(last, kSlowFraction), 0) << "real time shows as 1";
    program.key("F10");
    EXPECT_TRUE(waitFor([](const Picture& p) { return bandTextInk(p, kSlowFraction) > 10; }))
        << "no 1/2 after F10";
    // 1/4, 1/8 and back to 1.
    for (int i = 0; i < 3; ++i)
        program.key("F10");
    EXPECT_TRUE(waitFor([](const Picture& p) { return bandTextInk(p, kSlowFraction) == 0; }))
        << "not back at 1 after four F10";
    program.key("F8");
    EXPECT_TRUE(waitFor([](const Picture& p) { return clear(p, kStatusBand); }))
        << "the status line stays after F8 again: " << darkShare(last, kStatusBand);
}

TEST_F(OverlayKeys, F7PagesTheKeyHelpAndF9TheInspectorEachUntilTheyGoOff) {
    // Paused, the figure stands still and the inspector's numbers with it, so the panel changes
    // only when a key pages it (a change of the world would pass for a page and let the next key
    // go before the page it waits for).
    program.key("i");
    for (const char* key : {"F7", "F9"}) {
        ASSERT_TRUE(clear(last, kUpperPanel)) << key << ": " << darkShare(last, kUpperPanel);
        program.key(key);
        ASSERT_TRUE(waitFor([](const Picture& p) {
            return banded(p, kUpperPanel) && bandTextInk(p, kUpperPanel) > 200;
        })) << "nothing after "
            << key << ": " << darkShare(last, kUpperPanel);
        const int presses = pressUntilGone(key);
        EXPECT_GE(presses, 1) << key << " never turned it off";
        EXPECT_LE(presses, 5) << key;
    }
}

// At 640 x 480 the inspector's first line, of over 100 characters while the jump's crouch waits
// for four joints, goes on over the next line: the panel holds its heading, two lines of what
// the keyframe waits for and the ten joints' lines.
TEST_F(OverlayKeys, F9WrapsTheInspectorsFirstLineAtTheProgramsSize) {
    // At 1/8 the crouch lasts about five seconds; paused in it, the panel keeps still.
    for (int i = 0; i < 3; ++i)
        program.key("F10");
    program.key("F3");
    program.key("i");
    program.key("F9");
    ASSERT_TRUE(waitFor([](const Picture& p) { return upperPanelLines(p) > 0; }))
        << "no inspector after F9";
    EXPECT_EQ(upperPanelLines(last), 13);
}

}  // namespace
