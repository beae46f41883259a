// The overlays that the keys F7 to F10 switch: the key help on screen, the status line, the servo
// inspector and slow motion, with what they measure.
#pragma once

#include <LinearMath/btQuickprof.h>

#include <string>
#include <vector>

#include "app/DumpOutcome.h"
#include "hud/FrameMeter.h"
#include "hud/HudSnapshot.h"
#include "render/TextPanel.h"
#include "session/SlowMotion.h"

class Overlays {
public:
    // F7 pages the key help (after its last page it goes off), F8 switches the status line, F9
    // pages the servo inspector, F10 steps the slow motion; true when `key` is one of them.
    bool onKeyUp(int key);

    // Whether any text overlay is on (slow motion has none of its own).
    bool anyShown() const { return helpPage > 0 || statusShown || inspectorPage > 0; }

    // The overlays' own clock, in microseconds since the stage was made; with the fixed clock,
    // the frames' own time: the microseconds of every frame step so far, as the frame clock read
    // them (a replay's recorded ones).
    double nowMicros() {
        return fixedClock ? frameTimeMicros : double(wallClock.getTimeMicroseconds());
    }
    void useFixedClock() { fixedClock = true; }

    // Once a frame, before it is drawn: whether the world is paused, and whether '=' has dumped
    // since.
    void recordFrame(const DumpOutcome& lastDump, bool paused);
    // Once a frame step: `realMicros` of the frame clock fed `worldMicros` to the world, which
    // took `steps` substeps in `stepMicros` (the profiler's time of the step). A running frame goes
    // to the meter, but not the first after a pause (its time holds the pause); a paused one ('s')
    // is kept as the single step.
    void recordStep(bool paused, double realMicros, double worldMicros, int steps,
                    double stepMicros);

    // What the overlays measure themselves into `snapshot`: the slow motion's factor, the frame
    // meter's figures, the single step and when the last dump's outcome was first seen.
    void fillSnapshot(HudSnapshot& snapshot) const;

    // The panels that are on, made from `snapshot`, for a window of width x height: the key help
    // and then the inspector from the baseline `top` down (the stage passes the baseline that
    // keeps their bands clear of the profiler's last line), the status line at the bottom; what
    // finds no room is left out. A page beyond the last one this size holds shows as the last
    // one. With the inspector on and no room for it below the help's page, the help's page is
    // laid out one line shorter and its last line says so; a window too low for a page of help
    // shows one line saying that.
    std::vector<TextPanel> panels(const HudSnapshot& snapshot, int width, int height, int top);
    // The characters a line of a window `width` wide holds, 10 pixels from either edge.
    static int columnsFor(int width);

    int helpPage = 0;  // 0: off
    int helpPageCount = 1;
    bool statusShown = false;
    int inspectorPage = 0;  // 0: off
    int inspectorPageCount = 1;
    SlowMotion slowMotion;
    FrameMeter meter;
    // The last step of 's' while paused, until the world runs again.
    SingleStep singleStep;
    bool pausedSinceLastStep = false;
    // When the outcome of the last '=' was first seen, on nowMicros; -1 before any.
    double dumpShownSince = -1;
    int dumpsSeen = 0;
    // A line that the status line shows for 5 s from `noticeSince` (nowMicros; -1: none): what a
    // reload of the animation file found, a key whose animation the file lacks.
    std::string notice;
    double noticeSince = -1;
    void showNotice(const std::string& text) {
        notice = text;
        noticeSince = nowMicros();
    }

private:
    // The key help's page shown at this size, the page and the page count brought into its
    // range; the pages are laid out again only when the size changes (nothing else moves them).
    const std::vector<std::string>& helpPageFor(int columns, int rows);

    btClock wallClock;
    bool fixedClock = false;
    double frameTimeMicros = 0;
    std::vector<std::vector<std::string>> helpPages;
    int helpColumns = 0, helpRows = 0;
};
