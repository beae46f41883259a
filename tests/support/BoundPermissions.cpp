/*
 * The constructor lowers the calling thread's effective capabilities and the destructor restores
 * them, so both must run on the same thread.
 */
#include "tests/support/BoundPermissions.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>

namespace {

// Version 3 splits each set into two 32-bit words, hence two structs; pid 0 means the calling
// thread.
bool readCapabilities(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

bool writeCapabilities(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
}

constexpr std::uint32_t kOverrides =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);  // both in the first word

}  // namespace

BoundPermissions::BoundPermissions() {
    __user_cap_data_struct data[2]{};
    if (!readCapabilities(data))
        throw std::runtime_error("capget failed");
    if ((data[0].effective & kOverrides) == 0)
        return;
    effective[0] = data[0].effective;
    effective[1] = data[1].effective;
    // Only the effective set is cut. The bits stay permitted, which lets the destructor raise them
    // again.
    data[0].effective &= ~kOverrides;
    if (!writeCapabilities(data))
        throw std::runtime_error("capset failed");
    changed = true;
}

BoundPermissions::~BoundPermissions() {
    if (!changed)
        return;
    // Read afresh so that only the effective words are put back.
    __user_cap_data_struct data[2]{};
    if (readCapabilities(data)) {
        data[0].effective = effective[0];
        data[1].effective = effective[1];
        writeCapabilities(data);
    }
}
