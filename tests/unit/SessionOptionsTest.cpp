// The session options are taken out of the command line; the rest goes on to GLUT in order. A
// command line whose files would clash is refused.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/WorldDump.h"
#include "session/SessionOptions.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// Builds command lines by hand, runs them through takeSessionOptions and compares the options, the
// message and the arguments that remain. The tests go through take(), which makes the argv, calls
// the parser and copies the results into a Taken. Tests that depend on files first create a
// TemporaryFolder and fill it by relative paths, because the parser's answer on --record and
// --frames depends on what the names refer to on disk. The frame range is tested by calling
// fromWithinRecording directly, as it needs the recording's frame count, which a command line does
// not hold.
void writeFile(const std::string& path) {
    std::ofstream(path) << "a file\n";
}

// The outcome of one call, refused or not. The strings in left are copies, so they outlive the
// argument strings that argv points into, which end with take().
struct Taken {
    bool ok = false;
    SessionOptions options;
    std::string error;
    std::vector<std::string> left;  // what GLUT gets, after the program's name
};

// Takes its arguments by value because argv needs writable strings that it can point into. The
// program's name must go in before the pointers are gathered: inserting moves the strings, and
// pointers taken earlier would no longer be valid.
Taken take(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "joint6dof");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    // Ends argv with a null pointer, as main() receives it. The count leaves it out: {"-display",
    // ":3"} gives argc 3 and four pointers.
    argv.push_back(nullptr);
    int argc = int(arguments.size());
    Taken taken;
    // Set before the call, since a --record path is refused when it names this file.
    taken.options.dumpFile = kWorldDumpFile;  // as the program names it
    taken.ok = takeSessionOptions(argc, argv.data(), taken.options, taken.error);
    // By now argc is the reduced count. For "-gldebug --record s.txt --no-pacing -iconic" it goes
    // in as 6 and comes back as 3, so the loop reads the two arguments that remain after the
    // program's name.
    for (int i = 1; i < argc; ++i)
        taken.left.push_back(argv[i]);
    // The shortened argv must again end with a null pointer at its new count. This is checked for
    // refused command lines too, as they also come through here.
    EXPECT_EQ(argv[argc], nullptr);
    return taken;
}

TEST(SessionOptions, TheOptionsAreTakenOutAndTheRestGoesToGlutInOrder) {
    const Taken none = take({"-display", ":3"});
    ASSERT_TRUE(none.ok);
    EXPECT_TRUE(none.options.pacing);
    EXPECT_EQ(none.options.recordPath, "");
    EXPECT_EQ(none.left, (std::vector<std::string>{"-display", ":3"}));

    // The session options stand between two of GLUT's, so closing the gaps has to keep the order
    // of the rest. The file name leaves together with --record.
    const Taken record = take({"-gldebug", "--record", "s.txt", "--no-pacing", "-iconic"});
    ASSERT_TRUE(record.ok);
    EXPECT_EQ(record.options.recordPath, "s.txt");
    EXPECT_FALSE(record.options.pacing);
    EXPECT_EQ(record.left, (std::vector<std::string>{"-gldebug", "-iconic"}));

    // "./--check" is the file to replay because it does not start with "--"; the --check at the
    // end is the option.
    const Taken replay = take({"--replay", "./--check", "--no-window", "--check"});
    ASSERT_TRUE(replay.ok) << replay.error;
    EXPECT_EQ(replay.options.replayPath, "./--check");
    EXPECT_TRUE(replay.options.noWindow);
    EXPECT_TRUE(replay.options.check);
    EXPECT_TRUE(replay.left.empty());

    // GLUT's own values stay GLUT's.
    const Taken glut = take({"-display", "--no-pacing", "--replay", "r.txt"});
    ASSERT_TRUE(glut.ok);
    EXPECT_TRUE(glut.options.pacing);
    // -display takes a value, so the "--no-pacing" after it is that value and pacing stays on.
    // Looking for option names alone would take it out and leave -display without its value.
    EXPECT_EQ(glut.left, (std::vector<std::string>{"-display", "--no-pacing"}));
}

