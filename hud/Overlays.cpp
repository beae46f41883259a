/*
 * Keeps the state behind the keys F7 to F10 and lays out the text panels that are on. Key releases
 * change pages and switches, recordStep and recordFrame feed the clock and the meter, fillSnapshot
 * copies the measurements out, and panels turns a snapshot into positioned text. The page counts
 * that onKeyUp turns against are those of the last layout in panels, which also pulls a page
 * number back into range.
 */
#include "hud/Overlays.h"

#include <algorithm>

#include "app/InputCodes.h"
#include "hud/KeyHelpPages.h"
#include "hud/ServoInspector.h"
#include "hud/StatusLine.h"

namespace {

constexpr int kMargin = 10;    // pixels from the window's left and bottom edge
constexpr int kPanelGap = 20;  // baseline of a panel's last line to the next panel's first

// The key help's last line when it leaves the inspector no room, and its only line when the
// window is too low for a page of it.
constexpr const char* kNoRoomNote = "F9: no room below the help (F7 hides it)";
constexpr const char* kTooLowNote = "keys: the window is too low for the help";

// Page 0 is off, so with three pages the key goes 0, 1, 2, 3, 0. The >= also turns off a page that
// lies beyond the count.
int nextPage(int page, int count) {
    return page >= count ? 0 : page + 1;
}

// Lines from the baseline `top` down to the baseline `bottom`.
int rowsBetween(int top, int bottom) {
    // Both ends count, so equal baselines give one row. The test comes first because integer
    // division rounds toward zero and would count a bottom slightly above the top as a row.
    return bottom < top ? 0 : (bottom - top) / kPanelLineStep + 1;
}

}  // namespace

bool Overlays::onKeyUp(int key) {
    switch (key) {
        case input::kKeyF7:
            helpPage = nextPage(helpPage, helpPageCount);
            return true;
        case input::kKeyF8:
            statusShown = !statusShown;
            return true;
        case input::kKeyF9:
            inspectorPage = nextPage(inspectorPage, inspectorPageCount);
            return true;
        case input::kKeyF10:
            slowMotion.next();
            return true;
        default:
            return false;
    }
}

void Overlays::recordStep(bool paused, double realMicros, double worldMicros, int steps,
                          double stepMicros) {
    // Added before the pause is looked at, so the fixed clock advances in paused steps too.
    frameTimeMicros += realMicros;
    if (paused) {
        singleStep = {true, steps, stepMicros};
        pausedSinceLastStep = true;
        return;
    }
    singleStep.taken = false;
    // The first running step after a pause only clears the flag and the meter; measuring starts
    // again with the step after it.
    if (pausedSinceLastStep) {
        pausedSinceLastStep = false;
        meter.clear();
        return;
    }
    meter.recordFrame(realMicros, worldMicros);
}

void Overlays::recordFrame(const DumpOutcome& lastDump, bool paused) {
    const double now = nowMicros();
    // Once set, the flag holds over later frames until a running step consumes it in recordStep.
    pausedSinceLastStep = pausedSinceLastStep || paused;
    // The count, not the outcome, tells a new dump, so two equal outcomes in a row each start
    // their own display time.
    if (lastDump.count != dumpsSeen) {
        dumpsSeen = lastDump.count;
        dumpShownSince = now;
    }
}

void Overlays::fillSnapshot(HudSnapshot& snapshot) const {
    snapshot.slowMotion = slowMotion.label();
    snapshot.worldSpeed = meter.worldSpeed();
    snapshot.frameMilliseconds = meter.frameMilliseconds();
    snapshot.framesPerSecond = meter.framesPerSecond();
    snapshot.singleStep = singleStep;
    snapshot.dumpShownSince = dumpShownSince;
    snapshot.notice = notice;
    snapshot.noticeSince = noticeSince;
}

const std::vector<std::string>& Overlays::helpPageFor(int columns, int rows) {
    // The remembered size starts as 0 by 0 and panels asks for at least one column, so the first
    // call always lays out.
    if (columns != helpColumns || rows != helpRows) {
        helpPages = keyHelpPages(columns, rows);
        helpColumns = columns;
        helpRows = rows;
    }
    helpPageCount = int(helpPages.size());
    // Clamps from above only: the caller must have the help on (page 1 or more), or the index
    // below would wrap around.
    helpPage = std::min(helpPage, helpPageCount);
    return helpPages[size_t(helpPage - 1)];
}

int Overlays::columnsFor(int width) {
    return std::max(1, (width - 2 * kMargin) / kPanelAdvance);
}

std::vector<TextPanel> Overlays::panels(const HudSnapshot& snapshot, int width, int height,
                                        int top) {
    std::vector<TextPanel> shown;
    const int columns = columnsFor(width);
    int bottom = height - kMargin / 2;
    if (statusShown) {
        TextPanel status;
        status.lines = statusLines(snapshot, nowMicros());
        status.x = kMargin;
        // y is the first line's baseline, so n lines reach up n - 1 steps: two lines start one
        // step above the bottom.
        status.y = bottom - kPanelLineStep * (int(status.lines.size()) - 1);
        bottom = status.y - kPanelGap;
        shown.push_back(status);
    }

    int first = top;
    if (helpPage > 0) {
        const int rows = rowsBetween(first, bottom);
        TextPanel help{kMargin, first, {}};
        if (rows >= kKeyHelpMinRows) {
            help.lines = helpPageFor(columns, rows);
            // The inspector is on and the help leaves it no room: its last line says so.
            const int below = first + kPanelLineStep * int(help.lines.size()) - kPanelLineStep;
            // A help of exactly 6 rows is not shortened: keyHelpPages would take 5 rows as 6
            // again, and the note could then make 7 lines.
            if (inspectorPage > 0 && rows > kKeyHelpMinRows &&
                rowsBetween(below + kPanelGap, bottom) < kInspectorMinRows) {
                help.lines = helpPageFor(columns, rows - 1);
                help.lines.push_back(std::string(kNoRoomNote).substr(0, size_t(columns)));
            }
        } else if (rows >= 1) {
            // With page and count both 1, the next F7 turns the help off.
            helpPage = helpPageCount = 1;
            help.lines = {std::string(kTooLowNote).substr(0, size_t(columns))};
        }
        if (!help.lines.empty()) {
            first += kPanelLineStep * (int(help.lines.size()) - 1) + kPanelGap;
            shown.push_back(help);
        }
    }
    if (inspectorPage > 0) {
        const int rows = rowsBetween(first, bottom);
        // Without room the page and its count stay as they were, so the inspector returns on the
        // same page if the window grows.
        if (rows >= kInspectorMinRows) {
            const std::vector<std::vector<std::string>> pages =
                servoInspectorPages(snapshot, columns, rows);
            inspectorPageCount = int(pages.size());
            inspectorPage = std::min(inspectorPage, inspectorPageCount);
            shown.push_back(TextPanel{kMargin, first, pages[size_t(inspectorPage - 1)]});
        }
    }
    return shown;
}
