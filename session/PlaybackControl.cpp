/*
 * Decides whether a replay holds, skips or shows each recorded frame. The loop asks next(), which
 * changes nothing, plays the frame as told and reports it to played(), which updates the counters
 * that the following next() reads. Keys change the same state through takeKey(), so a press takes
 * effect at the next call of next().
 */
#include "session/PlaybackControl.h"

#include <algorithm>

#include "session/InputEvent.h"

namespace {

constexpr long long kSecond = 1000000000;  // nanoseconds

// Each speed: its name, how far apart its shown frames start (in 1/60 s) and how many steps a
// shown frame stands for.
struct SpeedRow {
    const char* name;
    int ticks;
    int steps;
};
constexpr SpeedRow kSpeeds[PlaybackControl::kSpeedCount] = {
    {"1/4", 4, 1}, {"1/2", 2, 1}, {"1", 1, 1},       {"2", 1, 2},
    {"4", 1, 4},   {"8", 1, 8},   {"fastest", 1, 1},
};

}  // namespace

PlaybackControl::PlaybackControl(long long frames, long long fromFrame, bool pacing)
    : frames(frames),
      current(pacing ? kReal : kFastest),
      showFrom(fromFrame),
      everyFrame(!pacing) {}

bool PlaybackControl::takeKey(const InputEvent& event, long long played) {
    if (event.kind != InputEvent::Kind::Key && event.kind != InputEvent::Kind::KeyUp)
        return false;
    const int key = event.values[0];
    if (key != 'i' && key != 's' && key != '+' && key != '-' && key != ']')
        return false;
    if (event.kind == InputEvent::Kind::KeyUp)
        return true;
    switch (key) {
        case 'i':
            isPaused = !isPaused;
            // Presses of `s` not yet played are dropped, so they cannot run on at the next pause.
            stepsAsked = 0;
            break;
        case 's':
            if (isPaused)
                ++stepsAsked;
            break;
        case '+':
            current = Speed(std::min(int(current) + 1, int(kFastest)));
            stepsSinceShown = 0;
            everyFrame = false;
            break;
        case '-':
            current = Speed(std::max(int(current) - 1, int(kQuarter)));
            stepsSinceShown = 0;
            everyFrame = false;
            break;
        case ']':
            // Presses add up before the target is reached: with showFrom at 700 and 200 frames
            // played, it becomes 1300, not 800.
            showFrom = std::max(showFrom, played) + kJumpFrames;
            break;
    }
    return true;
}

PlaybackControl::Next PlaybackControl::next(long long played, bool nextSteps, long long now) const {
    if (played < showFrom)
        return Next::Skip;
    if (isPaused)
        return stepsAsked > 0 ? Next::ShowNow : Next::Hold;
    if (!nextSteps)
        return Next::ShowNow;
    if (current == kFastest) {
        const bool due = everyFrame || lastShown < 0 || now - lastShown >= kSecond / 60;
        return due ? Next::ShowNow : Next::Skip;
    }
    // At speed 4 the counter stands at 0, 1 and 2 for three skipped steps; at 3, 3 + 1 is no
    // longer below 4 and the fourth step is shown.
    if (stepsSinceShown + 1 < stepsPerShownFrame())
        return Next::Skip;
    return Next::Show;
}

void PlaybackControl::played(Next how, bool stepped, long long now) {
    if (how == Next::Show || how == Next::ShowNow)
        lastShown = now;
    // A frame drawn without a step uses up no `s` press and leaves the speed's count alone.
    if (!stepped)
        return;
    if (how == Next::ShowNow && isPaused && stepsAsked > 0)
        --stepsAsked;
    stepsSinceShown = how == Next::Skip ? stepsSinceShown + 1 : 0;
}

int PlaybackControl::ticksPerShownFrame() const {
    return kSpeeds[current].ticks;
}

int PlaybackControl::stepsPerShownFrame() const {
    return kSpeeds[current].steps;
}

const char* PlaybackControl::speedName(Speed speed) {
    return kSpeeds[speed].name;
}

std::string PlaybackControl::statusText(long long played) const {
    return "replay frame " + std::to_string(played) + " of " + std::to_string(frames) + "  speed " +
           speedName(current) + (isPaused ? ", paused" : "");
}
