// Dumps that meet a fault: a full disk, a link that someone else planted. The failure is said,
// and the old dump, or the file a link points at, stays as it was with no temporary file left.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/WorldDump.h"
#include "tests/support/BoundPermissions.h"
#include "tests/support/DumpReader.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// Drives world dumps through the stage's dumpWorld and judges each by what it returns, what it
// prints to stderr, and the bytes and folder listing it leaves. Both tests walk a table of cases
// over one scene that is never stepped. Each case first builds its files, then sets the folder's
// mode or the link's owner, and only then dumps. Files and folders outlive a turn of the loop, so
// each turn first undoes or avoids what the last one left. Without the rights to mount a disk or
// give a link away, the tests skip.
constexpr uid_t kNobody = 65534;

// A file that cannot be opened reads as an empty string, so a missing file fails a comparison with
// known bytes just as a changed one does.
std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream closes at the end of its statement, so the bytes are out before the mode
// changes; chmod, unlike a mode given at creation, is not cut by the umask. A failed ASSERT
// returns from this helper only, and the caller goes on.
void writeFile(const std::string& path, const std::string& bytes, mode_t mode) {
    std::ofstream(path, std::ios::binary) << bytes;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

TEST(WorldDumpFault, OnAFullDiskTheOldDumpIsUntouchedAndTheFailureSaid) {
    TemporaryFolder folder;
    SceneUnderTest scene;
    SmallDisk disk(folder.path() + "/disk");
    if (!disk.mounted)
        GTEST_SKIP() << "mounting a small tmpfs needs root (CAP_SYS_ADMIN)";
    std::string error;
    ASSERT_TRUE(writeWorldDump(scene.world(), "whole.bullet", error)) << error;
    // The yardstick for the end of the test: the world does not change in between, so a later dump
    // must give these same bytes.
    const std::string dump = contentOf("whole.bullet");

    struct Case {
        const char* what;
        mode_t folderMode;  // 0555: the folder takes no new file, the dump is written in place
    };
    const Case cases[] = {{"beside the old dump, renamed over it", 0755},
                          {"in place, over the old dump", 0555}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The turn before may have left the folder at 0555 and the filler in place; on the first
        // turn there is no filler, and the failed unlink does not matter.
        ASSERT_EQ(::chmod(disk.path.c_str(), 0755), 0);
        ::unlink((disk.path + "/filler").c_str());
        const std::string path = disk.path + "/" + kWorldDumpFile;
        const std::string old(8192, 'o');
        // Writing in place needs write permission on the file, not on its folder, so the file
        // stays open to writers even where the folder is 0555.
        writeFile(path, old, 0666);
        fillDisk(disk.path, 12 * 1024);
        ASSERT_GT(dump.size(), 12u * 1024) << "the dump must not fit in the room left";
        // Taken once the old dump and the filler are both there, so that only a file the dump adds
        // or removes makes a difference.
        const std::string before = listFolder(disk.path);
        ASSERT_EQ(::chmod(disk.path.c_str(), c.folderMode), 0);

        testing::internal::CaptureStderr();
        bool written = false;
        {
            // Root passes over folder modes and could create a file even under 0555. The guard
            // lasts for the dump alone; the checks below run without it.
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

// A link named testFile.bullet is followed as the kernel's protected_symlinks rule would: not
// when another user made it in a folder anyone may write to with the sticky bit.
TEST(WorldDumpFault, ALinkIsFollowedOnlyWhereNoOtherUserCouldHavePlantedIt) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user (lchown) needs root";
    TemporaryFolder folder;
    SceneUnderTest scene;
    const std::string privateFile = folder.path() + "/private";
    const std::string secret = "the user's own file, not a dump\n";

    struct Case {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool dangling;
        bool followed;
    };
    const uid_t user = ::geteuid();
    // A refusal takes three things at once: the sticky bit, write permission for all, and a link
    // owner who is neither the user nor the folder's owner. The first two cases have all three.
    // Each later one drops a single condition: the link is the user's, or its owner 65534 also
    // owns the folder, or 0777 lacks the sticky bit, or 01755 lacks the others' write bit.
    const Case cases[] = {
        {"another user's link in a sticky folder open to all", 01777, user, kNobody, false, false},
        {"another user's dangling link there", 01777, user, kNobody, true, false},
        {"the user's own link there", 01777, user, user, false, true},
        {"a link of the folder's owner there", 01777, kNobody, kNobody, false, true},
        {"another user's link in a folder open to all without the sticky bit", 0777, user, kNobody,
         false, true},
        {"another user's link in a sticky folder only its owner writes", 01755, user, kNobody,
         false, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every link bears the same name, so each case gets a folder of its own, case0 onwards.
        const std::string place = folder.path() + "/case" + std::to_string(index++);
        ASSERT_EQ(::mkdir(place.c_str(), 0755), 0);
        ASSERT_EQ(
            ::chown(place.c_str(), c.folderOwner, c.folderOwner == user ? ::getegid() : kNobody),
            0);
        ASSERT_EQ(::chmod(place.c_str(), c.folderMode), 0);
        ::unlink(privateFile.c_str());
        // Cases share this target, and the first leaves the secret in it; without the unlink
        // above, the second case's link would not dangle.
        if (!c.dangling)
            writeFile(privateFile, secret, 0600);
        const std::string link = place + "/" + kWorldDumpFile;
        ASSERT_EQ(::symlink(privateFile.c_str(), link.c_str()), 0);
        // lchown changes the link itself; chown would follow it to the private file, or fail where
        // the link dangles.
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);

        testing::internal::CaptureStderr();
        const bool written = scene.stage.dumpWorld(link.c_str());
        const std::string said = testing::internal::GetCapturedStderr();
        struct stat linkInfo {};
        // lstat looks at the link and not at its target, so a dump renamed over the link would
        // show here as a regular file.
        ASSERT_EQ(::lstat(link.c_str(), &linkInfo), 0);
        EXPECT_TRUE(S_ISLNK(linkInfo.st_mode)) << "the link was replaced";
        EXPECT_EQ(listFolder(place), std::string(kWorldDumpFile) + "\n") << "a file was left";
        if (c.followed) {
            EXPECT_TRUE(written) << said;
            EXPECT_EQ(said, "");
            // Read by the target's own path, which shows that the dump went through the link and
            // took the secret's place.
            EXPECT_TRUE(readWorldDumpFile(privateFile).loaded);
        } else {
            EXPECT_FALSE(written);
            EXPECT_EQ(said, "joint6dof: cannot write the world dump \"" + link +
                                "\": it is a symbolic link of another user (uid 65534) in a "
                                "folder open to everyone; it is not followed\n");
            if (c.dangling)
                EXPECT_NE(::access(privateFile.c_str(), F_OK), 0) << "the dump made the file";
            else
                EXPECT_EQ(contentOf(privateFile), secret) << "the dump went through the link";
        }
    }

    // A chain: the user's own link in a folder of the user's, to another user's link in a sticky
    // folder open to all: the second one is refused.
    const std::string shared = folder.path() + "/shared";
    const std::string own = folder.path() + "/own";
    ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(::mkdir(own.c_str(), 0755), 0);
    // The last case of the table was followed and left a dump here, so the secret is written anew.
    writeFile(privateFile, secret, 0600);
    const std::string planted = shared + "/planted";
    ASSERT_EQ(::symlink(privateFile.c_str(), planted.c_str()), 0);
    ASSERT_EQ(::lchown(planted.c_str(), kNobody, kNobody), 0);
    // This first link passes the rule by itself, being the user's in a 0755 folder; a refusal can
    // only come from checking the next link as well.
    const std::string link = own + "/" + kWorldDumpFile;
    ASSERT_EQ(::symlink(planted.c_str(), link.c_str()), 0);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(scene.stage.dumpWorld(link.c_str()));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("symbolic link of another user (uid 65534)"), std::string::npos) << said;
    EXPECT_EQ(contentOf(privateFile), secret) << "the dump went through the chain";
}

}  // namespace
