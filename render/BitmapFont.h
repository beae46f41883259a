// The bitmap font: the glyph image, its texture and the drawing of text in window pixels.
#pragma once

#include <LinearMath/btVector3.h>

#include <string>
#include <vector>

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

// drawString's advance: pixels a character; and the side of its glyph quads, in pixels.
constexpr int kTextAdvance = 10;
constexpr int kGlyphSize = 15;

// White, blended, 10 pixels a character.
void drawString(int x, int y, const char* text);

// The part of character (32 + k)'s 15 x 15 glyph quad that can add light (the pixels to which
// the linear filter gives a share of an inked texel), with the quad's bottom-left corner at
// (left, bottom) and `up` +1 where y grows upwards, -1 where it grows downwards: its corners
// bottom-left, bottom-right, top-right, top-left (x, y each) and their texture coordinates (s, t),
// which are the whole quad's there. False, and nothing written, for a blank cell (the space, 127).
bool inkedGlyphQuad(int k, float left, float bottom, float up, float corners[8], float coords[8]);

// A text and where drawString would draw it.
struct PlacedString {
    int x = 0;
    int y = 0;
    std::string text;
};

// The texts as drawString draws them one after the other, pixel for pixel, in one draw call:
// every glyph's inked part (inkedGlyphQuad) where drawString puts its quad, with the texture
// coordinates of drawString's quad there. The rest of each quad, and a blank cell's whole quad,
// would add black, which changes no pixel. Leaves the state that drawString leaves; with no glyph
// to draw, changes none.
void drawStrings(const std::vector<PlacedString>& texts);
