#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "pictures/PngFile.h"

// Pictures of the window, asked for by a key or by a replay's --frames and taken from the next
// frame drawn: the frame's code asks, and the frame, once its scene and overlays are drawn and
// before it swaps its buffers, hands its back buffer to take(). What shows on screen is not
// changed by it.
//
// A key's picture (requestPicture) gets a new file of its own in the working folder,
// "joint6dof-YYYYMMDD-HHMMSS.png" for the second it is taken, "...-2.png", "...-3.png" for more
// within that second: it never replaces a file. Each is said on standard error, and what it did
// is kept for the status line. A frame's picture (requestFrame) replaces the file it names; only
// the first that cannot be written is said (they come a frame each); a frame drawn before the
// window had a size has no picture. Every file is written
// atomically (PngFile.h): one that fails leaves nothing behind, and the program goes on.
class WindowPictures {
public:
    // What the last key's picture did, for the status line.
    struct Outcome {
        int count = 0;  // pictures asked for by the key so far
        bool written = false;
        std::string name;   // the file written, or the one that was not
        std::string error;  // why not
    };

    void requestPicture() { pictureAsked = true; }
    void requestFrame(const std::string& path) { framePath = path; }
    bool requested() const { return pictureAsked || !framePath.empty(); }

    // Takes what was asked for from `readPixels` (the frame's back buffer, read once however
    // many pictures were asked for) and clears the requests.
    void take(const std::function<RgbPicture()>& readPixels);

    const Outcome& lastPicture() const { return outcome; }
    // The status line's words for an outcome: "picture written to NAME", or "picture not written:
    // NAME: WHY".
    static std::string noticeOf(const Outcome& outcome);
    // The frames' pictures that could not be written.
    int framesNotWritten() const { return frameFailures; }

    // The clock of the key's names (the wall clock; a test sets its own).
    std::function<std::time_t()> now = [] { return std::time(nullptr); };

private:
    bool pictureAsked = false;
    std::string framePath;
    Outcome outcome;
    int frameFailures = 0;
};
