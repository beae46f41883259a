#include "render/ProfileOverlay.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "render/BitmapFont.h"

void beginTextOverlay() {
    glDisable(GL_LIGHTING);
    glColor3f(0, 0, 0);
}

void beginOverlayProjection(int screenWidth, int screenHeight) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0, screenWidth, 0, screenHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // With the translation, y becomes screenHeight - y: at height 600, y = 0 lands on 600, the top
    // edge.
    glScalef(1, -1, 1);
    glTranslatef(0, float(-screenHeight), 0);
}

void drawOverlayLines(int& x, int& y, int lineStep, const std::vector<std::string>& lines) {
    // All lines in one draw: on a software renderer a draw call costs as much as many glyphs, and
    // the lines are hundreds of glyphs.
    std::vector<PlacedString> texts;
    texts.reserve(lines.size());
    for (const std::string& line : lines) {
        texts.push_back({x, y, line});
        y += lineStep;
    }
    drawStrings(texts);
}

void endOverlayProjection() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void endTextOverlay() {
    glDisable(GL_LIGHTING);
}
