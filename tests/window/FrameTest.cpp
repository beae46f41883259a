/*
 * Draws whole frames, or single scene passes, and judges them by their pixels, their feedback
 * primitives and the GL state they leave behind. Most tests use a fixture that owns a complete
 * scene and clears the debug drawer's mode. The pixel tests usually take two pictures that differ
 * in one setting, such as text or shadows, and compare them point by point. To find where a world
 * point shows, they project it with the matrices the last frame left current, so the projection
 * has to follow a frame of the same view.
 */
#include <GL/glu.h>
#include <gtest/gtest.h>

#include "ragdoll/RagDoll.h"
#include "render/FrameRenderer.h"
#include "render/GLDebugDrawer.h"
#include "render/GL_ShapeDrawer.h"
#include "tests/window/GlWindow.h"

namespace {

// The clear colour (0.7, 0.7, 0.7) as 8-bit pixels.
bool isClearColour(const Picture::Colour& c) {
    // 0.7 * 255 is 178.5, which may be stored as 178 or 179, so red gets a tolerance of one. Green
    // and blue must equal red exactly.
    return std::abs(c.r - 179) <= 1 && c.g == c.r && c.b == c.r;
}

// Rows count from the top of the picture; top is included and bottom is not.
int countNotClear(const Picture& frame, int top, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < frame.width; ++x)
            count += !isClearColour(frame.at(x, y));
    }
    return count;
}

// Where a world point shows in the last frame (the frame leaves the camera's matrices current).
struct Pixel {
    int x, y;
};
// GL window coordinates put y = 0 at the bottom and pictures put row 0 at the top, so a window y
// of 0.5 becomes the last row, kHeight - 1.
Pixel project(const btVector3& p) {
    const btVector3 window = gl_window::projected(p);
    return {int(window.x()), gl_window::kHeight - 1 - int(window.y())};
}

class Frame : public ::testing::Test {
protected:
    // The drawer is shared by the scenes, so a mode left by an earlier test would add debug lines
    // to these pictures. This runs after the scene member has been constructed.
    void SetUp() override { sceneDebugDrawer.setDebugMode(0); }
    SceneInWindow scene;
};

TEST_F(Frame, TheClearColourFillsTheSkyAndTheOverlayIsTheOnlyTextOnIt) {
    scene.stage.debugKeys().turnOn(btIDebugDraw::DBG_NoHelpText);
    // Away from the stairs, the bench and the figures: ground up to the horizon, then sky.
    scene.stage.camera().setCameraTarget(btVector3(0, 0, -100));
    scene.stage.camera().setAzimuth(180);
    const Picture quiet = scene.frame();
    EXPECT_EQ(countNotClear(quiet, 0, 60), 0) << "the sky above the scene";
    // The lower half holds 640 * 240 pixels; asking for 640 * 200 leaves some slack around the
    // horizon.
    EXPECT_GT(countNotClear(quiet, 240, 480), 640 * 200) << "the ground below it";

    scene.stage.debugKeys().turnOff(btIDebugDraw::DBG_NoHelpText);
    const Picture withText = scene.frame();
    // The text: bright pixels in the top-left corner, from x = 10 and above y = 20 + 6 * 20.
    int text = 0, elsewhere = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            // The view is the same in both pictures, so a change in brightness marks the text.
            const bool differs = withText.at(x, y).brightness() != quiet.at(x, y).brightness();
            if (!differs)
                continue;
            // The accepted area reaches down to row 179, eight line steps below the first
            // baseline.
            if (x >= 10 && y < 20 + 20 * 8) {
                ++text;
                EXPECT_GT(withText.at(x, y).brightness(), quiet.at(x, y).brightness());
            } else {
                ++elsewhere;
            }
        }
    }
    EXPECT_GT(text, 500);
    EXPECT_EQ(elsewhere, 0) << "the scene stays as it was";
}

TEST_F(Frame, WireframeModeDrawsNoSolidAndNoShadow) {
    // This sets the mode held by the key handler, not the one in the debug drawer, which stays at
    // zero from the set-up. So no wireframe lines replace the missing solids and the picture
    // without text is empty.
    scene.stage.debugKeys().setDebugMode(btIDebugDraw::DBG_DrawWireframe |
                                         btIDebugDraw::DBG_NoHelpText);
    EXPECT_EQ(countNotClear(scene.frame(), 0, 480), 0);
    scene.stage.debugKeys().setDebugMode(btIDebugDraw::DBG_DrawWireframe);
    const Picture frame = scene.frame();
    EXPECT_GT(countNotClear(frame, 0, 140), 0) << "the overlay is still drawn";
    EXPECT_EQ(countNotClear(frame, 160, 480), 0);
}

