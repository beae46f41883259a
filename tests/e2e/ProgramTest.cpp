#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <string>

#include "scene/KeyHelp.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// The scene at start: ground, stairs, bench and the figures that the set-up spawns.
int bodiesAtStart(const LoadedDump& dump) {
    // Signed, so that the subtraction of the three fixed bodies below cannot wrap around when a
    // dump holds fewer.
    return int(dump.bodies.size());
}

// Gives -1 when the file cannot be examined, which keeps a missing file apart from an empty one.
long long fileSize(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (long long)info.st_size : -1;
}

// The quotes keep a path with spaces in one argument; the path itself must not hold a single
// quote.
std::string readAll(const std::string& path) {
    return ProgramUnderTest::run("cat '" + path + "'");
}

// A run with a window prints the key help first and once; a replay without a window, which has
// no keys to press, prints nothing at all.
TEST(Program, PrintsTheKeyHelpOnceBeforeAnythingElseWhenItHasAWindow) {
    TemporaryFolder folder;
    const std::string recording = folder.path() + "/session.txt";
    ProgramUnderTest program(ProgramUnderTest::Options{{"--record", recording}, false, {}});
    program.waitForWindow();
    program.key("q");
    ASSERT_EQ(program.waitForExit(), 0);
    const std::string out = program.stdoutText();
    const std::string help = keyHelpText();
    ASSERT_EQ(out.rfind(help, 0), 0u) << out;
    EXPECT_EQ(out.find(help, 1), std::string::npos) << "the key help is printed twice";

    ProgramUnderTest replay(ProgramUnderTest::Options{
        {"--replay", recording, "--no-window"}, false, {"env", "-u", "DISPLAY"}});
    ASSERT_EQ(replay.waitForExit(60), 0) << replay.stderrText();
    EXPECT_NE(replay.stderrText().find("frames replayed"), std::string::npos)
        << replay.stderrText();
    EXPECT_EQ(replay.stdoutText(), "");
}

TEST(Program, OpensItsTitledWindowAt640By480) {
    ProgramUnderTest program;
    const unsigned long window = program.waitForWindow();
    const std::string geometry =
        ProgramUnderTest::run("xdotool getwindowgeometry " + std::to_string(window));
    EXPECT_NE(geometry.find("Geometry: 640x480"), std::string::npos) << geometry;
    const std::string name =
        ProgramUnderTest::run("xdotool getwindowname " + std::to_string(window));
    EXPECT_EQ(name, "Joint 6DOF - Sequencial Impulse Solver\n");
}

TEST(Program, QuitKeyEndsWithStatusZero) {
    ProgramUnderTest program;
    program.waitForWindow();
    program.key("q");
    EXPECT_EQ(program.waitForExit(), 0);
}

TEST(Program, ClosingTheWindowEndsWithStatusZero) {
    ProgramUnderTest program;
    program.waitForWindow();
    program.closeWindow();
    EXPECT_EQ(program.waitForExit(), 0);
    // Read after the exit, when the program can add nothing more.
    EXPECT_EQ(program.stderrText(), "");
}

TEST(Program, DumpKeyWritesAWorldTheLibraryReadsBackAndASecondDumpReplacesIt) {
    ProgramUnderTest program;
    program.waitForWindow();
    const LoadedDump first = program.dump();
    ASSERT_TRUE(first.loaded);
    // Ground, 23 stair pieces in one compound, bench, and eleven bodies per figure.
    EXPECT_GE(bodiesAtStart(first), 3);
    // One figure makes 14 bodies, and 11 % 11 is 0; a stray fifteenth body would leave 1.
    EXPECT_EQ((bodiesAtStart(first) - 3) % 11, 0);
    // Bullet gives static bodies the mass 0, so the list must open with one that does not move.
    EXPECT_EQ(first.bodies[0].mass, 0.f);

    const LoadedDump second = program.dump();
    ASSERT_TRUE(second.loaded) << "the second dump did not replace the first";
    EXPECT_EQ(second.bodies.size(), first.bodies.size());
    const std::string listing = ProgramUnderTest::run("ls -A '" + program.folder() + "'");
    // The -A option lists dot files too, so a leftover temporary file of any name breaks the exact
    // match.
    EXPECT_EQ(listing, "stderr.txt\nstdout.txt\ntestFile.bullet\n");
    program.key("q");
    EXPECT_EQ(program.waitForExit(), 0);
}

// A file-size limit below the dump's size: the program ignores SIGXFSZ itself, so the write fails,
// is said, and the program goes on, with the previous dump whole and no temporary file left;
// beside the dump and renamed over it, or in place in a folder that takes no new file (where
// permissions bind as for an ordinary user, also under root).
TEST(Program, ADumpPastTheFileSizeLimitFailsKeepsThePreviousFileAndSaysWhy) {
    struct Case {
        const char* what;
        mode_t folderMode;
    };
    const Case cases[] = {{"beside the dump", 0755}, {"in place", 0555}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramUnderTest program(
            ProgramUnderTest::Options{{}, false, ProgramUnderTest::permissionsBind()});
        program.waitForWindow();
        const LoadedDump first = program.dump();
        ASSERT_TRUE(first.loaded);
        const long long size = fileSize(program.dumpPath());
        const std::string before = readAll(program.dumpPath());
        ASSERT_EQ(::chmod(program.folder().c_str(), c.folderMode), 0);

        // The new dump is larger than the limit: a figure more.
        program.key("e");
        const rlimit limit{rlim_t(size + 1024), rlim_t(size + 1024)};
        ASSERT_EQ(::prlimit(program.pid(), RLIMIT_FSIZE, &limit, nullptr), 0);
        program.key("equal");
        for (int i = 0; i < 400 && program.stderrText().empty() && program.running(); ++i)
            ProgramUnderTest::pause(0.05);

        EXPECT_EQ(program.stderrText(),
                  "joint6dof: cannot write the world dump \"testFile.bullet\": File too large\n");
        ASSERT_TRUE(program.running()) << "the program must go on after a failed dump";
        EXPECT_TRUE(readAll(program.dumpPath()) == before) << "the previous dump was touched";
        EXPECT_TRUE(readWorldDumpFile(program.dumpPath()).loaded);
        ASSERT_EQ(::chmod(program.folder().c_str(), 0755), 0);
        const std::string listing = ProgramUnderTest::run("ls -A '" + program.folder() + "'");
        EXPECT_EQ(listing, "stderr.txt\nstdout.txt\ntestFile.bullet\n") << "a file was left";

        program.key("q");
        EXPECT_EQ(program.waitForExit(), 0);
    }
}

