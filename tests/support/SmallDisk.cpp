#include "tests/support/SmallDisk.h"

#include <sys/mount.h>
#include <sys/stat.h>

SmallDisk::SmallDisk(const std::string& at) : path(at) {
    ::mkdir(path.c_str(), 0755);
    mounted = ::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=64k") == 0;
}

SmallDisk::~SmallDisk() {
    if (mounted)
        ::umount(path.c_str());
}
