// The text overlay in the window's top-left corner: its pixel-space projection and its lines.
#pragma once

#include <string>
#include <vector>

// Lighting off and black: the state the overlay starts from.
void beginTextOverlay();

// One unit a pixel, the origin at the window's top-left corner and y growing downwards; pushes
// the projection matrix and leaves the modelview matrix mode current.
void beginOverlayProjection(int screenWidth, int screenHeight);

// Draws the lines with the bitmap font from (x, y), adding lineStep to y for every line: the
// pixels of drawString for each line in turn, all lines in one draw (drawStrings).
void drawOverlayLines(int& x, int& y, int lineStep, const std::vector<std::string>& lines);

// Pops the projection that beginOverlayProjection pushed; the modelview matrix mode is current.
void endOverlayProjection();

// Lighting off: the state the overlay leaves, whether it drew or not.
void endTextOverlay();
