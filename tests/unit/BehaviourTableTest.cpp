// The figures' behaviour as a whole, against the table checked in at tests/reference/behaviour.txt
// (made again by scripts/behaviour-table when a change of behaviour is meant).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/BehaviourTable.h"

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// On x86-64 the physics is the same over GCC and clang, optimised or not and with the
// sanitizers (SSE2 arithmetic, no fused multiply-add), so the table must match to the last digit;
// elsewhere every number may differ by a tenth of itself plus one unit of its last digit.
#if defined(__x86_64__) && !defined(__FMA__)
constexpr bool kExact = true;
#else
constexpr bool kExact = false;
#endif

bool numbersAgree(const std::string& expected, const std::string& actual) {
    std::istringstream e(expected), a(actual);
    for (std::string x, y; e >> x;) {
        if (!(a >> y))
            return false;
        char* endX = nullptr;
        char* endY = nullptr;
        const double vx = std::strtod(x.c_str(), &endX);
        const double vy = std::strtod(y.c_str(), &endY);
        if (*endX != '\0' || *endY != '\0' || endX == x.c_str()) {
            if (x != y)
                return false;
            continue;
        }
        const size_t dot = x.find('.');
        const double unit =
            dot == std::string::npos ? 1 : std::pow(10.0, -double(x.size() - dot - 1));
        if (std::fabs(vx - vy) > 0.1 * std::fabs(vx) + unit)
            return false;
    }
    std::string rest;
    return !(a >> rest);
}

TEST(BehaviourTable, EveryAnimationFromEveryStartingStateDoesWhatTheCheckedInTableSays) {
    std::ifstream file(JOINT6DOF_SOURCE_DIR "/tests/reference/behaviour.txt");
    ASSERT_TRUE(file) << "tests/reference/behaviour.txt: make it with scripts/behaviour-table";
    std::stringstream checkedIn;
    checkedIn << file.rdbuf();
    const std::vector<std::string> expected = linesOf(checkedIn.str());
    const std::vector<std::string> actual = linesOf(behaviourTable());
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        if (kExact)
            EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
        else
            EXPECT_TRUE(numbersAgree(expected[i], actual[i]))
                << "line " << i + 1 << "\n  checked in: " << expected[i]
                << "\n  now:        " << actual[i];
    }
}

// The comparison used where the table may differ in its last digits.
TEST(BehaviourTable, NumbersAgreeWithinATenthAndTheLastDigitAndWordsExactly) {
    EXPECT_TRUE(numbersAgree("Gym spawn 171 4.81 -2.8", "Gym spawn 171 4.81 -2.8"));
    EXPECT_TRUE(numbersAgree("Gym spawn 171 4.81 -2.8", "Gym spawn 180 4.90 -3.1"));
    EXPECT_FALSE(numbersAgree("Gym spawn 171 4.81 -2.8", "Gym spawn 200 4.81 -2.8"));
    EXPECT_FALSE(numbersAgree("Gym spawn 171 4.81 -2.8", "Gym spawn 171 4.81 -3.2"));
    EXPECT_FALSE(numbersAgree("Gym spawn 171", "Walk spawn 171"));
    EXPECT_FALSE(numbersAgree("Gym spawn 171", "Gym spawn 171 4.81"));
    EXPECT_FALSE(numbersAgree("Gym spawn 171 4.81", "Gym spawn 171"));
}

}  // namespace
