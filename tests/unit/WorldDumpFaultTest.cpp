// Dumps that meet a fault: a full disk. The failure is said, and the old dump stays as it was
// with no temporary file left.

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/WorldDump.h"
#include "tests/support/BoundPermissions.h"
#include "tests/support/DumpReader.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TemporaryFolder.h"

namespace {

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const std::string& path, const std::string& bytes, mode_t mode) {
    std::ofstream(path, std::ios::binary) << bytes;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

std::string listFolder(const std::string& path) {
    std::string names;
    if (DIR* dir = ::opendir(path.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names += name + " ";
        }
        ::closedir(dir);
    }
    return names;
}

// A tmpfs of 64 KiB mounted for the test's lifetime (root only).
class SmallDisk {
public:
    explicit SmallDisk(const std::string& at) : path(at) {
        ::mkdir(path.c_str(), 0755);
        mounted = ::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallDisk() {
        if (mounted)
            ::umount(path.c_str());
    }
    bool mounted = false;
    const std::string path;
};

// Fills the disk at `folder` with one file until no more than `left` bytes of room remain.
void fillDisk(const std::string& folder, long long left) {
    std::ofstream filler(folder + "/filler", std::ios::binary);
    const std::string block(1024, 'f');
    for (;;) {
        filler.write(block.data(), std::streamsize(block.size()));
        filler.flush();
        if (!filler)
            return;
        struct stat info {};
        ::stat((folder + "/filler").c_str(), &info);
        // tmpfs counts whole pages: stop while a few pages are left.
        if (info.st_size + left >= 64 * 1024)
            return;
    }
}

TEST(WorldDumpFault, OnAFullDiskTheOldDumpIsUntouchedAndTheFailureSaid) {
    TemporaryFolder folder;
    SceneUnderTest scene;
    SmallDisk disk(folder.path() + "/disk");
    if (!disk.mounted)
        GTEST_SKIP() << "mounting a small tmpfs needs root (CAP_SYS_ADMIN)";
    std::string error;
    ASSERT_TRUE(writeWorldDump(scene.world(), "whole.bullet", error)) << error;
    const std::string dump = contentOf("whole.bullet");

    struct Case {
        const char* what;
        mode_t folderMode;  // 0555: the folder takes no new file, the dump is written in place
    };
    const Case cases[] = {{"beside the old dump, renamed over it", 0755},
                          {"in place, over the old dump", 0555}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::chmod(disk.path.c_str(), 0755), 0);
        ::unlink((disk.path + "/filler").c_str());
        const std::string path = disk.path + "/" + kWorldDumpFile;
        const std::string old(8192, 'o');
        writeFile(path, old, 0666);
        fillDisk(disk.path, 12 * 1024);
        ASSERT_GT(dump.size(), 12u * 1024) << "the dump must not fit in the room left";
        const std::string before = listFolder(disk.path);
        ASSERT_EQ(::chmod(disk.path.c_str(), c.folderMode), 0);

        testing::internal::CaptureStderr();
        bool written = false;
        {
            const BoundPermissions bound;
            written = scene.stage.dumpWorld(path.c_str());
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(written);
        EXPECT_EQ(said, "joint6dof: cannot write the world dump \"" + path +
                            "\": No space left on device\n");
        EXPECT_TRUE(contentOf(path) == old) << "the old dump was touched";
        EXPECT_EQ(listFolder(disk.path), before) << "a temporary file was left";
    }
    ASSERT_EQ(::chmod(disk.path.c_str(), 0755), 0);
    // With room again, the same dump is written whole.
    ::unlink((disk.path + "/filler").c_str());
    ASSERT_TRUE(writeWorldDump(scene.world(), disk.path + "/" + kWorldDumpFile, error)) << error;
    EXPECT_EQ(contentOf(disk.path + "/" + kWorldDumpFile), dump);
}

}  // namespace
