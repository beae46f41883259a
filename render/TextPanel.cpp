#include "render/TextPanel.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "render/BitmapFont.h"

std::string panelLine(const std::string& line, int columns) {
    std::string text;
    for (char c : line) {
        const int code = static_cast<unsigned char>(c);
        if (code < 32 || code > 159)
            continue;
        if (int(text.size()) >= columns)
            break;
        text += c;
    }
    return text;
}

PanelBounds panelBounds(const TextPanel& panel, int columns) {
    size_t longest = 0;
    for (const std::string& line : panel.lines)
        longest = std::max(longest, panelLine(line, columns).size());
    const int lines = int(panel.lines.size());
    return {panel.x - 3, panel.y - kGlyphSize, panel.x + kPanelAdvance * int(longest) + 3,
            panel.y + kPanelLineStep * (lines - 1) + 2};
}

namespace {

// Pixel space for the panels, y growing downwards from the window's top edge, with the state
// both passes draw in; puts every state, matrix and client array back as it was.
class PanelPass {
public:
    PanelPass(int screenWidth, int screenHeight) {
        glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT |
                     GL_DEPTH_BUFFER_BIT);
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glMatrixMode(GL_TEXTURE);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        // One unit a pixel; z = 1 lies at the near end of the depth range.
        glOrtho(0, screenWidth, screenHeight, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();

        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glDisable(GL_TEXTURE_GEN_R);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
    }
    ~PanelPass() {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_TEXTURE);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glPopClientAttrib();
        glPopAttrib();
    }
    PanelPass(const PanelPass&) = delete;
    PanelPass& operator=(const PanelPass&) = delete;
};

}  // namespace

void drawPanelBands(const std::vector<TextPanel>& panels, int columns, int screenWidth,
                    int screenHeight) {
    if (panels.empty())
        return;
    const PanelPass pass(screenWidth, screenHeight);
    // One band a line, as long as the line, joined to the next line's band without a gap.
    std::vector<GLfloat> bands;
    for (const TextPanel& panel : panels) {
        const PanelBounds outer = panelBounds(panel, columns);
        for (size_t l = 0; l < panel.lines.size(); ++l) {
            const int length = int(panelLine(panel.lines[l], columns).size());
            if (length == 0)
                continue;
            const int base = panel.y + kPanelLineStep * int(l);
            const GLfloat left = GLfloat(outer.left);
            const GLfloat right = GLfloat(panel.x + kPanelAdvance * length + 3);
            const GLfloat top = GLfloat(l == 0 ? outer.top : base - kPanelLineStep + 1);
            const GLfloat bottom = GLfloat(l + 1 == panel.lines.size() ? outer.bottom : base + 1);
            const GLfloat quad[12] = {left,  top,    1, right, top,    1,
                                      right, bottom, 1, left,  bottom, 1};
            bands.insert(bands.end(), quad, quad + 12);
        }
    }
    // Written into the depth buffer in front of everything, which the scene then fails to pass.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glColor3f(0, 0, 0);
    glVertexPointer(3, GL_FLOAT, 0, bands.data());
    glDrawArrays(GL_QUADS, 0, GLsizei(bands.size() / 3));
}

void drawPanelText(const std::vector<TextPanel>& panels, int columns, int screenWidth,
                   int screenHeight) {
    if (panels.empty() || !fontTextureCreated)
        return;
    const PanelPass pass(screenWidth, screenHeight);
    // Every glyph of every line in one draw: the cost of a draw on a software renderer is that
    // of many glyphs.
    std::vector<GLfloat> vertices, coords;
    for (const TextPanel& panel : panels) {
        for (size_t l = 0; l < panel.lines.size(); ++l) {
            const std::string text = panelLine(panel.lines[l], columns);
            const float base = float(panel.y + kPanelLineStep * int(l));
            for (size_t i = 0; i < text.size(); ++i) {
                // A blank cell (a space) adds nothing: it only advances.
                GLfloat quad[8], cell[8];
                if (!inkedGlyphQuad(static_cast<unsigned char>(text[i]) - 32,
                                    float(panel.x + kPanelAdvance * int(i)), base, -1, quad, cell))
                    continue;
                vertices.insert(vertices.end(), quad, quad + 8);
                coords.insert(coords.end(), cell, cell + 8);
            }
        }
    }
    if (vertices.empty())
        return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4f(1, 1, 1, 1);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices.data());
    glTexCoordPointer(2, GL_FLOAT, 0, coords.data());
    glDrawArrays(GL_QUADS, 0, GLsizei(vertices.size() / 2));
}