TEST_F(Frame, WithoutAWorldNothingIsDrawnNotEvenTheOverlay) {
    gl_window::open();
    // This second stage gets graphics and a size but no setupPhysics call, so it has no world to
    // draw.
    FixedCameraStage empty;
    empty.initGraphics();
    empty.onReshape(gl_window::kWidth, gl_window::kHeight);
    empty.onDisplay();
    glFinish();
    gl_window::expectNoGlError("a frame without a world");
    EXPECT_EQ(countNotClear(gl_window::backBuffer(), 0, 480), 0);
}

// The program draws its first frame before the window's first reshape has told it the size, and
// draws on at a zero height as well.
TEST(FirstFrame, AFrameBeforeAnyReshapeAndAtAZeroSizeRaisesNoGlError) {
    gl_window::open();
    // GL keeps an error until it is asked for, so errors from earlier tests must be ruled out
    // before this one can blame its own frames.
    gl_window::expectNoGlError("what ran before");
    FixedCameraStage stage;
    stage.setupPhysics();
    stage.initGraphics();
    // The test depends on the size still being unknown, so it stops here if something has already
    // set it.
    ASSERT_EQ(stage.camera().getScreenWidth(), 0);
    ASSERT_EQ(stage.camera().getScreenHeight(), 0);
    stage.runIdleFrame();
    glFinish();
    gl_window::expectNoGlError("the first frame");
    stage.onReshape(640, 0);
    stage.runIdleFrame();
    glFinish();
    gl_window::expectNoGlError("a frame at a zero height");
    // Gives the shared window its normal size back for the tests that follow.
    stage.onReshape(gl_window::kWidth, gl_window::kHeight);
}

TEST_F(Frame, ABoxCastsAShadowOnTheGroundUntilGTurnsShadowsOff) {
    ASSERT_TRUE(scene.stage.shadowsEnabled) << "the scene set-up turns shadows on";
    // No text and no debug lines, which 'g' would switch on.
    scene.stage.debugKeys().setDebugMode(btIDebugDraw::DBG_NoHelpText);
    scene.lookDownAt(0, 0, 30);
    scene.addBox(btVector3(1, 1, 1), btVector3(0, 3, 0));
    // The lights are placed under the previous frame's view: one frame to settle them.
    scene.frame();
    const Picture shadowed = scene.frame();
    // The sun shines along (1, -2, 1): the box's shadow falls 1 to 2 units towards +x, +z.
    const Pixel inShadow = project(btVector3(2.5f, 0, 2.5f));
    const Pixel inSun = project(btVector3(-3, 0, -3));

    scene.stage.shadowsEnabled = false;
    const Picture plain = scene.frame();
    const int lit = plain.at(inShadow.x, inShadow.y).brightness();
    EXPECT_GT(lit, 300);
    // The shaded point must lose more than half its brightness, while the point on the sunny side
    // has to match exactly, so shadows may not alter the rest of the ground.
    EXPECT_LT(shadowed.at(inShadow.x, inShadow.y).brightness(), lit / 2);
    EXPECT_EQ(shadowed.at(inSun.x, inSun.y).brightness(), plain.at(inSun.x, inSun.y).brightness());

    // Count the shadowed ground pixels, then let 'g' switch shadows back on and off.
    auto darker = [](const Picture& a, const Picture& b) {
        int n = 0;
        for (size_t i = 0; i < a.rgb.size(); i += 3) {
            const int sa = a.rgb[i] + a.rgb[i + 1] + a.rgb[i + 2];
            const int sb = b.rgb[i] + b.rgb[i + 1] + b.rgb[i + 2];
            // A pixel counts when it has strictly less than half the light: 100 against 201
            // counts, 100 against 200 does not, and black against black does not either.
            n += sa * 2 < sb;
        }
        return n;
    };
    EXPECT_GT(darker(shadowed, plain), 200);
    // An ASCII key also copies the debug mode into the drawer. The mode holds just the no-text
    // flag at this point, so no debug lines join the picture.
    scene.stage.onKey('g', 0, 0);
    ASSERT_TRUE(scene.stage.shadowsEnabled);
    EXPECT_GT(darker(scene.frame(), plain), 200);
    scene.stage.onKey('g', 0, 0);
    EXPECT_FALSE(scene.stage.shadowsEnabled);
    EXPECT_EQ(darker(scene.frame(), plain), 0);
}

// Counts the pixels that the shadows make at least twice as dark.
int shadowedPixels(const Picture& shadowed, const Picture& plain) {
    int n = 0;
    // Both pictures must have the same size, because the index runs over the first and is used for
    // both.
    for (size_t i = 0; i < shadowed.rgb.size(); i += 3) {
        const int a = shadowed.rgb[i] + shadowed.rgb[i + 1] + shadowed.rgb[i + 2];
        const int b = plain.rgb[i] + plain.rgb[i + 1] + plain.rgb[i + 2];
        n += a * 2 < b;
    }
    return n;
}

