#include "session/PlaybackControl.h"

#include <algorithm>

#include "session/InputEvent.h"

PlaybackControl::PlaybackControl(long long frames, long long fromFrame, bool pacing)
    : frames(frames), current(pacing ? kReal : kFastest), showFrom(fromFrame) {}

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
            stepsAsked = 0;
            break;
        case 's':
            if (isPaused)
                ++stepsAsked;
            break;
        case '+':
            current = Speed(std::min(int(current) + 1, int(kFastest)));
            stepsSinceShown = 0;
            break;
        case '-':
            current = Speed(std::max(int(current) - 1, int(kQuarter)));
            stepsSinceShown = 0;
            break;
        case ']':
            showFrom = std::max(showFrom, played) + kJumpFrames;
            break;
    }
    return true;
}

PlaybackControl::Next PlaybackControl::next(long long played, bool nextSteps) const {
    if (played < showFrom)
        return Next::Skip;
    if (isPaused)
        return stepsAsked > 0 ? Next::ShowNow : Next::Hold;
    if (!nextSteps || current == kFastest)
        return Next::ShowNow;
    if (stepsSinceShown + 1 < stepsPerShownFrame())
        return Next::Skip;
    return Next::Show;
}

void PlaybackControl::played(Next how, bool stepped) {
    if (!stepped)
        return;
    if (how == Next::ShowNow && isPaused && stepsAsked > 0)
        --stepsAsked;
    stepsSinceShown = how == Next::Skip ? stepsSinceShown + 1 : 0;
}

int PlaybackControl::ticksPerShownFrame() const {
    switch (current) {
        case kQuarter:
            return 4;
        case kHalf:
            return 2;
        default:
            return 1;
    }
}

int PlaybackControl::stepsPerShownFrame() const {
    switch (current) {
        case kDouble:
            return 2;
        case kFourfold:
            return 4;
        case kEightfold:
            return 8;
        default:
            return 1;
    }
}

const char* PlaybackControl::speedName(Speed speed) {
    static const char* const names[kSpeedCount] = {"1/4", "1/2", "1", "2", "4", "8", "fastest"};
    return names[speed];
}

std::string PlaybackControl::statusText(long long played) const {
    return "replay frame " + std::to_string(played) + " of " + std::to_string(frames) + "  speed " +
           speedName(current) + (isPaused ? ", paused" : "");
}
