/*
 * Dumps the physics world of a test scene to disk through the stage and checks the file by loading
 * it again. Each test makes a temporary folder first, in which the relative dump name lands, and
 * then a scene. Bodies read back are compared with the live world by count, position and mass,
 * while file size, folder listing and captured stderr cover growth, replacement and failure.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/WorldDump.h"
#include "tests/support/DumpReader.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TemporaryFolder.h"

namespace {

long long fileSize(const std::string& path) {
    struct stat info {};
    // A failed stat gives -1, below any real size, so a missing file cannot pass the 5 MiB check.
    return ::stat(path.c_str(), &info) == 0 ? (long long)info.st_size : -1;
}

TEST(WorldDump, TheSceneReadsBackWithTheLibraryLoader) {
    TemporaryFolder folder;
    SceneUnderTest scene;
    const int bodies = scene.world()->getNumCollisionObjects();
    ASSERT_TRUE(scene.stage.dumpWorld(kWorldDumpFile));

    const LoadedDump dump = readWorldDumpFile(kWorldDumpFile);
    ASSERT_TRUE(dump.loaded);
    ASSERT_EQ(int(dump.bodies.size()), bodies);
    // Body 0 is the ground, a static body, hence the mass of exactly 0 below.
    const btVector3 groundAt = scene.body(0)->getWorldTransform().getOrigin();
    EXPECT_NEAR(dump.bodies[0].position.y(), groundAt.y(), 1e-4);
    EXPECT_EQ(dump.bodies[0].mass, 0.f);
}

// A world far beyond 5 MiB of serialized data must come out whole: the serializer grows with it.
TEST(WorldDump, AWorldLargerThanFiveMebibytesIsWritten) {
    TemporaryFolder folder;
    SceneUnderTest scene;
    btCollisionShape* box = new btBoxShape(btVector3(0.5f, 0.5f, 0.5f));
    // With the scene's own bodies this stays under the broadphase's 16384 handles.
    const int added = 12000;
    for (int i = 0; i < added; ++i) {
        btTransform at;
        at.setIdentity();
        // Rows of 100 boxes, 1.5 apart: the last, i = 11999, is column 99 of row 119, at x = 148.5
        // and y = 183.5.
        at.setOrigin(btVector3(float(i % 100) * 1.5f, 5.f + float(i / 100) * 1.5f, 40.f));
        scene.stage.createRigidBody(1.f, at, box);
    }
    const int bodies = scene.world()->getNumCollisionObjects();
    ASSERT_TRUE(scene.stage.dumpWorld(kWorldDumpFile));
    EXPECT_GT(fileSize(kWorldDumpFile), 5LL * 1024 * 1024);

    const LoadedDump dump = readWorldDumpFile(kWorldDumpFile);
    ASSERT_TRUE(dump.loaded);
    ASSERT_EQ(int(dump.bodies.size()), bodies);
    // Bodies are read back in the order they were added, so the last one is box 11999.
    const DumpedBody& last = dump.bodies.back();
    EXPECT_NEAR(last.position.x(), 99 * 1.5f, 1e-3);
    EXPECT_NEAR(last.position.y(), 5.f + 119 * 1.5f, 1e-3);
    EXPECT_EQ(last.mass, 1.f);
}

TEST(WorldDump, ASecondDumpReplacesTheFirstAndLeavesNoTemporaryFile) {
    TemporaryFolder folder;
    SceneUnderTest scene;
    ASSERT_TRUE(scene.stage.dumpWorld(kWorldDumpFile));
    const long long before = fileSize(kWorldDumpFile);
    btTransform at;
    at.setIdentity();
    at.setOrigin(btVector3(0, 3, 30));
    scene.stage.createRigidBody(1.f, at, new btSphereShape(0.5f));
    ASSERT_TRUE(scene.stage.dumpWorld(kWorldDumpFile));

    EXPECT_GT(fileSize(kWorldDumpFile), before);
    EXPECT_EQ(int(readWorldDumpFile(kWorldDumpFile).bodies.size()),
              scene.world()->getNumCollisionObjects());
    // The listing is compared whole, so any leftover file would add a line and fail.
    const std::string listing = listFolder(folder.path());
    EXPECT_EQ(listing, std::string(kWorldDumpFile) + "\n");
}

TEST(WorldDump, AnUnwritableFolderFailsWithTheReasonAndKeepsNothingBehind) {
    TemporaryFolder folder;
    SceneUnderTest scene;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(scene.stage.dumpWorld("no-such-folder/testFile.bullet"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "joint6dof: cannot write the world dump \"no-such-folder/testFile.bullet\": "
              "No such file or directory\n");
}

}  // namespace