TEST_F(Frame, TheStandingFigureCastsAShadowBesideItsFeet) {
    ASSERT_GT(scene.stage.ragdolls.size(), 0) << "the set-up spawns the first figure";
    // Lets the figure settle into its stance before its pelvis is measured; the camera and both
    // test points are derived from that position.
    for (int i = 0; i < 90; ++i)
        scene.stage.advanceWorld(RagdollStage::kMaxFrameMicros);
    scene.stage.debugKeys().setDebugMode(btIDebugDraw::DBG_NoHelpText);
    const btVector3 pelvis =
        scene.stage.ragdolls[0]->bodies[Pelvis]->getWorldTransform().getOrigin();
    scene.lookDownAt(pelvis.x(), pelvis.z(), 25);
    scene.frame();
    const Picture shadowed = scene.frame();
    // The pelvis stands about 5 above the ground: its shadow falls about 2.5 towards +x, +z.
    const Pixel besideFeet = project(btVector3(pelvis.x() + 2.4f, 0, pelvis.z() + 2.4f));
    const Pixel awayFromIt = project(btVector3(pelvis.x() - 4, 0, pelvis.z() - 4));
    scene.stage.shadowsEnabled = false;
    const Picture plain = scene.frame();
    EXPECT_GT(shadowedPixels(shadowed, plain), 150);
    int darkNearFeet = 0;
    // The exact pose is not known, so a square of 13 x 13 pixels around the expected point is
    // searched, and more than 5 of its 169 pixels must be dark.
    for (int dy = -6; dy <= 6; ++dy) {
        for (int dx = -6; dx <= 6; ++dx) {
            const int x = besideFeet.x + dx, y = besideFeet.y + dy;
            darkNearFeet += shadowed.at(x, y).brightness() * 2 < plain.at(x, y).brightness();
        }
    }
    EXPECT_GT(darkNearFeet, 5);
    EXPECT_EQ(shadowed.at(awayFromIt.x, awayFromIt.y).brightness(),
              plain.at(awayFromIt.x, awayFromIt.y).brightness());
}