TEST(SessionOptions, CommandLinesThatDoNotGoTogetherAreRefused) {
    EXPECT_EQ(take({"--record"}).error, "--record needs a FILE");
    // An empty FILE gets the same message as a missing one.
    EXPECT_EQ(take({"--replay", ""}).error, "--replay needs a FILE");
    EXPECT_EQ(take({"--record", "a", "--replay", "b"}).error,
              "--record and --replay do not go together");
    EXPECT_EQ(take({"--no-window"}).error, "--no-window needs --replay FILE");
    EXPECT_EQ(take({"--check", "--record", "a"}).error, "--check needs --replay FILE");
    EXPECT_FALSE(take({"--check"}).ok);
    // An option where FILE belongs is not taken for a file name.
    EXPECT_EQ(take({"--record", "--replay", "x.txt"}).error,
              "--record needs a FILE, not the option \"--replay\"; name a file that starts with "
              "\"--\" as ./--replay");
    EXPECT_EQ(take({"--replay", "--check"}).error,
              "--replay needs a FILE, not the option \"--check\"; name a file that starts with "
              "\"--\" as ./--check");
    EXPECT_TRUE(take({"--record", "-x.txt"}).ok) << "one dash is a file name like any other";
}

// --from takes a whole frame number 0 or more within the recording; it and --any-build go with
// --replay only, --from in a window only.
TEST(SessionOptions, FromAndAnyBuildAreTakenWithAReplayAndRefusedOtherwise) {
    // "0120" is read as decimal 120; read as octal it would be 80.
    const Taken both = take({"--replay", "r.txt", "--from", "0120", "--any-build", "-iconic"});
    ASSERT_TRUE(both.ok) << both.error;
    EXPECT_EQ(both.options.fromFrame, 120);
    EXPECT_TRUE(both.options.anyBuild);
    EXPECT_EQ(both.left, (std::vector<std::string>{"-iconic"}));
    const Taken neither = take({"--replay", "r.txt"});
    // -1 means not given, because 0 is itself a valid frame.
    EXPECT_EQ(neither.options.fromFrame, -1);
    EXPECT_FALSE(neither.options.anyBuild);

    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // The message ends here when the value is missing; otherwise the rejected argument follows in
    // quotes, even when it is empty.
    const std::string number = "--from needs a FRAME, a whole number 0 or more";
    // The whole argument must be digits, so a sign, a fraction or a trailing letter is refused.
    // The 19-digit number would still fit a signed 64-bit integer, so the accepted range is
    // narrower than that type's.
    const Case cases[] = {
        {{"--replay", "r.txt", "--from"}, number},
        {{"--replay", "r.txt", "--from", "-5"}, number + ", not \"-5\""},
        {{"--replay", "r.txt", "--from", "12x"}, number + ", not \"12x\""},
        {{"--replay", "r.txt", "--from", "1.5"}, number + ", not \"1.5\""},
        {{"--replay", "r.txt", "--from", ""}, number + ", not \"\""},
        {{"--replay", "r.txt", "--from", "+3"}, number + ", not \"+3\""},
        {{"--replay", "r.txt", "--from", "1234567890123456789"},
         number + ", not \"1234567890123456789\""},
        {{"--from", "10"}, "--from needs --replay FILE"},
        {{"--any-build"}, "--any-build needs --replay FILE"},
        {{"--record", "s.txt", "--any-build"}, "--any-build needs --replay FILE"},
        {{"--replay", "r.txt", "--no-window", "--from", "10"},
         "--from shows the frames from FRAME on in a window; without a window (--no-window) "
         "there is nothing to show"},
    };
    for (const Case& c : cases) {
        const Taken taken = take(c.arguments);
        EXPECT_FALSE(taken.ok) << c.error;
        EXPECT_EQ(taken.error, c.error);
    }

    // Within the recording: 0 up to its last frame.
    std::string error;
    SessionOptions options;
    options.replayPath = "r.txt";
    // -1 passes as the option not given. With 600 frames the value 600 itself is still accepted,
    // and 601 is the first one refused.
    for (const long long from : {-1ll, 0ll, 599ll, 600ll}) {
        options.fromFrame = from;
        EXPECT_TRUE(fromWithinRecording(options, 600, error)) << from;
    }
    options.fromFrame = 601;
    EXPECT_FALSE(fromWithinRecording(options, 600, error));
    EXPECT_EQ(error, "--from 601: the recording r.txt has 600 frames; FRAME is 0..600");
}

