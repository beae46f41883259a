#include "animfiles/AnimationWatch.h"

#include <utility>

AnimationFileWatch::AnimationFileWatch(std::string path, std::string text)
    : file(std::move(path)), lastText(std::move(text)) {}

std::optional<AnimationFileReading> AnimationFileWatch::check(double nowMicros) {
    // A clock behind the last look is a new one (a stage built anew starts its own): look now.
    if (lastLook >= 0 && nowMicros >= lastLook && nowMicros - lastLook < kIntervalMicros)
        return std::nullopt;
    lastLook = nowMicros;
    std::string text;
    std::string error;
    if (!readFileBytes(file, text, error)) {
        if (!lastReadable)
            return std::nullopt;
        lastReadable = false;
        AnimationFileReading reading;
        reading.errors.push_back(error);
        return reading;
    }
    if (lastReadable && text == lastText)
        return std::nullopt;
    lastReadable = true;
    lastText = text;
    return readAnimationText(text, file);
}
