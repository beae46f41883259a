#include "animfiles/AnimationWatch.h"

#include <sys/stat.h>

#include <utility>

AnimationFileWatch::AnimationFileWatch(std::string path, std::string text)
    : file(std::move(path)), lastText(std::move(text)), lastStamp(stampNow()) {}

bool AnimationFileWatch::Stamp::operator==(const Stamp& other) const {
    return present == other.present && device == other.device && inode == other.inode &&
           size == other.size && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec && changed.tv_sec == other.changed.tv_sec &&
           changed.tv_nsec == other.changed.tv_nsec;
}

AnimationFileWatch::Stamp AnimationFileWatch::stampNow() const {
    Stamp stamp;
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0)
        return stamp;
    stamp.present = true;
    stamp.device = status.st_dev;
    stamp.inode = status.st_ino;
    stamp.size = status.st_size;
    stamp.modified = status.st_mtim;
    stamp.changed = status.st_ctim;
    return stamp;
}

std::optional<AnimationFileReading> AnimationFileWatch::check(double nowMicros) {
    if (lastLook >= 0 && nowMicros - lastLook < kIntervalMicros)
        return std::nullopt;
    lastLook = nowMicros;
    const Stamp stamp = stampNow();
    if (stamp == lastStamp)
        return std::nullopt;
    lastStamp = stamp;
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