// The paths that name the file '=' dumps the world to, or the recording to replay, from a
// folder with the dump, a sub-folder, a link to the folder and links to files.
TEST(SessionOptions, ARecordingOntoTheDumpOrTheReplayedFileIsRefused) {
    TemporaryFolder folder;  // the working folder, where the dump goes
    ASSERT_EQ(::mkdir("sub", 0755), 0);
    ASSERT_EQ(::symlink(".", "here"), 0);
    ASSERT_EQ(::symlink("testFile.bullet", "to-dump"), 0);  // dangling until the dump exists
    // A link's target is resolved from the folder the link is in, here sub, hence the "..".
    ASSERT_EQ(::symlink("../testFile.bullet", "sub/up-to-dump"), 0);
    ASSERT_EQ(::symlink("session.txt", "to-session"), 0);

    const std::string dumpOnto = ": '=' dumps the world to that file (testFile.bullet)";
    // Compares the whole message, which must show the path as it was typed and not the file it
    // resolves to.
    const auto refused = [&](const std::string& path) {
        return take({"--record", path}).error == "--record " + path + dumpOnto +
                                                     " and would replace the recording; record "
                                                     "to another file";
    };
    const std::string dumpNames[] = {"testFile.bullet",        "./testFile.bullet",
                                     "sub/../testFile.bullet", folder.path() + "/testFile.bullet",
                                     "here/testFile.bullet",   "to-dump",
                                     "sub/up-to-dump"};
    // Names that come close without being the dump: a longer name, the same name in another
    // folder, and a link to a different file.
    const std::string otherNames[] = {"session.txt", "testFile.bullet.txt", "sub/testFile.bullet",
                                      "to-session"};
    // The pass without the dump must come first, as the files made in the second pass stay. In the
    // first, the names have to be matched although the file they lead to does not exist yet.
    for (const bool dumpExists : {false, true}) {
        SCOPED_TRACE(dumpExists ? "the dump exists" : "no dump yet");
        if (dumpExists) {
            writeFile("testFile.bullet");
            writeFile("session.txt");
            // A hard link can be made only once the dump exists. Its path has nothing in common
            // with the dump's and there is no link to follow, so only the identity of the file
            // gives it away.
            ASSERT_EQ(::link("testFile.bullet", "hard-link"), 0);
            EXPECT_TRUE(refused("hard-link")) << "a hard link to the dump";
        }
        for (const std::string& name : dumpNames)
            EXPECT_TRUE(refused(name)) << name;
        for (const std::string& name : otherNames) {
            const Taken taken = take({"--record", name});
            EXPECT_TRUE(taken.ok) << name << ": " << taken.error;
        }
    }

    // Both names lead to session.txt, one through two links, and this message takes the place of
    // the general one about the two options. The file exists since the loop's second pass.
    EXPECT_EQ(take({"--record", "session.txt", "--replay", "here/to-session"}).error,
              "--record and --replay name the same file");
    EXPECT_EQ(take({"--replay", "./session.txt", "--record", "session.txt"}).error,
              "--record and --replay name the same file");
    EXPECT_EQ(take({"--record", "new.txt", "--replay", "session.txt"}).error,
              "--record and --replay do not go together");
}

