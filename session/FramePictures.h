#pragma once

#include <string>

// Which frames of a windowed replay become pictures (--frames DIR --every N), and their names.
// The frames are counted as the recording has them: each `step` and each `draw` record is one
// frame, the first 0, whether or not it is drawn. So a frame's number is the FRAME of its `step`
// record for as long as the recorded session never drew a frame without a step (it was never
// paused); every `draw` record before it adds one. Frames 0, N, 2N, ... are pictured, as
// DIR/frame-000000.png, DIR/frame-000120.png, ... (six digits at least).
struct FramePictures {
    std::string folder;
    long long every = 1;

    // The picture's path for frame `frame`, or empty for a frame that is not pictured.
    std::string pathFor(long long frame) const;
};
