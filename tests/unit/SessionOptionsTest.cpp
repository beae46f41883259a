// The session options are taken out of the command line; the rest goes on to GLUT in order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SessionOptions.h"

namespace {

// What one call of takeSessionOptions leaves behind, copied out so that a test can look at it
// after the argument strings are gone.
struct Taken {
    bool ok = false;
    SessionOptions options;
    std::string error;
    std::vector<std::string> left;  // what GLUT gets, after the program's name
};

// The strings are held by value because argv needs writable characters, and all of them are in
// place before the first pointer is taken: a later insert could move them and leave argv dangling.
Taken take(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "joint6dof");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    // As in main, the array ends with a null pointer that argc does not count.
    argv.push_back(nullptr);
    int argc = int(arguments.size());
    Taken taken;
    taken.ok = takeSessionOptions(argc, argv.data(), taken.options, taken.error);
    for (int i = 1; i < argc; ++i)
        taken.left.push_back(argv[i]);
    // Taking options out has to move the null down too: in the "--record" case below argc goes
    // from 6 to 3, so argv[3] must be null.
    EXPECT_EQ(argv[argc], nullptr);
    return taken;
}

TEST(SessionOptions, TheOptionsAreTakenOutAndTheRestGoesToGlutInOrder) {
    const Taken none = take({"-display", ":3"});
    ASSERT_TRUE(none.ok);
    EXPECT_TRUE(none.options.pacing);
    EXPECT_EQ(none.options.recordPath, "");
    EXPECT_EQ(none.left, (std::vector<std::string>{"-display", ":3"}));

    const Taken record = take({"-gldebug", "--record", "s.txt", "--no-pacing", "-iconic"});
    ASSERT_TRUE(record.ok);
    EXPECT_EQ(record.options.recordPath, "s.txt");
    EXPECT_FALSE(record.options.pacing);
    EXPECT_EQ(record.left, (std::vector<std::string>{"-gldebug", "-iconic"}));

    // The first "--check" is used up as the FILE, so it is the last one that sets the check
    // option.
    const Taken replay = take({"--replay", "--check", "--no-window", "--check"});
    ASSERT_TRUE(replay.ok) << replay.error;
    EXPECT_EQ(replay.options.replayPath, "--check") << "FILE is the next argument, whatever";
    EXPECT_TRUE(replay.options.noWindow);
    EXPECT_TRUE(replay.options.check);
    EXPECT_TRUE(replay.left.empty());

    // GLUT's own values stay GLUT's.
    const Taken glut = take({"-display", "--no-pacing", "--replay", "r.txt"});
    // "-display" takes a value, so the "--no-pacing" after it stays in place and pacing stays on,
    // while the later "--replay" is still taken out.
    ASSERT_TRUE(glut.ok);
    EXPECT_TRUE(glut.options.pacing);
    EXPECT_EQ(glut.left, (std::vector<std::string>{"-display", "--no-pacing"}));
}

TEST(SessionOptions, CommandLinesThatDoNotGoTogetherAreRefused) {
    EXPECT_EQ(take({"--record"}).error, "--record needs a FILE");
    // An empty FILE is refused with the same kind of message as a missing one.
    EXPECT_EQ(take({"--replay", ""}).error, "--replay needs a FILE");
    EXPECT_EQ(take({"--record", "a", "--replay", "b"}).error,
              "--record and --replay do not go together");
    EXPECT_EQ(take({"--no-window"}).error, "--no-window needs --replay FILE");
    // A recording does not stand in for the replay that "--check" needs.
    EXPECT_EQ(take({"--check", "--record", "a"}).error, "--check needs --replay FILE");
    EXPECT_FALSE(take({"--check"}).ok);
}

}  // namespace
