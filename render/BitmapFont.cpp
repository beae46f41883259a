#include "render/BitmapFont.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "render/GL_ShapeDrawer.h"

int fontWidth = -1;
int fontHeight = -1;
unsigned int fontTexture = ~0u;
bool fontTextureCreated = false;

namespace {

void createFontTexture() {
    fontTextureCreated = true;
    glGenTextures(1, &fontTexture);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // A row is 256 * 3 = 768 bytes, a multiple of four, so GL's default unpack alignment reads the
    // image without padding.
    glTexImage2D(GL_TEXTURE_2D, 0, 3, kFontImageSize, kFontImageSize, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 fontBitmap);
}

constexpr float kCell = 1.f / 16.f;
constexpr int kCellTexels = kFontImageSize / 16;

// The part of glyph k's quad that can add light, in pixels from the quad's top-left corner: the
// pixels whose centres the linear filter gives a share of an inked texel of the cell (15 pixels
// span the cell's 16 texels; at the quad's edge pixels the filter samples the cell's outer two
// texels, never a neighbouring cell's). The glyphs are added to the picture, and a black texel
// adds nothing, so the rest of the quad is left out. Empty for a blank cell.
struct InkBox {
    float left = 0, top = 0, right = 0, bottom = 0;
};

InkBox inkBoxOf(int k) {
    const int column = k % 16, row = k / 16;
    int x0 = kCellTexels, x1 = -1, y0 = kCellTexels, y1 = -1;  // y from the cell's top
    for (int y = 0; y < kCellTexels; ++y) {
        // The image's rows run from its bottom up; the cell's top row is the highest.
        const int imageRow = kFontImageSize - 1 - (row * kCellTexels + y);
        for (int x = 0; x < kCellTexels; ++x) {
            const unsigned char* texel =
                &fontBitmap[3 * (imageRow * kFontImageSize + column * kCellTexels + x)];
            if (texel[0] == 0 && texel[1] == 0 && texel[2] == 0)
                continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0)
        return {};
    const float scale = float(kGlyphSize) / float(kCellTexels);
    const auto clamp = [](float v) { return std::min(std::max(v, 0.f), float(kGlyphSize)); };
    // Pixel p's centre samples the texels either side of (p + 1/2) * 16/15 - 1/2: texel x0 from
    // pixel floor(x0 * 15/16) on, texel x1 up to the pixel before ceil((x1 + 1) * 15/16).
    return {clamp(std::floor(float(x0) * scale)), clamp(std::floor(float(y0) * scale)),
            clamp(std::ceil(float(x1 + 1) * scale)), clamp(std::ceil(float(y1 + 1) * scale))};
}

const InkBox& inkBox(int k) {
    static const std::vector<InkBox> boxes = [] {
        std::vector<InkBox> all;
        for (int code = 0; code < 256 - 32; ++code)
            all.push_back(inkBoxOf(code));
        return all;
    }();
    return boxes[size_t(k)];
}

}  // namespace

bool inkedGlyphQuad(int k, float left, float bottom, float up, float corners[8], float coords[8]) {
    const InkBox& ink = inkBox(k);
    if (ink.right <= ink.left)
        return false;
    // Texture coordinates as the whole cell's quad gives them there.
    const float u0 = float(k % 16) * kCell;
    const float vTop = 1.f - float(k / 16) * kCell;
    const float toU = kCell / kGlyphSize;
    const float x0 = left + ink.left, x1 = left + ink.right;
    const float yLow = bottom + up * (kGlyphSize - ink.bottom);
    const float yHigh = bottom + up * (kGlyphSize - ink.top);
    const float s0 = u0 + ink.left * toU, s1 = u0 + ink.right * toU;
    const float tLow = vTop - ink.bottom * toU, tHigh = vTop - ink.top * toU;
    const float xy[8] = {x0, yLow, x1, yLow, x1, yHigh, x0, yHigh};
    const float st[8] = {s0, tLow, s1, tLow, s1, tHigh, s0, tHigh};
    std::copy(xy, xy + 8, corners);
    std::copy(st, st + 8, coords);
    return true;
}

void resetFont(int width, int height) {
    if (width == fontWidth && height == fontHeight)
        return;
    fontWidth = width;
    fontHeight = height;
    if (!fontTextureCreated)
        createFontTexture();
    std::printf("generating font at resolution %d,%d\n", width, height);
}

namespace {

// The state and the projection that text is drawn in (what drawStringStyled sets before its
// glyphs): the glyph texture, blending as asked, no depth test, one unit a pixel from the
// window's bottom-left corner with the font's size; the modelview matrix pushed and current.
void beginText(const btVector3& colour, bool blend) {
    glColor4f(colour.x(), colour.y(), colour.z(), 1);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDepthFunc(GL_LEQUAL);
    if (blend) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    glEnable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glDisable(GL_DEPTH_TEST);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, fontWidth, 0, fontHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

// Puts back what beginText changed, as the documented state after text.
void endText() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();

    glEnable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);

    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glScalef(kCheckerTextureScale, kCheckerTextureScale, kCheckerTextureScale);
    glMatrixMode(GL_MODELVIEW);

    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

// The texture coordinates of character k's cell (k = code - 32) at the quad's corners.
void cellCoords(int k, GLfloat coords[8]) {
    const float u0 = float(k % 16) * kCell;
    const float vTop = 1.f - float(k / 16) * kCell;
    const GLfloat corners[8] = {u0,         vTop - kCell, u0 + kCell, vTop - kCell,
                                u0 + kCell, vTop,         u0,         vTop};
    std::copy(corners, corners + 8, coords);
}

}  // namespace

void drawStringStyled(int x, int y, const char* text, const btVector3& colour, bool blend,
                      int advance) {
    if (!fontTextureCreated)
        createFontTexture();
    if (text == nullptr || text[0] == '\0')
        return;

    beginText(colour, blend);
    glTranslatef(float(x), float(fontHeight - y), 0);
    static const GLfloat quad[12] = {0, 0, 0, 15, 0, 0, 15, 15, 0, 0, 15, 0};
    for (size_t i = 0; i < std::strlen(text); ++i) {
        const int code = static_cast<unsigned char>(text[i]);
        if (code < 32 || code > 159)
            continue;
        GLfloat coords[8];
        cellCoords(code - 32, coords);
        glTexCoordPointer(2, GL_FLOAT, 0, coords);
        glVertexPointer(3, GL_FLOAT, 0, quad);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        glTranslatef(float(advance), 0, 0);
    }
    endText();
}

void drawStrings(const std::vector<PlacedString>& texts) {
    if (!fontTextureCreated)
        createFontTexture();
    // Each glyph's inked part as its four corners and two triangles in the order of drawString's
    // fan, corner by corner where drawString's quad has the same texture coordinates: the
    // triangles share their corners, which the renderer then transforms once. Kept from call to
    // call, so that a frame's text allocates nothing.
    static constexpr GLuint kFan[6] = {0, 1, 2, 0, 2, 3};
    static std::vector<GLfloat> vertices, coords;
    static std::vector<GLuint> triangles;
    vertices.clear();
    coords.clear();
    triangles.clear();
    for (const PlacedString& placed : texts) {
        int left = placed.x;
        for (const char c : placed.text) {
            const int code = static_cast<unsigned char>(c);
            if (code < 32 || code > 159)
                continue;
            GLfloat corners[8], cell[8];
            // A blank cell adds nothing: it only advances.
            if (inkedGlyphQuad(code - 32, float(left), float(fontHeight - placed.y), 1, corners,
                               cell)) {
                const GLuint first = GLuint(vertices.size() / 2);
                vertices.insert(vertices.end(), corners, corners + 8);
                coords.insert(coords.end(), cell, cell + 8);
                for (const GLuint corner : kFan)
                    triangles.push_back(first + corner);
            }
            left += kTextAdvance;
        }
    }
    if (triangles.empty())
        return;
    beginText(btVector3(1, 1, 1), true);
    // White text of alpha 1 adds the texel itself: the texel replacing the white colour and added
    // at a factor of one give drawString's modulated, alpha-weighted sum exactly, in fewer steps
    // of the renderer's per-pixel work.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBlendFunc(GL_ONE, GL_ONE);
    glVertexPointer(2, GL_FLOAT, 0, vertices.data());
    glTexCoordPointer(2, GL_FLOAT, 0, coords.data());
    glDrawElements(GL_TRIANGLES, GLsizei(triangles.size()), GL_UNSIGNED_INT, triangles.data());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    endText();
}

void drawString(int x, int y, const char* text) {
    drawStringStyled(x, y, text, btVector3(1, 1, 1), true, kTextAdvance);
}
