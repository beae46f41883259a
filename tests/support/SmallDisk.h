#pragma once

#include <string>

// A tmpfs of 64 KiB mounted at `at` (made if need be) for the object's lifetime: a disk that
// fills up. Mounting it needs root (CAP_SYS_ADMIN); `mounted` says whether it worked.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& at);
    ~SmallDisk();

    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted = false;
    const std::string path;
};

// Fills the disk at `folder` with one file, "filler", until no more than `left` bytes of room
// remain.
void fillDisk(const std::string& folder, long long left);
