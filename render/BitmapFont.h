// The bitmap font: the glyph image, its texture and the drawing of text in window pixels.
#pragma once

#include <LinearMath/btVector3.h>

// The window's text: a 256 x 256 grey glyph image (16 x 16 cells of 16 x 16 pixels, cell (r, c)
// holding character 32 + 16r + c) drawn as one textured quad per character, in window pixels.

// The glyph image, RGB rows from the bottom of the image up (generated at build time).
constexpr int kFontImageSize = 256;
extern const unsigned char fontBitmap[kFontImageSize * kFontImageSize * 3];

// The font's state: the window size last given to resetFont and the texture, made once.
extern int fontWidth;
extern int fontHeight;
extern unsigned int fontTexture;
extern bool fontTextureCreated;

// Follows a window size change; prints "generating font at resolution W,H" when it differs.
void resetFont(int width, int height);

// Draws text with its baseline corner x pixels from the left and y pixels below the top edge.
// Codes 0-31 and 160-255 are skipped without advancing.
void drawStringStyled(int x, int y, const char* text, const btVector3& colour, bool blend,
                      int advance);

// White, blended, 10 pixels a character.
void drawString(int x, int y, const char* text);
