#pragma once

#include <string>
#include <vector>

// A picture of 8-bit RGB pixels, its top row first.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // 3 bytes a pixel, row by row
};

// Writes the picture as a PNG file, atomically: the bytes go to a temporary file in the folder of
// `path`, which takes its name only once it is complete, so a failed write (a full disk, a file
// size limit, an error of the library) leaves no file of its own behind and any file of that name
// as it was. On failure returns false with the reason in `error`.
//
// Replace::Yes gives the picture `path`, over a file of that name. Replace::No never replaces a
// file: where `path` is taken, the picture takes the first free name of "NAME-2.png",
// "NAME-3.png", ... (hard links make the name and the file one step, so two writers never take
// the same name); `written` is the name it took.
enum class Replace { Yes, No };
bool writePngFile(const RgbPicture& picture, const std::string& path, Replace replace,
                  std::string& written, std::string& error);

// The name that Replace::No tries as its `attempt`-th (1: `path` itself, 2: "NAME-2.png", ...).
std::string numberedName(const std::string& path, int attempt);
