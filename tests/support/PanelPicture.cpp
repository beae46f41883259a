#include "tests/support/PanelPicture.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kWheelDown = 5;          // the X button
constexpr int kPanelLeft = 640 - 300;  // the panel's left edge in the 640 pixels wide window
constexpr int kScrollBar = 16;         // the panel's scroll bar at its right edge

bool blue(const Picture::Colour& c) {
    return c.b > c.r + 40 && c.b > 60;
}

// The runs (start, end) of a widget's blue across the panel in row `y`.
std::vector<std::pair<int, int>> runsIn(const Picture& picture, int y) {
    std::vector<std::pair<int, int>> runs;
    const int end = std::min(picture.width, 640) - kScrollBar;
    int start = -1;
    for (int x = kPanelLeft; x <= end; ++x) {
        const bool inside = x < end && blue(picture.at(x, y));
        if (inside && start < 0)
            start = x;
        if (!inside && start >= 0) {
            runs.push_back({start, x});
            start = -1;
        }
    }
    return runs;
}

}  // namespace

Picture pictureUntil(ProgramUnderTest& program, const std::function<bool(const Picture&)>& done,
                     double timeoutSeconds) {
    Picture picture;
    for (double waited = 0; waited < timeoutSeconds; waited += 0.05) {
        picture = grabWindow(program.window());
        if (!picture.empty() && done(picture))
            break;
        ProgramUnderTest::pause(0.05);
    }
    return picture;
}

KeyframesButtons keyframesButtons(const Picture& picture) {
    // Other sections have rows of the same shapes (a joint's slider is as wide as the keep button,
    // the World section has a row of three buttons): the section's buttons are the last keep-wide
    // row with a row of three buttons below it.
    KeyframesButtons found, candidate;
    if (picture.width < kPanelLeft)
        return found;
    for (int y = 0; y < picture.height; ++y) {
        const std::vector<std::pair<int, int>> runs = runsIn(picture, y);
        // The keep button: its label of 21 characters, 7 pixels each, and its padding.
        if (runs.size() == 1 && runs[0].second - runs[0].first >= 135 &&
            runs[0].second - runs[0].first <= 175) {
            // A new button or slider (its label's rows below its top split the run): the centre
            // 8 rows below its top.
            const int centre = (runs[0].first + runs[0].second) / 2;
            if (candidate.keepY < 0 || y > candidate.keepY + 12 || centre != candidate.keepX) {
                candidate = KeyframesButtons();
                candidate.keepX = centre;
                candidate.keepY = y + 8;
            }
            continue;
        }
        const bool buttons = runs.size() == 3 && std::all_of(runs.begin(), runs.end(), [](auto r) {
                                 return r.second - r.first >= 20 && r.second - r.first < 120;
                             });
        if (buttons && candidate.keepY >= 0) {
            candidate.rowY = y + 8;
            for (const auto& run : runs)
                candidate.rowX.push_back((run.first + run.second) / 2);
            found = candidate;
            candidate = KeyframesButtons();
        }
    }
    return found;
}

Picture scrollPanelUntil(ProgramUnderTest& program,
                         const std::function<bool(const Picture&)>& found, int notches) {
    Picture picture = pictureUntil(program, found, 10);
    for (int notch = 0; notch < notches && !(!picture.empty() && found(picture)); ++notch) {
        program.click(kWheelDown, kPanelLeft + 150, 300);
        picture = pictureUntil(program, found, 2);
    }
    return picture;
}

KeyframesButtons scrollToKeyframes(ProgramUnderTest& program) {
    for (int notch = 0; notch < 10; ++notch)
        program.click(kWheelDown, kPanelLeft + 150, 300);
    return keyframesButtons(pictureUntil(
        program, [](const Picture& p) { return keyframesButtons(p).found(); }, 30));
}
