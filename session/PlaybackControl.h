#pragma once

#include <string>

struct InputEvent;

// How a replay in a window plays its recorded frames, driven by a few live keys that never reach
// the world: `i` pauses and resumes the playback, `s` (while paused) plays one recorded frame,
// `+` and `-` move through the speeds 1/4, 1/2, 1, 2, 4, 8 and as fast as it goes, and `]`
// jumps 10 s (600 recorded frames) forward. Frames before `--from FRAME` and those a jump passes
// are played without drawing, as a replay without a window plays them. Whatever the playback
// does, every recorded frame is played, in order, with its recorded microseconds: only when it
// is drawn and how long the loop waits before it change.
//
// A recorded frame here is what the replay plays at a time: a step (the frames as the recording
// counts them: steps taken) or a frame drawn without a step.
class PlaybackControl {
public:
    // The speeds, slowest first; kFastest waits for nothing and shows a frame every 1/60 s of
    // wall time, the steps between played without drawing.
    enum Speed { kQuarter, kHalf, kReal, kDouble, kFourfold, kEightfold, kFastest };
    static constexpr int kSpeedCount = kFastest + 1;
    // What `]` passes: 10 s of recorded frames at 60 a second.
    static constexpr long long kJumpFrames = 600;

    // A playback of a recording of `frames` frames (steps); the frames before `fromFrame` are
    // played without drawing. A playback without pacing starts as fast as it goes and, as
    // --no-pacing does, draws every frame until a speed key is pressed.
    explicit PlaybackControl(long long frames, long long fromFrame = 0, bool pacing = true);

    // A live key event, `played` frames (steps) having been played: true when it is one of the
    // playback's keys, pressed or let go (the loop then hands it to nothing else); a press acts
    // on the playback.
    bool takeKey(const InputEvent& event, long long played);

    // What the loop does with the next recorded frame, `played` frames (steps) having been
    // played, the next one a step or not (a frame drawn without a step), at `now` (nanoseconds
    // on the monotonic clock):
    //   Hold: nothing, until a key of the playback changes that (paused, no step asked for);
    //   Skip: play it without drawing and without waiting;
    //   Show: wait for its place on the schedule (ticksPerShownFrame), play it and draw it;
    //   ShowNow: play it and draw it at once (a step asked for while paused, a frame that does
    //   not step, as fast as it goes a step 1/60 s after the last shown frame).
    enum class Next { Hold, Skip, Show, ShowNow };
    Next next(long long played, bool nextSteps, long long now = 0) const;
    // The frame was played as `next` said, at `now`; `stepped` whether it stepped.
    void played(Next how, bool stepped, long long now = 0);

    // How far apart the shown frames start, in 1/60 s (FramePacer::setTicksApart): 4 at 1/4, 2
    // at 1/2, 1 at speed 1 and faster (the faster speeds play more steps between two shown
    // frames).
    int ticksPerShownFrame() const;
    // How many steps one shown frame stands for: 1 up to speed 1, then 2, 4, 8; 1 as fast as it
    // goes.
    int stepsPerShownFrame() const;

    bool paused() const { return isPaused; }
    Speed speed() const { return current; }
    // "1/4", "1/2", "1", "2", "4", "8", "fastest".
    static const char* speedName(Speed speed);
    // The status line's part: "replay frame 120 of 5000  speed 1/4" (", paused" when paused).
    std::string statusText(long long played) const;

private:
    long long frames;
    Speed current = kReal;
    bool isPaused = false;
    int stepsAsked = 0;        // `s` presses not played yet
    long long showFrom = 0;    // frames (steps) before this one are played without drawing
    int stepsSinceShown = 0;   // at the faster speeds: steps played since the last shown one
    bool everyFrame;           // as fast as it goes, every frame drawn (--no-pacing)
    long long lastShown = -1;  // when the last frame was shown, -1 before any
};
