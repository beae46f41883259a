#pragma once

#include <cstdint>

// While it lives, file permissions bind the calling thread as they bind an ordinary user: it
// takes the capabilities that override them (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, which root
// holds) out of the thread's effective set and puts them back when it ends. A thread without
// them is left as it is.
class BoundPermissions {
public:
    BoundPermissions();
    ~BoundPermissions();

    BoundPermissions(const BoundPermissions&) = delete;
    BoundPermissions& operator=(const BoundPermissions&) = delete;

private:
    bool changed = false;
    std::uint32_t effective[2] = {0, 0};
};