// Gives 0 on failure; the dump read just before the first call shows that the file exists.
ino_t inodeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// A folder the user may not add files to still lets '=' rewrite a dump the user may write: the
// dump is then written in place. Permissions bind as for an ordinary user, also under root.
TEST(Program, InAFolderThatTakesNoNewFileTheDumpIsWrittenInPlace) {
    ProgramUnderTest program(
        ProgramUnderTest::Options{{}, false, ProgramUnderTest::permissionsBind()});
    program.waitForWindow();
    const LoadedDump first = program.dump();
    ASSERT_TRUE(first.loaded);
    const ino_t inode = inodeOf(program.dumpPath());
    ASSERT_EQ(::chmod(program.dumpPath().c_str(), 0666), 0);
    // Only after the first dump, which had to create the file. Without write permission on the
    // folder nothing can be created in it or renamed over the dump, while the file's own mode
    // still allows writing.
    ASSERT_EQ(::chmod(program.folder().c_str(), 0555), 0);

    program.key("e");
    const LoadedDump second = program.dump();
    ASSERT_TRUE(second.loaded) << program.stderrText();
    EXPECT_EQ(second.bodies.size(), first.bodies.size() + 11) << "the new figure is in the dump";
    // Renaming a new file over the old one would have changed the inode.
    EXPECT_EQ(inodeOf(program.dumpPath()), inode) << "written in place, not replaced";
    EXPECT_EQ(program.stderrText(), "");

    // A dump the user may not write either is refused, and the refusal says why.
    ASSERT_EQ(::chmod(program.dumpPath().c_str(), 0444), 0);
    const std::string before = readAll(program.dumpPath());
    program.key("equal");
    for (int i = 0; i < 400 && program.stderrText().empty(); ++i)
        ProgramUnderTest::pause(0.05);
    EXPECT_EQ(program.stderrText(),
              "joint6dof: cannot write the world dump \"testFile.bullet\": Permission denied\n");
    EXPECT_EQ(readAll(program.dumpPath()), before);

    ASSERT_EQ(::chmod(program.folder().c_str(), 0755), 0);
    program.key("q");
    EXPECT_EQ(program.waitForExit(), 0);
}

// A symbolic link named testFile.bullet stays a link; the file it points at gets the dump, in a
// folder that takes new files and in one that does not.
TEST(Program, TheDumpIsWrittenThroughASymbolicLink) {
    ProgramUnderTest program(
        ProgramUnderTest::Options{{}, false, ProgramUnderTest::permissionsBind()});
    program.waitForWindow();
    const std::string elsewhere = program.folder() + "/elsewhere";
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0755), 0);
    const std::string target = elsewhere + "/kept.bullet";
    // A relative target is resolved from the link's own folder, so this names the same file as the
    // path above. It does not exist yet: the first dump has to create it through the dangling
    // link.
    ASSERT_EQ(::symlink("elsewhere/kept.bullet", program.dumpPath().c_str()), 0);

    struct Case {
        const char* what;
        mode_t folderMode;
    };
    // The order matters: the first case creates the target, which the second can then only
    // rewrite.
    const Case cases[] = {{"writable folder", 0755}, {"folder that takes no new file", 0555}};
    size_t bodies = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::chmod(elsewhere.c_str(), c.folderMode), 0);
        program.key("e");
        const LoadedDump read = program.dump();
        ASSERT_TRUE(read.loaded) << program.stderrText();
        // The 'e' before each dump adds a figure, so a file left over from the first case would
        // not pass in the second.
        EXPECT_GT(read.bodies.size(), bodies) << "a dump of the world as it is now";
        bodies = read.bodies.size();
        struct stat link {};
        // Unlike stat, lstat examines the link itself and not the file it points at.
        ASSERT_EQ(::lstat(program.dumpPath().c_str(), &link), 0);
        EXPECT_TRUE(S_ISLNK(link.st_mode)) << "the link was replaced";
        EXPECT_EQ(readWorldDumpFile(target).bodies.size(), bodies);
        EXPECT_EQ(program.stderrText(), "");
    }
    ASSERT_EQ(::chmod(elsewhere.c_str(), 0755), 0);
    const std::string listing = ProgramUnderTest::run("ls -A '" + elsewhere + "'");
    EXPECT_EQ(listing, "kept.bullet\n") << "a temporary file was left";
    program.key("q");
    EXPECT_EQ(program.waitForExit(), 0);
}

}  // namespace
