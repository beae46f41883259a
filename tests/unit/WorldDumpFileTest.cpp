// The dump file as it lies on the disk: it ends where the dump ends, whether it is a new file,
// replaces an older one or is written in place, and it keeps the permission bits of the file it
// replaces.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "app/WorldDump.h"
#include "tests/support/BoundPermissions.h"
#include "tests/support/DumpReader.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TemporaryFolder.h"

namespace {

struct FileState {
    long long size = -1;
    mode_t mode = 0;  // the permission bits
    ino_t inode = 0;
};

FileState stateOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    return {(long long)info.st_size, info.st_mode & 0777, info.st_ino};
}

// An older file at `path`, longer than any dump of the scene, with permission bits `mode`.
void writeOlderFile(const std::string& path, mode_t mode) {
    std::ofstream(path) << std::string(4 << 20, 'x');
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

// Sets the umask for its lifetime.
class Umask {
public:
    explicit Umask(mode_t mask) : previous(::umask(mask)) {}
    ~Umask() { ::umask(previous); }

private:
    mode_t previous;
};

TEST(WorldDumpFile, EndsWhereTheDumpEndsAndKeepsThePermissionsOfTheFileItReplaces) {
    TemporaryFolder folder;
    SceneUnderTest scene;
    std::string error;
    // The size of the scene's dump, from a fresh file in a folder of its own.
    ASSERT_EQ(::mkdir("fresh", 0755), 0);
    ASSERT_TRUE(writeWorldDump(scene.world(), "fresh/" + std::string(kWorldDumpFile), error))
        << error;
    const long long dumpSize = stateOf("fresh/" + std::string(kWorldDumpFile)).size;
    ASSERT_GT(dumpSize, 0);
    const int bodies = scene.world()->getNumCollisionObjects();

    struct Case {
        const char* what;
        int olderMode;      // the file that is there before the dump; -1: none
        mode_t folderMode;  // 0555: the folder takes no new file, the dump is written in place
        mode_t umask;
        mode_t expectedMode;
    };
    const Case cases[] = {
        {"a new file", -1, 0755, 022, 0644},
        {"a new file under a strict umask", -1, 0755, 077, 0600},
        {"replacing a private file", 0600, 0755, 022, 0600},
        {"replacing a shared file", 0666, 0755, 077, 0666},
        {"replacing a file others may only read", 0640, 0755, 0, 0640},
        {"in place over a longer file", 0640, 0555, 022, 0640},
        {"in place over a longer private file", 0600, 0555, 0, 0600},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string place = "case" + std::to_string(index++);
        ASSERT_EQ(::mkdir(place.c_str(), 0755), 0);
        const std::string path = place + "/" + kWorldDumpFile;
        if (c.olderMode >= 0)
            writeOlderFile(path, mode_t(c.olderMode));
        const FileState older = stateOf(path);
        ASSERT_EQ(::chmod(place.c_str(), c.folderMode), 0);
        bool written = false;
        {
            const Umask mask(c.umask);
            const BoundPermissions bound;
            written = writeWorldDump(scene.world(), path, error);
        }
        ASSERT_EQ(::chmod(place.c_str(), 0755), 0);
        ASSERT_TRUE(written) << error;

        const FileState now = stateOf(path);
        EXPECT_EQ(now.size, dumpSize) << "the file ends where the dump ends";
        EXPECT_EQ(now.mode, c.expectedMode) << std::oct << "mode 0" << now.mode;
        if (c.folderMode == 0555) {
            EXPECT_EQ(now.inode, older.inode) << "written in place";
        }
        const LoadedDump read = readWorldDumpFile(path);
        EXPECT_TRUE(read.loaded);
        EXPECT_EQ(int(read.bodies.size()), bodies);
    }
}

}  // namespace
