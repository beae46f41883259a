// The playback of a replay in a window, without the window: which live keys it takes, its ladder
// of speeds, and how it has each recorded frame played (skipped, shown after a wait, shown at
// once, or held) with pauses, single steps, --from and jumps forward.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "session/InputEvent.h"
#include "session/PlaybackControl.h"

namespace {

using Next = PlaybackControl::Next;

// Sets only the kind and the first value. That value is a key code for keys and a control's id for
// a button, so 's' can be offered as both.
InputEvent keyEvent(InputEvent::Kind kind, int key) {
    InputEvent event;
    event.kind = kind;
    event.values[0] = key;
    return event;
}

// Each key is pressed and let go, and both events have to be taken, so `keys` may hold only i, s,
// +, - and ]. `played` is the number of steps played by then.
void press(PlaybackControl& control, const std::string& keys, long long played = 0) {
    for (const char key : keys) {
        EXPECT_TRUE(control.takeKey(keyEvent(InputEvent::Kind::Key, key), played)) << key;
        EXPECT_TRUE(control.takeKey(keyEvent(InputEvent::Kind::KeyUp, key), played)) << key;
    }
}

TEST(PlaybackControl, TakesItsOwnKeysPressedAndLetGoAndNothingElse) {
    using Kind = InputEvent::Kind;
    struct Case {
        Kind kind;
        int key;
        bool taken;
    };
    // The kind counts as much as the code: 'i' is taken as a plain key and left alone as a special
    // one. 'I', '=' and '[' are other keys than 'i', '+' and ']', so they are not taken.
    const Case cases[] = {
        {Kind::Key, 'i', true},      {Kind::KeyUp, 'i', true},      {Kind::Key, 's', true},
        {Kind::Key, '+', true},      {Kind::Key, '-', true},        {Kind::KeyUp, '-', true},
        {Kind::Key, ']', true},      {Kind::Key, 'e', false},       {Kind::Key, 'q', false},
        {Kind::Key, '[', false},     {Kind::Key, '=', false},       {Kind::Key, 'I', false},
        {Kind::Special, 'i', false}, {Kind::SpecialUp, 's', false}, {Kind::Mouse, 0, false},
        {Kind::Button, 's', false},
    };
    for (const Case& c : cases) {
        PlaybackControl control(1000);
        EXPECT_EQ(control.takeKey(keyEvent(c.kind, c.key), 0), c.taken)
            << int(c.kind) << " " << char(c.key);
    }
    // A key let go changes nothing: 'i' up does not pause, '+' up does not speed up.
    PlaybackControl control(1000);
    control.takeKey(keyEvent(InputEvent::Kind::KeyUp, 'i'), 0);
    control.takeKey(keyEvent(InputEvent::Kind::KeyUp, '+'), 0);
    EXPECT_FALSE(control.paused());
    EXPECT_EQ(control.speed(), PlaybackControl::kReal);
}

TEST(PlaybackControl, PlusAndMinusClimbTheLadderAndStopAtItsEnds) {
    struct Case {
        bool pacing;
        std::string keys;
        std::string speed;
        int ticksApart;
        int stepsShown;
    };
    // The ladder runs 1/4, 1/2, 1, 2, 4, 8, fastest, and paced playback starts at 1. Below 1 the
    // shown frames lie more ticks apart (4 at 1/4), above 1 one step in so many is shown (one in 8
    // at 8), and fastest reports 1 and 1. Presses past an end are not saved up: after seven '+' a
    // single '-' is back at 8.
    const Case cases[] = {
        {true, "", "1", 1, 1},
        {true, "-", "1/2", 2, 1},
        {true, "--", "1/4", 4, 1},
        {true, "----", "1/4", 4, 1},
        {true, "+", "2", 1, 2},
        {true, "++", "4", 1, 4},
        {true, "+++", "8", 1, 8},
        {true, "++++", "fastest", 1, 1},
        {true, "+++++++", "fastest", 1, 1},
        {true, "+++++++-", "8", 1, 8},
        {true, "---+", "1/2", 2, 1},
        // Without pacing the playback starts as fast as it goes.
        {false, "", "fastest", 1, 1},
        {false, "-", "8", 1, 8},
        {false, "------", "1/4", 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.pacing ? "paced, " : "unpaced, ") + c.keys);
        PlaybackControl control(1000, 0, c.pacing);
        press(control, c.keys);
        EXPECT_EQ(PlaybackControl::speedName(control.speed()), c.speed);
        EXPECT_EQ(control.ticksPerShownFrame(), c.ticksApart);
        EXPECT_EQ(control.stepsPerShownFrame(), c.stepsShown);
        EXPECT_FALSE(control.paused());
    }
}

