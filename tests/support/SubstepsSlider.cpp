/*
 * Finds the substeps slider's grab by scanning each row for an unbroken run of its colour, 30 to
 * 89 pixels wide, and returns the first such run.
 */
#include "tests/support/SubstepsSlider.h"

namespace {

bool grabColour(const Picture::Colour& c) {
    return c.b > 190 && c.g > 100 && c.g < 160 && c.r < 90;
}

}  // namespace

SubstepsGrab substepsGrab(const Picture& picture, int panelLeft) {
    for (int y = 0; y < picture.height; ++y) {
        int start = -1;
        // x goes one past the last column, where `inside` is false, so that a run reaching the
        // picture's edge is closed and measured too.
        for (int x = panelLeft; x <= picture.width; ++x) {
            const bool inside = x < picture.width && grabColour(picture.at(x, y));
            if (inside && start < 0)
                start = x;
            if (!inside && start >= 0) {
                if (x - start >= 30 && x - start < 90)
                    return {start, x, y + 3};
                start = -1;
            }
        }
    }
    return {};
}
