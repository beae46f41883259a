#include "animfiles/AnimationWatch.h"

#include <utility>

AnimationFileWatch::AnimationFileWatch(std::string path, std::string text)
    : file(std::move(path)), lastText(std::move(text)) {}

std::optional<AnimationFileReading> AnimationFileWatch::check(double nowMicros) {
    if (lastLook >= 0 && nowMicros - lastLook < kIntervalMicros)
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
