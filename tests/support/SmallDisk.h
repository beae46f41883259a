#pragma once

#include <string>

// A tmpfs of 64 KiB mounted at `at` for the object's lifetime (root only: `mounted` says).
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