// Keys pressed once `played` frames (steps) have been played, one group before a frame (or
// before the control is asked again after it held).
struct Keys {
    // The group is due once the count of steps reaches this number. Groups must stand in rising
    // order, as only the first one still waiting is looked at.
    long long played;
    std::string keys;
};

// Plays a recording through the control as the session's loop does, each frame taking 5 ms:
// `frames` says of each recorded frame whether it steps. Returns how each was played: '.' without
// drawing, 'w' shown after a wait, 'n' shown at once, and 'H' wherever the control held; it ends
// at the recording's end or at a hold that no key follows.
std::string playThrough(PlaybackControl& control, const std::vector<bool>& frames,
                        const std::vector<Keys>& keys) {
    std::string how;
    long long played = 0;
    long long now = 0;
    size_t pressed = 0;
    // The frame moves on only at the end of the body, so after a hold the control is asked about
    // the same frame again.
    for (size_t frame = 0; frame < frames.size();) {
        // At most one group is pressed per turn, even when several are due. With {1, i}, {1, i},
        // {2, i} the first pauses and gives H, the second resumes and lets a step be shown, and
        // the third pauses again: wHwH.
        if (pressed < keys.size() && keys[pressed].played <= played)
            press(control, keys[pressed++].keys, played);
        const Next next = control.next(played, frames[frame], now);
        if (next == Next::Hold) {
            how += 'H';
            // `played` stands still during a hold, so without a group already due nothing could
            // end it and the loop would never finish.
            if (pressed < keys.size() && keys[pressed].played <= played)
                continue;
            break;
        }
        how += next == Next::Skip ? '.' : next == Next::Show ? 'w' : 'n';
        control.played(next, frames[frame], now);
        // Nanoseconds. At 5 ms a frame, 1/60 s (16.7 ms) has passed by the fourth frame after a
        // shown one, which gives n...n at the fastest speed.
        now += 5000000;
        // A bool adds 1 for a step and 0 for a frame that was only drawn, so `played` counts
        // steps, as --from and the jumps do.
        played += frames[frame];
        ++frame;
    }
    return how;
}

std::vector<bool> steps(int count) {
    return std::vector<bool>(size_t(count), true);
}

std::string times(int count, char c) {
    return std::string(size_t(count), c);
}

