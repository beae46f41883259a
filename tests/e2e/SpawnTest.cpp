// Spawning figures in the running program: the first one at start, more with 'e'.

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ProgramUnderTest.h"

namespace {

constexpr int kEnvironmentBodies = 3;
constexpr int kFigureBodies = 11;
constexpr int kFigureJoints = 10;

// The bodies of figure `index` (in spawn order) are capsules of mass 1, all near the spawn
// column above (0, 10): the figure has not walked away.
void expectFigureNearSpawn(const LoadedDump& dump, int index) {
    SCOPED_TRACE("figure " + std::to_string(index));
    const int first = kEnvironmentBodies + index * kFigureBodies;
    ASSERT_GE(int(dump.bodies.size()), first + kFigureBodies);
    for (int i = first; i < first + kFigureBodies; ++i) {
        const DumpedBody& body = dump.bodies[i];
        EXPECT_EQ(body.shapeType, CAPSULE_SHAPE_PROXYTYPE);
        EXPECT_EQ(body.mass, 1.f);
        const float across = btVector3(body.position.x(), 0, body.position.z() - 10).length();
        EXPECT_LT(across, i == first ? 3.f : 6.f);  // the pelvis comes first
        EXPECT_LT(body.position.y(), 20.f);
        EXPECT_GT(body.position.y(), 0.f);
    }
}

TEST(Spawn, TheProgramStartsWithOneFigureAndEachESpawnsAnother) {
    ProgramUnderTest program;
    program.waitForWindow();
    const LoadedDump start = program.dump();
    ASSERT_TRUE(start.loaded);
    EXPECT_EQ(int(start.bodies.size()), kEnvironmentBodies + kFigureBodies);
    EXPECT_EQ(start.constraints, kFigureJoints);
    expectFigureNearSpawn(start, 0);

    program.key("e");
    program.key("e");
    const LoadedDump spawned = program.dump();
    ASSERT_TRUE(spawned.loaded);
    EXPECT_EQ(int(spawned.bodies.size()), kEnvironmentBodies + 3 * kFigureBodies);
    EXPECT_EQ(spawned.constraints, 3 * kFigureJoints);
    expectFigureNearSpawn(spawned, 1);
    expectFigureNearSpawn(spawned, 2);

    program.key("q");
    EXPECT_EQ(program.waitForExit(), 0);
    EXPECT_EQ(program.stderrText(), "");
}

}  // namespace
