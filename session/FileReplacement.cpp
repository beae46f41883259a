#include "session/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool writeAll(int fd, const unsigned char* data, size_t size, std::string& error) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            error = std::strerror(errno);
            return false;
        }
        data += written;
        size -= size_t(written);
    }
    return true;
}

// Flushes the open file to the disk and closes it (always); `ok` says whether it was written.
bool closeFile(int fd, bool ok, std::string& error) {
    if (ok && ::fsync(fd) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    return ok;
}

// Writes the bytes to the open file, flushes them to the disk and closes it (always).
bool finishFile(int fd, const unsigned char* data, size_t size, std::string& error) {
    return closeFile(fd, writeAll(fd, data, size, error), error);
}

// Writes the bytes straight into `path`, never through a symbolic link (the caller has followed
// them). Room for the whole dump is reserved before a byte of the old file is touched, so a disk
// without room (or a file-size limit below the dump) fails with the old file as it was. A file
// system that reserves nothing (EOPNOTSUPP) gets the write unreserved; a failure part way then
// leaves a partly written file, and the error says so.
bool writeInPlace(const std::string& path, const unsigned char* data, size_t size,
                  std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat before {};
    ::fstat(fd, &before);
    if (::fallocate(fd, 0, 0, off_t(size)) != 0 && errno != EOPNOTSUPP) {
        error = std::strerror(errno);
        // A reservation that fails part way may have lengthened the file: cut it back.
        if (::ftruncate(fd, before.st_size) != 0)
            error += "; the file may have grown by zeros at its end";
        ::close(fd);
        return false;
    }
    bool ok = writeAll(fd, data, size, error);
    if (ok && ::ftruncate(fd, off_t(size)) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    const bool touched = ::lseek(fd, 0, SEEK_CUR) > 0;
    ok = closeFile(fd, ok, error);
    if (!ok && touched)
        error += "; a partly written file was left in its place";
    return ok;
}

// The permission bits of the file at `path`, or, when there is none, those a new file gets under
// the umask.
mode_t permissionsFor(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return info.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Whether the symbolic link at `path` (`link`, its lstat) may be followed. In a folder that
// anyone may write to and whose sticky bit keeps each entry to its owner (such as /tmp), anyone
// could have put a link there to a file of the user's; it is followed only when its owner is the
// user or the folder's owner, as the kernel's protected_symlinks rule has it.
bool mayFollowLink(const std::string& path, const struct stat& link, std::string& error) {
    struct stat folder {};
    if (::stat(folderOf(path).c_str(), &folder) != 0) {
        error = std::strerror(errno);
        return false;
    }
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    if (!shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid)
        return true;
    error = "it is a symbolic link of another user (uid " + std::to_string(link.st_uid) +
            ") in a folder open to everyone; it is not followed";
    return false;
}

// Follows the symbolic links from `path` one by one, each only as mayFollowLink allows; `file`
// gets the path where they end (a file, or none yet).
bool followLinks(const std::string& path, std::string& file, std::string& error) {
    file = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(file.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        if (!mayFollowLink(file, info, error))
            return false;
        std::string target(size_t(PATH_MAX), '\0');
        const ssize_t length = ::readlink(file.c_str(), &target[0], target.size());
        if (length < 0) {
            error = std::strerror(errno);
            return false;
        }
        target.resize(size_t(length));
        file = target[0] == '/' ? target : folderOf(file) + "/" + target;
    }
    error = std::strerror(ELOOP);
    return false;
}

enum class Replace { Done, Failed, FolderRefused };

// Writes the bytes to a temporary file next to `path` and renames it over `path` once complete.
Replace replaceAtomically(const std::string& path, const unsigned char* data, size_t size,
                          std::string& error) {
    const auto slash = path.rfind('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temporary = folderOf(path) + "/." + base + ".XXXXXX";
    std::unique_ptr<char[]> name(new char[temporary.size() + 1]);
    std::memcpy(name.get(), temporary.c_str(), temporary.size() + 1);
    const int fd = ::mkstemp(name.get());
    if (fd < 0) {
        const int reason = errno;
        error = std::strerror(reason);
        return reason == EACCES || reason == EPERM ? Replace::FolderRefused : Replace::Failed;
    }
    // mkstemp makes the file private; give it the permission bits of the file it replaces, as a
    // write in place would keep them, or those a plain fopen gives a new file.
    ::fchmod(fd, permissionsFor(path));

    bool ok = finishFile(fd, data, size, error);
    if (ok && std::rename(name.get(), path.c_str()) != 0) {
        const int reason = errno;
        error = std::strerror(reason);
        // A folder with the sticky bit lets nobody but the owner replace a file in it.
        const bool refused = reason == EACCES || reason == EPERM;
        ::unlink(name.get());
        return refused ? Replace::FolderRefused : Replace::Failed;
    }
    if (!ok) {
        ::unlink(name.get());
        return Replace::Failed;
    }
    return Replace::Done;
}

}  // namespace

bool replaceFileWith(const std::string& path, const unsigned char* data, size_t size,
                     std::string& error) {
    // A symbolic link stays and the file it points at gets the dump, unless someone else may
    // have planted it.
    std::string file;
    if (!followLinks(path, file, error))
        return false;
    struct stat info {};
    if (file != path && ::stat(file.c_str(), &info) != 0)  // dangling: the write makes its file
        return writeInPlace(file, data, size, error);
    switch (replaceAtomically(file, data, size, error)) {
        case Replace::Done:
            return true;
        case Replace::Failed:
            return false;
        case Replace::FolderRefused:
            break;
    }
    // The folder takes no new file, but the dump itself may still be writable. No link is
    // followed here: the links to `file` were followed above.
    return writeInPlace(file, data, size, error);
}