TEST(PlaybackControl, EachFrameIsSkippedShownOrHeldAsThePlaybackIsDriven) {
    // Seven frames with four steps, at places 0, 2, 3 and 6, so frames and steps drift apart. From
    // 3, the first four frames go undrawn, because the third step is the fourth frame.
    const std::vector<bool> drawnBetween = {true, false, true, true, false, false, true};
    struct Case {
        const char* what;
        long long from;
        bool pacing;
        std::vector<bool> frames;
        std::vector<Keys> keys;
        std::string how;
    };
    // A jump pressed after 1 step skips 600, up to 601, so two of 603 steps are left to show.
    // Pressed while --from 5 still runs, it counts from 5: 605 are skipped and 3 of 608 shown. In
    // the ssii case the control is already paused: ss asks for two steps, i resumes and drops
    // them, and the last i pauses again, hence a second H with nothing played between.
    const Case cases[] = {
        {"real time: each step waits for its place, a frame without a step is shown at once",
         0,
         true,
         drawnBetween,
         {},
         "wnwwnnw"},
        {"unpaced: nothing waits, every frame drawn", 0, false, drawnBetween, {}, "nnnnnnn"},
        {"as fast as it goes: nothing waits, a step shown 1/60 s after the last shown frame",
         0,
         true,
         steps(12),
         {{0, "++++"}},
         "n...n...n..."},
        {"unpaced, then a speed key: as fast as it goes",
         0,
         false,
         steps(12),
         {{0, "+"}},
         "n...n...n..."},
        {"as fast as it goes, the frames without a step shown",
         0,
         true,
         {true, true, false, true, true},
         {{0, "++++"}},
         "n.n.."},
        {"slower: each frame still shown", 0, true, steps(4), {{0, "--"}}, "wwww"},
        {"twice: one step of two shown", 0, true, steps(6), {{0, "+"}}, ".w.w.w"},
        {"eightfold: one step of eight shown",
         0,
         true,
         steps(17),
         {{0, "+++"}},
         ".......w.......w."},
        {"eightfold, then back to 1 in the middle",
         0,
         true,
         steps(12),
         {{0, "+++"}, {3, "---"}},
         "...wwwwwwwww"},
        {"from frame 3: the three steps before it without drawing",
         3,
         true,
         drawnBetween,
         {},
         "....nnw"},
        {"from the last frame: every step without drawing", 4, true, drawnBetween, {}, "......."},
        {"paused: held until a key", 0, true, steps(5), {{2, "i"}}, "wwH"},
        {"paused, three single steps, resumed",
         0,
         true,
         steps(6),
         {{2, "i"}, {2, "s"}, {3, "ss"}, {5, "i"}},
         "wwHnnnw"},
        {"a single step plays up to the next step, the frames without one shown too",
         0,
         true,
         drawnBetween,
         {{1, "i"}, {1, "s"}, {2, "s"}},
         "wHnnnH"},
        {"'s' while running does nothing", 0, true, steps(4), {{1, "ss"}}, "wwww"},
        {"resumed with steps left: they are dropped",
         0,
         true,
         steps(4),
         {{1, "i"}, {1, "ssii"}},
         "wHH"},
        {"paused and resumed", 0, true, steps(4), {{1, "i"}, {1, "i"}, {2, "i"}}, "wHwH"},
        {"a jump: 600 steps without drawing",
         0,
         true,
         steps(603),
         {{1, "]"}},
         "w" + times(600, '.') + "ww"},
        {"two jumps: 1200", 0, true, steps(1203), {{1, "]]"}}, "w" + times(1200, '.') + "ww"},
        {"a jump during --from's steps goes on from FRAME",
         5,
         true,
         steps(608),
         {{2, "]"}},
         times(605, '.') + "www"},
        {"a jump while paused: held again after it",
         0,
         true,
         steps(700),
         {{1, "i"}, {1, "]"}},
         "wH" + times(600, '.') + "H"},
        {"a jump past the end: the rest without drawing",
         0,
         true,
         steps(100),
         {{10, "]"}},
         times(10, 'w') + times(90, '.')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaybackControl control(1000, c.from, c.pacing);
        EXPECT_EQ(playThrough(control, c.frames, c.keys), c.how);
    }
}

TEST(PlaybackControl, TheStatusLineSaysTheFrameTheSpeedAndAPause) {
    PlaybackControl control(5000);
    EXPECT_EQ(control.statusText(0), "replay frame 0 of 5000  speed 1");
    press(control, "--");
    EXPECT_EQ(control.statusText(120), "replay frame 120 of 5000  speed 1/4");
    // The speed keys work during a pause too: six '+' climb from 1/4 through 1/2, 1, 2, 4 and 8 to
    // fastest.
    press(control, "i++++++");
    EXPECT_EQ(control.statusText(5000), "replay frame 5000 of 5000  speed fastest, paused");
}

}  // namespace
