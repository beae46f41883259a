// Test main for the tests that need an X server: each test process gets its own private Xvfb.

#include <gtest/gtest.h>

#include "tests/support/PrivateDisplay.h"

namespace {

class PrivateDisplayEnvironment : public ::testing::Environment {
public:
    void SetUp() override { startPrivateDisplay(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new PrivateDisplayEnvironment);
    return RUN_ALL_TESTS();
}
