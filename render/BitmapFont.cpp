#include "render/BitmapFont.h"

#include <GL/gl.h>

#include <algorithm>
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
    glTexImage2D(GL_TEXTURE_2D, 0, 3, kFontImageSize, kFontImageSize, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 fontBitmap);
}

constexpr float kCell = 1.f / 16.f;

}  // namespace

bool isBlankCell(int k) {
    static const std::vector<bool> blank = [] {
        constexpr int kCellTexels = kFontImageSize / 16;
        std::vector<bool> cells(256, true);
        for (int row = 0; row < kFontImageSize; ++row) {
            for (int column = 0; column < kFontImageSize; ++column) {
                if (fontBitmap[3 * (row * kFontImageSize + column)] == 0)
                    continue;
                // Image rows run from the bottom up; cell row 0 is at the top.
                const int cellRow = 15 - row / kCellTexels;
                cells[size_t(16 * cellRow + column / kCellTexels)] = false;
            }
        }
        return cells;
    }();
    return blank[size_t(k)];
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

// The glyph quad's corners in drawing order: bottom-left, bottom-right, top-right, top-left.
constexpr GLfloat kGlyphQuad[8] = {0, 0, 15, 0, 15, 15, 0, 15};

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
    // Each glyph as the two triangles that drawString's fan makes of its quad, in the same order;
    // the vertices where drawString's translation puts them.
    static constexpr int kFan[6] = {0, 1, 2, 0, 2, 3};
    std::vector<GLfloat> vertices, coords;
    for (const PlacedString& placed : texts) {
        int left = placed.x;
        for (const char c : placed.text) {
            const int code = static_cast<unsigned char>(c);
            if (code < 32 || code > 159)
                continue;
            const int k = code - 32;
            // A blank cell adds black to the frame, which changes no pixel: it only advances.
            if (!isBlankCell(k)) {
                GLfloat cell[8];
                cellCoords(k, cell);
                for (const int corner : kFan) {
                    vertices.push_back(float(left) + kGlyphQuad[2 * corner]);
                    vertices.push_back(float(fontHeight - placed.y) + kGlyphQuad[2 * corner + 1]);
                    coords.push_back(cell[2 * corner]);
                    coords.push_back(cell[2 * corner + 1]);
                }
            }
            left += kTextAdvance;
        }
    }
    if (vertices.empty())
        return;
    beginText(btVector3(1, 1, 1), true);
    glVertexPointer(2, GL_FLOAT, 0, vertices.data());
    glTexCoordPointer(2, GL_FLOAT, 0, coords.data());
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size() / 2));
    endText();
}

void drawString(int x, int y, const char* text) {
    drawStringStyled(x, y, text, btVector3(1, 1, 1), true, kTextAdvance);
}
