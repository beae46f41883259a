/*
 * Mounts a 64 KiB tmpfs for as long as an object lives and fills it with one growing file, so that
 * a test can meet a disk without room.
 */
#include "tests/support/SmallDisk.h"

#include <sys/mount.h>
#include <sys/stat.h>

#include <fstream>

SmallDisk::SmallDisk(const std::string& at) : path(at) {
    ::mkdir(path.c_str(), 0755);
    mounted = ::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=64k") == 0;
}

SmallDisk::~SmallDisk() {
    if (mounted)
        ::umount(path.c_str());
}

void fillDisk(const std::string& folder, long long left) {
    std::ofstream filler(folder + "/filler", std::ios::binary);
    const std::string block(1024, 'f');
    // Each pass adds 1 KiB and flushes it, so that the size read below includes it. With left =
    // 8192 the loop ends at 57344 bytes.
    for (;;) {
        filler.write(block.data(), std::streamsize(block.size()));
        filler.flush();
        if (!filler)
            return;
        struct stat info {};
        ::stat((folder + "/filler").c_str(), &info);
        // tmpfs counts whole pages: stop while a few pages are left.
        if (info.st_size + left >= 64 * 1024)
            return;
    }
}