// The shadowed pass draws unlit in the object's colour times 0.3, so it shows the colour table.
TEST_F(Frame, ObjectsAreColouredByIndexParityAndActivationState) {
    // Without textures the pixels show the plain object colour.
    scene.stage.shapeDrawer->setTextureEnabled(false);
    btRigidBody* boxes[2];
    boxes[0] = scene.addBox(btVector3(1, 1, 1), btVector3(50, 1, 50), 1);
    boxes[1] = scene.addBox(btVector3(1, 1, 1), btVector3(60, 1, 50), 1);
    // The two boxes were added last, so they hold neighbouring indices and one of them is even.
    const int firstIndex = scene.world()->getNumCollisionObjects() - 2;
    struct Case {
        const char* what;
        bool even;
        int state;
        btVector3 colour;
    };
    const Case cases[] = {
        {"even, active", true, ACTIVE_TAG, {1.5f, 1, 0.5f}},
        {"even, sleeping", true, ISLAND_SLEEPING, {1, 1.5f, 0.5f}},
        {"even, never sleeping", true, DISABLE_DEACTIVATION, {1, 1, 0.5f}},
        {"odd, active", false, ACTIVE_TAG, {1, 0, 1}},
        {"odd, sleeping", false, ISLAND_SLEEPING, {0, 1, 1}},
        {"odd, never sleeping", false, DISABLE_DEACTIVATION, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Picks the box with the wanted parity. If firstIndex is 7, the even case compares false
        // with true and takes boxes[1], whose index is 8.
        btRigidBody* box = boxes[(firstIndex % 2 == 0) == c.even ? 0 : 1];
        // Bullet's setActivationState refuses to leave DISABLE_DEACTIVATION; the forced form sets
        // the state whatever it was before.
        box->forceActivationState(c.state);
        const btVector3 centre = box->getWorldTransform().getOrigin();
        gl_window::clear(0, 0, 0);
        glViewport(0, 0, gl_window::kWidth, gl_window::kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The view is 8 x 6 units on 640 x 480 pixels, or 80 pixels per unit, so the box covers
        // 160 pixels each way and the centre pixel is sure to lie on it.
        glOrtho(-4, 4, -3, 3, 1, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // The camera looks straight down the y axis, so the up vector has to be another axis; z is
        // used.
        gluLookAt(centre.x(), 100, centre.z(), centre.x(), 0, centre.z(), 0, 0, 1);
        glDisable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        drawScenePass(scene.stage.frameScene(), 2);
        glFinish();
        const Picture::Colour seen = gl_window::backBuffer().at(320, 240);
        // Components above 1 are not cut off before the scaling: 1.5 * 0.3 * 255 is 114.75,
        // against 76.5 for a component of 1.
        EXPECT_NEAR(seen.r, 0.3f * c.colour.x() * 255, 1.5);
        EXPECT_NEAR(seen.g, 0.3f * c.colour.y() * 255, 1.5);
        EXPECT_NEAR(seen.b, 0.3f * c.colour.z() * 255, 1.5);
    }
}

TEST_F(Frame, ABodyIsDrawnWhereItsMotionStateSaysNotAtItsWorldTransform) {
    btRigidBody* box = scene.addBox(btVector3(0.5f, 0.5f, 0.5f), btVector3(0, 30, 0), 1);
    auto* state = static_cast<btDefaultMotionState*>(box->getMotionState());
    // Moves just the graphics transform. The body itself stays at x = 0, so the drawn position
    // tells which of the two was used.
    state->m_graphicsWorldTrans.setOrigin(btVector3(4, 30, 0));
    gl_window::useWorldWindow();
    glTranslatef(0, -30, 0);
    // Culled faces would be missing from the feedback. With every face present, the average of the
    // vertices is the centre of the box.
    glDisable(GL_CULL_FACE);
    // Only the box is inside the feedback box of +-10 around (0, 30, 0).
    const auto primitives =
        gl_window::feedback([&] { drawScenePass(scene.stage.frameScene(), 0); });
    ASSERT_FALSE(primitives.empty());
    btVector3 sum(0, 0, 0);
    int n = 0;
    for (const auto& p : primitives) {
        for (const btVector3& v : p.vertices) {
            sum += gl_window::toWorld(v);
            ++n;
        }
    }
    EXPECT_NEAR((sum / btScalar(n)).x(), 4, 1e-3);
    EXPECT_TRUE(gl_window::feedback([&] { drawScenePass(scene.stage.frameScene(), 3); }).empty())
        << "pass 3 draws nothing";
}

TEST_F(Frame, TheGlStateAfterAFrameIsTheDocumentedOne) {
    struct Case {
        const char* what;
        bool shadows;
        bool text;
    };
    const Case cases[] = {{"shadows, no text", true, false},
                          {"no shadows, no text", false, false},
                          {"shadows and text", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.stage.shadowsEnabled = c.shadows;
        scene.stage.debugKeys().setDebugMode(c.text ? 0 : btIDebugDraw::DBG_NoHelpText);
        scene.frame();
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
        EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
        GLint value = 0;
        glGetIntegerv(GL_DEPTH_FUNC, &value);
        // The text leaves the depth function at GL_LEQUAL.
        EXPECT_EQ(value, c.text ? GL_LEQUAL : GL_LESS);
        // The colour mask query writes four values, so the array has room for four; the depth mask
        // query fills just the first.
        GLboolean flags[4];
        glGetBooleanv(GL_DEPTH_WRITEMASK, flags);
        EXPECT_TRUE(flags[0]);
        glGetBooleanv(GL_COLOR_WRITEMASK, flags);
        EXPECT_TRUE(flags[0] && flags[1] && flags[2] && flags[3]);
        glGetIntegerv(GL_FRONT_FACE, &value);
        EXPECT_EQ(value, GL_CCW);
        glGetIntegerv(GL_CULL_FACE_MODE, &value);
        EXPECT_EQ(value, GL_BACK);
        // This query returns two values, the front mode and the back mode.
        GLint modes[2];
        glGetIntegerv(GL_POLYGON_MODE, modes);
        EXPECT_EQ(modes[0], GL_FILL);
        EXPECT_EQ(modes[1], GL_FILL);
        glGetIntegerv(GL_MATRIX_MODE, &value);
        EXPECT_EQ(value, GL_MODELVIEW);
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        // Black from the overlay step, or the text's white when the text was drawn.
        EXPECT_FLOAT_EQ(colour[0], c.text ? 1.f : 0.f);
        GLint depth = 0;
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
        // A depth of 1 is the empty stack, so each push during the frame was matched by a pop.
        EXPECT_EQ(depth, 1);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, 1);
    }
}

TEST_F(Frame, AZeroHeightReshapeKeepsWhatGlutSentAndAFiniteProjection) {
    scene.stage.onReshape(640, 0);
    EXPECT_EQ(scene.stage.camera().getScreenHeight(), 0);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // Dividing the width by a height of zero would put infinities or NaNs into the matrix, so
    // every element is checked while the camera still reports the zero it was given.
    for (float v : projection)
        EXPECT_TRUE(std::isfinite(v));
    scene.stage.onReshape(gl_window::kWidth, gl_window::kHeight);
}

}  // namespace
