// The workbench's substeps a frame: one fixed substep a frame unless it is raised; raised to n, a
// slow frame feeds up to n substeps, exactly n once it is n / 60 s long or longer, and the time
// that a frame does not fill is held over as with one.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <vector>

#include "session/PanelControls.h"
#include "tests/support/SceneFixture.h"

namespace {

int substeps = 0;
void countSubstep(btDynamicsWorld*, btScalar timeStep) {
    ++substeps;
    EXPECT_FLOAT_EQ(timeStep, 1.f / 60.f);
}

struct SubstepCase {
    const char* what;
    int setting;  // 0: none given
    std::vector<float> frameMicros;
    std::vector<int> substepsAfterEachFrame;
};

TEST(Substeps, ASlowFrameTakesUpToTheSettingsSubstepsAndOneByDefault) {
    const SubstepCase cases[] = {
        {"by default a 50 ms frame steps once", 0, {50000, 50000}, {1, 2}},
        {"set to 1, as by default", 1, {50000, 100000}, {1, 2}},
        {"2: a 50 ms frame steps twice", 2, {50000, 50000}, {2, 4}},
        {"3: a 50 ms frame steps three times", 3, {50000, 50000, 50000}, {3, 6, 9}},
        {"4: a 60 ms frame steps three times and holds 10 ms over", 4, {60000, 60000}, {3, 7}},
        {"4: a 100 ms frame is cut to four", 4, {100000, 250000}, {4, 8}},
        {"4: a second's frame is cut to four", 4, {1e6f}, {4}},
        {"3: 5 ms frames step once 1/60 s has gathered", 3, {5000, 5000, 5000, 5000}, {0, 0, 0, 1}},
        {"3: a 25 ms frame steps once and holds 8.3 ms over", 3, {25000, 8334}, {1, 2}},
        // Cut to n steps with nothing left over, as one step is.
        {"3: a clamped frame leaves nothing over", 3, {250000, 16666, 1}, {3, 3, 4}},
        {"2: a clamped frame leaves nothing over", 2, {40000, 16666, 1}, {2, 2, 3}},
        {"2: 1/30 s to the microsecond steps twice", 2, {33334, 33334, 33334}, {2, 4, 6}},
    };
    for (const SubstepCase& c : cases) {
        SCOPED_TRACE(c.what);
        SceneUnderTest scene;
        if (c.setting > 0)
            scene.stage.onPanelControl(panel_control::Substeps, float(c.setting));
        scene.world()->setInternalTickCallback(countSubstep);
        substeps = 0;
        int returned = 0;
        for (size_t i = 0; i < c.frameMicros.size(); ++i) {
            returned += scene.stage.advanceWorld(c.frameMicros[i]);
            EXPECT_EQ(substeps, c.substepsAfterEachFrame[i]) << "after frame " << i;
            EXPECT_EQ(returned, substeps) << "after frame " << i << ": the substeps it says";
        }
    }
}

// Whatever the world's time left over, a frame that is cut steps exactly n times, frame after
// frame: no substep is lost to rounding (a long run of slow frames keeps n / 60 s a frame).
TEST(Substeps, FrameAfterFrameACutFrameStepsExactlyTheSetting) {
    for (int setting = 1; setting <= 4; ++setting) {
        SCOPED_TRACE(setting);
        SceneUnderTest scene;
        scene.stage.onPanelControl(panel_control::Substeps, float(setting));
        scene.world()->setInternalTickCallback(countSubstep);
        substeps = 0;
        // Frames just long enough and far too long, after short ones that leave time over.
        const float lengths[] = {float(setting) * 16666.667f, 7000, 1e6f, 3000, 60000 * 4.f};
        int cut = 0;
        for (int frame = 0; frame < 2000; ++frame) {
            const float micros = lengths[frame % 5];
            const int before = substeps;
            scene.stage.advanceWorld(micros);
            if (micros >= float(setting) * 16666.667f) {
                ASSERT_EQ(substeps - before, setting) << "frame " << frame;
                ++cut;
            } else {
                ASSERT_LE(substeps - before, 1) << "frame " << frame;
            }
        }
        EXPECT_EQ(cut, 1200);
    }
}

}  // namespace