// The folder is examined while the options are taken, so "out" has to exist before the first call,
// and plain.txt is there as a name that exists but is no folder.
TEST(SessionOptions, TheFramesOfAReplayAreTakenOrRefusedBeforeAnyWindow) {
    TemporaryFolder folder;
    ASSERT_EQ(::mkdir("out", 0755), 0);
    writeFile("plain.txt");
    const Taken frames =
        take({"--replay", "r.txt", "--frames", "out", "--every", "120", "--fixed-clock", "-x"});
    ASSERT_TRUE(frames.ok) << frames.error;
    EXPECT_EQ(frames.options.framesFolder, "out");
    EXPECT_EQ(frames.options.every, 120);
    EXPECT_TRUE(frames.options.fixedClock);
    EXPECT_EQ(frames.left, (std::vector<std::string>{"-x"}));
    // An every of 0 can only mean not given, since a typed "0" is refused below.
    const Taken plain = take({"--replay", "r.txt", "--frames", "out"});
    ASSERT_TRUE(plain.ok) << plain.error;
    EXPECT_EQ(plain.options.every, 0) << "not given: every frame";
    EXPECT_FALSE(plain.options.fixedClock);
    // --every may come before the --frames it depends on.
    EXPECT_TRUE(take({"--replay", "r.txt", "--every", "1", "--frames", "out"}).ok);
    EXPECT_TRUE(take({"--replay", "r.txt", "--fixed-clock"}).ok);

    // 99999999999 consists of digits only but is beyond a 32-bit int, whose largest value is
    // 2147483647; it is refused with the same message as "2x", not cut down to fit.
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } refused[] = {
        {{"--frames", "out"}, "--frames needs --replay FILE"},
        {{"--record", "s.txt", "--frames", "out"}, "--frames needs --replay FILE"},
        {{"--every", "2"}, "--every needs --replay FILE"},
        {{"--fixed-clock"}, "--fixed-clock needs --replay FILE"},
        {{"--replay", "r.txt", "--every", "2"}, "--every needs --frames DIR"},
        {{"--replay", "r.txt", "--frames", "out", "--every", "0"},
         "--every needs a whole number of frames from 1 up, not \"0\""},
        {{"--replay", "r.txt", "--frames", "out", "--every", "-3"},
         "--every needs a whole number of frames from 1 up, not \"-3\""},
        {{"--replay", "r.txt", "--frames", "out", "--every", "2x"},
         "--every needs a whole number of frames from 1 up, not \"2x\""},
        {{"--replay", "r.txt", "--frames", "out", "--every", "99999999999"},
         "--every needs a whole number of frames from 1 up, not \"99999999999\""},
        {{"--replay", "r.txt", "--frames", "out", "--every"},
         "--every needs a whole number of frames from 1 up"},
        {{"--replay", "r.txt", "--frames"}, "--frames needs a folder (DIR)"},
        {{"--replay", "r.txt", "--frames", "--every", "2"},
         "--frames needs a folder (DIR), not the option \"--every\"; name a folder that "
         "starts with \"--\" as ./--every"},
        {{"--replay", "r.txt", "--frames", "out", "--no-window"},
         "--frames needs a window, to draw the frames in: it does not go with --no-window"},
        {{"--replay", "r.txt", "--frames", "missing"}, "--frames missing: no such folder"},
        {{"--replay", "r.txt", "--frames", "plain.txt"}, "--frames plain.txt: not a folder"},
    };
    for (const auto& c : refused) {
        const Taken taken = take(c.arguments);
        EXPECT_FALSE(taken.ok) << c.error;
        EXPECT_EQ(taken.error, c.error);
    }
    // Accepted and refused command lines above have both named this folder, and it must still be
    // as empty as mkdir made it.
    EXPECT_EQ(listFolder("out"), "") << "the folder's check left a file";
}

}  // namespace
