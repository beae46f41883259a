// The workbench panel read from the window's pictures: waiting for what it shows, and where the
// Keyframes section's buttons stand.
#pragma once

#include <functional>
#include <vector>

#include "tests/support/Picture.h"
#include "tests/support/ProgramUnderTest.h"

// Grabs the program's window until `done` holds for its picture or the time-out passes; the last
// picture grabbed.
Picture pictureUntil(ProgramUnderTest& program, const std::function<bool(const Picture&)>& done,
                     double timeoutSeconds);

// Scrolls the shown panel down with the wheel over it, a notch at a time, until `found` holds for
// the window's picture (at most `notches` notches); the last picture grabbed.
Picture scrollPanelUntil(ProgramUnderTest& program,
                         const std::function<bool(const Picture&)>& found, int notches = 12);

// Where the Keyframes section's buttons stand in a picture of the 640 pixels wide window:
// "keep pose as keyframe", a button of its own width alone on its row, and below it the row of
// play, save and drop last (centres, in window pixels).
struct KeyframesButtons {
    int keepX = -1, keepY = -1;
    int rowY = -1;
    std::vector<int> rowX;  // play, save, drop last
    bool found() const { return keepY >= 0 && rowX.size() == 3; }
};
KeyframesButtons keyframesButtons(const Picture& picture);

// Scrolls the shown panel to its end with the wheel over it and finds the section's buttons there
// (none found within 30 s: found() is false).
KeyframesButtons scrollToKeyframes(ProgramUnderTest& program);
