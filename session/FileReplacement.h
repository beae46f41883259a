#pragma once

#include <cstddef>
#include <string>

// Replaces `path` with the `size` bytes at `data`. The bytes go to a temporary file in the same
// folder, flushed to the disk and renamed over `path` only once it is complete, so a failed or
// interrupted write leaves the previous file as it was and no temporary file. Where the folder
// takes no new file (or refuses the rename) the bytes are written straight into `path` instead,
// after room for all of them has been reserved; only a file system that cannot reserve room can
// then leave a partly written file, and the error says so. Either way the file ends where the
// bytes end, and a file that is replaced keeps its permission bits (a new file gets what the
// umask leaves of 0666). A symbolic link at `path` is kept: the file it points at gets the
// bytes. In a folder that anyone may write to with the sticky bit (such as /tmp) a link is
// followed only when its owner is the user or the folder's owner; any other is refused.
// On failure returns false with the reason in `error`.
bool replaceFileWith(const std::string& path, const unsigned char* data, size_t size,
                     std::string& error);

// The same for the bytes of `bytes`.
inline bool replaceFile(const std::string& path, const std::string& bytes, std::string& error) {
    return replaceFileWith(path, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                           error);
}
