#pragma once

#include <string>

// Writes `bytes` to a temporary file in `path`'s folder, flushes it to the disk and renames it to
// `path` once it is complete: `path` is either the whole new file or as it was. On failure (a
// full disk, a folder that takes no new file) the temporary file is removed and `error` says why.
bool replaceFile(const std::string& path, const std::string& bytes, std::string& error);
