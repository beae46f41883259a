/*
 * Sets up the fixed lighting and depth state, follows window size changes, and draws a frame by
 * one of two routes chosen by the scene's shadow flag. A current GL context is needed throughout,
 * also by resizeFrame, since resetFont may create the font texture.
 */
#include "render/FrameRenderer.h"

#include <GL/gl.h>
#include <btBulletDynamicsCommon.h>

#include "render/BitmapFont.h"
#include "render/StencilShadows.h"

namespace {

struct Light {
    GLenum name;
    GLfloat ambient[4], diffuse[4], specular[4], position[4];
};

// Two opposite directional lights (a position w of 0 makes a light directional).
const Light kLights[] = {
    {GL_LIGHT0, {0.2f, 0.2f, 0.2f, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 10, 1, 0}},
    {GL_LIGHT1, {0.2f, 0.2f, 0.2f, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {-1, -10, -1, 0}},
};

}  // namespace

void initGraphicsState() {
    for (const Light& light : kLights) {
        glLightfv(light.name, GL_AMBIENT, light.ambient);
        glLightfv(light.name, GL_DIFFUSE, light.diffuse);
        glLightfv(light.name, GL_SPECULAR, light.specular);
        // GL transforms a light's position by the modelview matrix current at this call, so the
        // matrix in force here fixes the lights' directions.
        glLightfv(light.name, GL_POSITION, light.position);
    }
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glClearColor(0.7f, 0.7f, 0.7f, 0.f);
}

void resizeFrame(int width, int height) {
    resetFont(width, height);
    glViewport(0, 0, width, height);
}

void drawScene(const FrameScene& scene) {
    if (scene.shadowsEnabled) {
        drawSceneWithShadows(scene);
    } else {
        glDisable(GL_CULL_FACE);
        drawScenePass(scene, kLitPass);
    }
}
