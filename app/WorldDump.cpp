#include "app/WorldDump.h"

#include <BulletDynamics/Dynamics/btDynamicsWorld.h>
#include <LinearMath/btSerializer.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool writeAll(int fd, const unsigned char* data, size_t size, std::string& error) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            return false;
        }
        data += written;
        size -= size_t(written);
    }
    return true;
}

}  // namespace

bool writeWorldDump(btDynamicsWorld* world, const std::string& path, std::string& error) {
    if (world == nullptr) {
        error = "there is no world";
        return false;
    }
    // A total size of 0 lets the serializer grow with the world instead of overrunning a fixed
    // buffer.
    auto serializer = std::make_unique<btDefaultSerializer>(0);
    world->serialize(serializer.get());

    std::string temporary = folderOf(path) + "/.testFile.XXXXXX";
    std::unique_ptr<char[]> name(new char[temporary.size() + 1]);
    std::memcpy(name.get(), temporary.c_str(), temporary.size() + 1);
    const int fd = ::mkstemp(name.get());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // mkstemp makes the file private; give it the permissions a plain fopen would have.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);

    bool ok = writeAll(fd, serializer->getBufferPointer(), size_t(serializer->getCurrentBufferSize()),
                       error);
    if (ok && ::fsync(fd) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    if (ok && std::rename(name.get(), path.c_str()) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (!ok) ::unlink(name.get());
    return ok;
}
