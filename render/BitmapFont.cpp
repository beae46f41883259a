/*
 * Draws text as one textured quad per printable character, placed in window pixels measured from
 * the top left. The glyph texture is made on first need, by resetFont or by a draw, and both need
 * a current GL context. resetFont must have supplied the window size before text is drawn, because
 * the projection is built from it. A draw puts the projection and modelview matrices back, but
 * leaves the rest of the GL state it touches at fixed values instead of restoring what it found.
 */
#include "render/BitmapFont.h"

#include <GL/gl.h>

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

}  // namespace

void resetFont(int width, int height) {
    if (width == fontWidth && height == fontHeight)
        return;
    fontWidth = width;
    fontHeight = height;
    if (!fontTextureCreated)
        createFontTexture();
    std::printf("generating font at resolution %d,%d\n", width, height);
}

void drawStringStyled(int x, int y, const char* text, const btVector3& colour, bool blend,
                      int advance) {
    if (!fontTextureCreated)
        createFontTexture();
    if (text == nullptr || text[0] == '\0')
        return;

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
    // Converts from top-down to GL's bottom-up: y = 20 in a window 600 high puts the quad's lower
    // edge at 580.
    glTranslatef(float(x), float(fontHeight - y), 0);

    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // The quad is 15 pixels wide, so at an advance of 10 neighbours overlap by 5; with blending
    // on, black texels add nothing to what is already there.
    static const GLfloat quad[12] = {0, 0, 0, 15, 0, 0, 15, 15, 0, 0, 15, 0};

    for (size_t i = 0; i < std::strlen(text); ++i) {
        // The cast keeps codes 128 to 159 positive where char is signed; they would otherwise fail
        // the range test.
        const int code = static_cast<unsigned char>(text[i]);
        if (code < 32 || code > 159)
            continue;
        const int k = code - 32;
        // 'A' is code 65, so k = 33: column 1 and row 2, with u from 0.0625 to 0.125 and v from
        // 0.8125 up to 0.875.
        const float u0 = float(k % 16) * kCell;
        const float vTop = 1.f - float(k / 16) * kCell;
        const GLfloat coords[8] = {u0,         vTop - kCell, u0 + kCell, vTop - kCell,
                                   u0 + kCell, vTop,         u0,         vTop};
        glTexCoordPointer(2, GL_FLOAT, 0, coords);
        glVertexPointer(3, GL_FLOAT, 0, quad);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        glTranslatef(float(advance), 0, 0);
    }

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

void drawString(int x, int y, const char* text) {
    drawStringStyled(x, y, text, btVector3(1, 1, 1), true, 10);
}
