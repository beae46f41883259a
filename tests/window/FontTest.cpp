/*
 * Checks the overlay text at three levels: the quads and pixels that drawString produces, the
 * bytes of the glyph image, and the lines the profile overlay prints. The drawing tests share a
 * fixture that opens the window and sizes the font, then either catch the quads as feedback
 * primitives or read the back buffer. The image tests read fontBitmap directly and open no window.
 * The overlay test lends a scene its own timer tree and gives the scene's iterator back before
 * checking the printed lines.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/Profiler.h"
#include "render/BitmapFont.h"
#include "tests/window/GlWindow.h"

namespace {

using gl_window::Primitive;

// Opening the window comes first in the set-up because the calls after it need a current GL
// context. Sizing the font here also means that a test body starts with the font texture made and
// the font at the window's size.
class Font : public ::testing::Test {
protected:
    void SetUp() override {
        gl_window::open();
        glViewport(0, 0, gl_window::kWidth, gl_window::kHeight);
        glDisable(GL_LIGHTING);  // as the frame leaves it for the overlay
        resetFont(gl_window::kWidth, gl_window::kHeight);
    }
    // The left edges of the character quads, in window pixels from the left.
    static std::vector<float> quadLefts(const std::vector<Primitive>& primitives) {
        std::vector<float> lefts;
        // One quad may arrive as several primitives, so neighbours whose left edges agree within
        // half a pixel count as one character. Characters ten pixels apart stay separate; two
        // drawn at the same place in a row would merge.
        for (const Primitive& p : primitives) {
            float left = 1e9f;
            for (const btVector3& v : p.vertices)
                left = std::min(left, v.x());
            if (lefts.empty() || std::abs(lefts.back() - left) > 0.5f)
                lefts.push_back(left);
        }
        return lefts;
    }
};

TEST_F(Font, EachPrintableCharacterAdvancesTenPixels) {
    struct Case {
        const char* what;
        std::string text;
        int quads;
    };
    // Some literals are split before the B because B is a hexadecimal digit: written in one piece,
    // the escape would swallow it. The expected count covers blank quads too, so "A B" gives
    // three.
    const Case cases[] = {
        {"five letters", "Hello", 5},
        {"control codes are skipped without advancing", "A\x01\x1f\tB", 2},
        {"codes above 159 are skipped",
         "A\xa0\xff\xc3\xa9"
         "B",
         2},
        {"159 is the last drawn code",
         "A\x9f"
         "B",
         3},
        {"127 is drawn blank and advances",
         "A\x7f"
         "B",
         3},
        {"a space advances", "A B", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int x = 30;
        const auto primitives = gl_window::feedback([&] { drawString(x, 100, c.text.c_str()); });
        const std::vector<float> lefts = quadLefts(primitives);
        ASSERT_EQ(int(lefts.size()), c.quads);
        // Skipped codes leave no gap: "A\x01\x1f\tB" gives left edges 30 and 40, while "A B" gives
        // 30, 40 and 50.
        for (int k = 0; k < c.quads; ++k)
            EXPECT_NEAR(lefts[k], x + 10 * k, 0.01) << k;
        // The quads are 15 pixels square with their bottom y pixels below the top edge.
        for (const Primitive& p : primitives) {
            // Feedback coordinates count y from the bottom of the window while drawString counts
            // from the top, hence the subtraction. The top edge is at 100 - 15 = 85 from the top.
            for (const btVector3& v : p.vertices) {
                EXPECT_TRUE(std::abs(v.y() - (gl_window::kHeight - 100)) < 0.01f ||
                            std::abs(v.y() - (gl_window::kHeight - 85)) < 0.01f)
                    << v.y();
            }
        }
    }
}

// Draws on black and reads back: the glyph image's ink shows white inside the character cells.
TEST_F(Font, GlyphsShowWhereTheyAreDrawnAndBlankCellsShowNothing) {
    // On a black background a pixel with any brightness must be ink.
    gl_window::clear(0, 0, 0);
    drawString(100, 200, "M#W");
    drawString(100, 300, " \x7f ");
    glFinish();
    const Picture frame = gl_window::backBuffer();
    int inkInside = 0, inkOutside = 0, brightest = 0, blankInk = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const Picture::Colour c = frame.at(x, y);
            if (c.brightness() == 0)
                continue;
            EXPECT_TRUE(c.r == c.g && c.g == c.b) << "grey ink";
            // Cells are 15 wide but advance by 10, so the last of the three starts at 120 and ends
            // at 135, which is 3 * 10 + 5 past the start. The rows are the 15 above the baseline
            // at 200.
            const bool inText = x >= 100 && x < 100 + 3 * 10 + 5 && y >= 185 && y < 200;
            if (inText) {
                ++inkInside;
                brightest = std::max(brightest, c.r);
            } else if (y >= 285 && y < 300) {
                // These rows belong to the second string, which consists of blank characters, so
                // ink at any x here is counted against it.
                ++blankInk;
            } else {
                ++inkOutside;
            }
        }
    }
    EXPECT_GT(inkInside, 60);
    EXPECT_GT(brightest, 200);
    EXPECT_EQ(inkOutside, 0);
    EXPECT_EQ(blankInk, 0);
    // The ink starts at column 4 of the cell: nothing left of it.
    for (int y = 185; y < 200; ++y) {
        for (int x = 100; x < 103; ++x)
            EXPECT_EQ(frame.at(x, y).brightness(), 0) << x << "," << y;
    }
}

TEST_F(Font, TheStateAfterTextIsTheDocumentedOne) {
    // Texture generation and blending are switched on first, so that finding them off afterwards
    // shows the text code did it.
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_BLEND);
    drawStringStyled(10, 20, "state", btVector3(0.5f, 0.25f, 1), true, 10);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    GLint value = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(value, GL_LEQUAL);
    glGetIntegerv(GL_MATRIX_MODE, &value);
    EXPECT_EQ(value, GL_MODELVIEW);
    GLfloat m[16];
    glGetFloatv(GL_TEXTURE_MATRIX, m);
    EXPECT_FLOAT_EQ(m[0], 0.025f);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.5f);
    EXPECT_FLOAT_EQ(colour[2], 1.f);
    EXPECT_FLOAT_EQ(colour[3], 1.f);
}

TEST_F(Font, AnEmptyTextChangesNoState) {
    // This flag and the colour below are set to values that drawing text would change; finding
    // them intact shows that an empty string leaves the state alone.
    glEnable(GL_TEXTURE_GEN_S);
    glColor3f(0.25f, 0.5f, 0.75f);
    EXPECT_TRUE(gl_window::feedback([] { drawString(10, 20, ""); }).empty());
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S));
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[1], 0.5f);
}

TEST_F(Font, AReshapeToTheSameSizePrintsNothingAndTheTextureIsMadeOnce) {
    ASSERT_TRUE(fontTextureCreated);
    const unsigned int texture = fontTexture;
    testing::internal::CaptureStdout();
    // The set-up has already used this size, so the call prints nothing. Of the four calls, only
    // the first at 320 x 200 and the one at 800 x 600 change the size, giving two lines.
    resetFont(gl_window::kWidth, gl_window::kHeight);
    resetFont(320, 200);
    resetFont(320, 200);
    resetFont(800, 600);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed,
              "generating font at resolution 320,200\n"
              "generating font at resolution 800,600\n");
    EXPECT_EQ(fontTexture, texture);
    EXPECT_TRUE(glIsTexture(fontTexture));
    EXPECT_EQ(fontWidth, 800);
    EXPECT_EQ(fontHeight, 600);
    // The glyph image as uploaded: 256 x 256, grey.
    GLint width = 0;
    // The level query reads whichever texture is bound, so the font's must be bound first.
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 256);
}

TEST(FontImage, CellsHoldTheirCharactersInkWithinColumnsFourToThirteen) {
    auto ink = [](int code, int cellRowOffset) {
        const int k = code - 32;
        const int row = k / 16 + cellRowOffset, col = k % 16;
        int count = 0, outside = 0;
        for (int y = 0; y < 16; ++y) {
            // Cell rows are stored from the end of the image towards its start, 16 cells to a row.
            // For 'A', code 65, k is 33, so row is 2, col is 1, and the cell begins at memory row
            // 16 * 13 = 208, pixel column 16.
            const int memoryRow = 16 * (15 - row) + y;
            for (int x = 0; x < 16; ++x) {
                const unsigned char* p = &fontBitmap[(memoryRow * 256 + col * 16 + x) * 3];
                EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]);
                if (p[0] == 0)
                    continue;
                ++count;
                // Counted from zero, columns 3 to 14 are accepted.
                if (x < 3 || x > 14)
                    ++outside;
            }
        }
        return std::make_pair(count, outside);
    };
    for (int code = 33; code < 127; ++code) {
        SCOPED_TRACE(code);
        EXPECT_GT(ink(code, 0).first, 3);
        EXPECT_EQ(ink(code, 0).second, 0);
        // An offset of 8 cell rows reaches the same character in the second set, 128 cells further
        // on.
        EXPECT_GT(ink(code, 8).first, 3) << "the second set";
    }
    EXPECT_EQ(ink(' ', 0).first, 0);
    EXPECT_EQ(ink(127, 0).first, 0);
    // Only the image's eleven grey levels occur.
    const std::set<int> levels = {0, 2, 37, 70, 103, 145, 159, 178, 213, 246, 255};
    // ASSERT stops at the first bad byte, which keeps a damaged image from reporting thousands of
    // failures.
    for (size_t i = 0; i < sizeof fontBitmap; ++i)
        ASSERT_EQ(levels.count(fontBitmap[i]), 1u) << i;
}

// The drawn rows 0 to 7 hold the regular face; the unused second set, rows 8 to 15, the bold one,
// whose strokes carry more ink.
TEST(FontImage, TheDrawnRowsHoldTheRegularGlyphsAndTheSecondSetTheBoldOnes) {
    auto ink = [](int code, int cellRowOffset) {
        const int k = code - 32;
        const int row = k / 16 + cellRowOffset, col = k % 16;
        long sum = 0;
        for (int y = 0; y < 16; ++y) {
            const int memoryRow = 16 * (15 - row) + y;
            // One channel is enough, since the image is grey.
            for (int x = 0; x < 16; ++x)
                sum += fontBitmap[(memoryRow * 256 + col * 16 + x) * 3];
        }
        return sum;
    };
    int lighter = 0;
    for (int code = 33; code < 127; ++code)
        lighter += ink(code, 0) < ink(code, 8);
    // Up to four glyphs may break the rule without failing the test.
    EXPECT_GE(lighter, 90) << "of 94 glyphs, the regular ones have less ink";
}

// The overlay prints one line per child timer plus four, 20 pixels apart from y = 20, x = 10.
TEST(ProfileOverlay, PrintsChildCountPlusFourLinesTwentyPixelsApart) {
    gl_window::open();
    SceneInWindow scene;
    for (int children : {0, 3}) {
        SCOPED_TRACE(children);
        ProfileNode root("Root", nullptr);
        const char* names[] = {"a", "b", "c"};
        for (int i = 0; i < children; ++i)
            root.child(names[i]);
        ProfileIterator* own = scene.stage.profileIterator;
        // The scene borrows an iterator over the local tree. It must be deleted and the scene's
        // own put back before root goes out of scope, and before the ASSERT below, which can leave
        // the test early.
        scene.stage.profileIterator = new ProfileIterator(&root);

        int x = 10, y = 20;
        const std::vector<gl_window::PrintedLine> lines =
            gl_window::printedLines([&] { scene.stage.drawProfileOverlay(x, y, 20); });
        delete scene.stage.profileIterator;
        scene.stage.profileIterator = own;

        EXPECT_EQ(x, 10);
        // The overlay moves y past its last line for the caller: with three children it prints
        // seven lines and y ends at 20 + 20 * 7 = 160.
        EXPECT_EQ(y, 20 + 20 * (children + 4));
        ASSERT_EQ(int(lines.size()), children + 4);
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].baseline, 20 + 20 * int(i));
            EXPECT_EQ(lines[i].left, 10);
        }
        // Child lines follow two heading lines and are numbered from 1. Searching backwards from
        // position 0 can match at the start alone, so this is a prefix test.
        for (int i = 0; i < children; ++i)
            EXPECT_EQ(lines[size_t(2 + i)].text.rfind(std::to_string(i + 1) + " -- ", 0), 0u);
        // The closing rule is 49 characters.
        EXPECT_EQ(lines.back().text, std::string(49, '-'));
    }
}

}  // namespace
