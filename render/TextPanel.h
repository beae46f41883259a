// Blocks of overlay text over a dark band: the bands in one batch before the scene, the lines'
// glyphs in another after it.
#pragma once

#include <string>
#include <vector>

// Lines of text from (x, y): y is the first line's baseline in pixels below the window's top
// edge, and every further line lies kPanelLineStep lower.
struct TextPanel {
    int x = 0;
    int y = 0;
    std::vector<std::string> lines;
};

constexpr int kPanelLineStep = 16;
constexpr int kPanelAdvance = 10;  // pixels a character, as drawString

// The characters of a line that fit `columns` (printable ones only: codes 32 to 159).
std::string panelLine(const std::string& line, int columns);

// The bounds of a panel's band, in pixels from the window's top-left corner (right and bottom
// exclusive): from 3 pixels left of x to 3 pixels right of its longest line (cut to `columns`),
// from the top of its first line's glyph cells to 2 pixels below its last baseline. Each line's
// band ends 3 pixels right of that line, and the lines' bands meet.
struct PanelBounds {
    int left, top, right, bottom;
};
PanelBounds panelBounds(const TextPanel& panel, int columns);

// The two passes of a frame's panels, each in one batch, leaving every GL state, matrix and
// client array as they found them; lines are cut to `columns` characters.
// Before the scene: the panels' bands, black, in front of everything in the depth buffer, so the
// scene is not drawn under them (its fragments there fail the depth test early).
void drawPanelBands(const std::vector<TextPanel>& panels, int columns, int screenWidth,
                    int screenHeight);
// After it: the lines in white with the bitmap font's glyphs, added to the band; spaces (blank
// cells) only advance.
void drawPanelText(const std::vector<TextPanel>& panels, int columns, int screenWidth,
                   int screenHeight);
