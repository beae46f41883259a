/*
 * Names the picture of each `every`-th frame, testing `every` < 1 before the modulo divides by it.
 */
#include "session/FramePictures.h"

#include <cstdio>

std::string FramePictures::pathFor(long long frame) const {
    if (frame < 0 || every < 1 || frame % every != 0)
        return {};
    char name[40];
    std::snprintf(name, sizeof name, "frame-%06lld.png", frame);
    return folder + "/" + name;
}
