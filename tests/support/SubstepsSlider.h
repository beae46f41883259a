// The workbench's substeps slider as a picture of the window shows it.
#pragma once

#include "tests/support/Picture.h"

// The slider's grab: the run of a slider grab's colour on a row right of `panelLeft` as wide as
// one of the four values of a slider's frame (the other sliders' grabs are ten pixels wide).
struct SubstepsGrab {
    int left = -1, right = -1;  // right exclusive; -1 when the picture shows none
    int y = -1;                 // a row through its middle
    // The middle of the grab where it stands for `substeps`, when it stands for `from` now.
    int xFor(int substeps, int from = 1) const {
        return left + (substeps - from) * (right - left) + (right - left) / 2;
    }
};
SubstepsGrab substepsGrab(const Picture& picture, int panelLeft);
