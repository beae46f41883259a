// A flood of 'e' in one step, as a recording or a key held on a slow frame can bring: the memory
// of the program stays within a bound (the README's), measured on a child process.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/support/SceneFixture.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define JOINT6DOF_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JOINT6DOF_ADDRESS_SANITIZER 1
#endif
#endif

// The README's bound: 1500 presses of 'e' before one step, then two seconds of steps, take less
// than this above what the set-up took. AddressSanitizer keeps up to 256 MB of freed memory from
// reuse and pads every allocation (the flood measured 459 MB there, 57 MB without it); without a
// bound on the spawns the flood takes gigabytes either way.
#ifdef JOINT6DOF_ADDRESS_SANITIZER
constexpr long kBoundKilobytes = 1024 * 1024;
#else
constexpr long kBoundKilobytes = 256 * 1024;
#endif
constexpr int kPresses = 1500;
constexpr int kFrames = 120;

long residentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string field;
    while (status >> field) {
        if (field == "VmRSS:") {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }
    }
    return 0;
}

TEST(SpawnFlood, FifteenHundredPressesInOneStepStayWithinTheMemoryBound) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        SceneUnderTest scene;
        rusage setUp{};
        ::getrusage(RUSAGE_SELF, &setUp);
        const long baseline = setUp.ru_maxrss;
        if (::write(pipeEnds[1], &baseline, sizeof baseline) != sizeof baseline)
            ::_exit(2);
        for (int i = 0; i < kPresses; ++i)
            scene.stage.onKey('e', 0, 0);
        scene.step(kFrames);
        // Every press is a figure a step, none lost.
        ::_exit(scene.stage.ragdolls.size() == 2 + kFrames ? 0 : 3);
    }
    ::close(pipeEnds[1]);
    long baseline = 0;
    ASSERT_EQ(::read(pipeEnds[0], &baseline, sizeof baseline), ssize_t(sizeof baseline));
    ::close(pipeEnds[0]);

    // Watched as it runs, so that a program without the bound does not take the machine's memory
    // before it ends.
    int status = 0;
    rusage usage{};
    bool killed = false;
    while (::wait4(child, &status, WNOHANG, &usage) == 0) {
        if (residentKilobytes(child) - baseline > kBoundKilobytes) {
            ::kill(child, SIGKILL);
            killed = true;
        }
        ::usleep(5000);
    }
    EXPECT_FALSE(killed) << "the flood went past " << kBoundKilobytes / 1024 << " MB";
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: not one figure a step";
    EXPECT_LT(usage.ru_maxrss - baseline, kBoundKilobytes)
        << "peak " << usage.ru_maxrss / 1024 << " MB, " << baseline / 1024 << " MB after set-up";
    std::printf("peak %ld MB, %ld MB after set-up\n", usage.ru_maxrss / 1024, baseline / 1024);
}

}  // namespace
