/*
 * Serves up to two requests from one reading of the pixels: a frame's picture under a given path,
 * then a key's picture under a name made from the clock. Each request is cleared once handled,
 * whether or not its file was written, so a failure is not retried on the next frame.
 */
#include "pictures/WindowPictures.h"

#include <cstdio>

#include "pictures/PictureName.h"

void WindowPictures::take(const std::function<RgbPicture()>& readPixels) {
    if (!requested())
        return;
    const RgbPicture picture = readPixels();
    std::string written;
    std::string error;
    // A frame drawn before the window had a size (the first frame of a live session) has no
    // pixels to picture: it is left out.
    if (!framePath.empty() && picture.rgb.empty())
        framePath.clear();
    if (!framePath.empty()) {
        // The count goes up only when the write fails, since && skips it otherwise; the message
        // appears just when the count was still 0.
        if (!writePngFile(picture, framePath, Replace::Yes, written, error) && frameFailures++ == 0)
            std::fprintf(stderr,
                         "joint6dof: cannot write the frame's picture \"%s\": %s; the replay goes "
                         "on, its exit status will be 1\n",
                         framePath.c_str(), error.c_str());
        framePath.clear();
    }
    if (pictureAsked) {
        pictureAsked = false;
        const std::string name = windowPictureName(now());
        ++outcome.count;
        // An empty picture is not filtered out here: writePngFile refuses it, and the outcome
        // carries that reason.
        outcome.written = writePngFile(picture, name, Replace::No, written, error);
        outcome.name = outcome.written ? written : name;
        outcome.error = outcome.written ? std::string() : error;
        if (outcome.written)
            std::fprintf(stderr, "joint6dof: picture of the window written to %s\n",
                         outcome.name.c_str());
        else
            std::fprintf(stderr,
                         "joint6dof: cannot write the picture of the window \"%s\": %s; the "
                         "program goes on\n",
                         outcome.name.c_str(), outcome.error.c_str());
    }
}

std::string WindowPictures::noticeOf(const Outcome& outcome) {
    if (outcome.written)
        return "picture written to " + outcome.name;
    return "picture not written: " + outcome.name + ": " + outcome.error;
}
