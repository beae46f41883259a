/*
 * Encodes a picture with libpng into a temporary file, then gives that file its final name in one
 * step. An error inside the library travels from its callback by a long jump back into the row
 * writer, which turns it into a false result and a message. Naming starts only after encoding,
 * flushing and closing have all succeeded; a rename replaces the target, a hard link takes the
 * first free numbered name.
 */
#include "pictures/PngFile.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The library reports its errors here; the message goes to the caller through `error`: the
// system's reason for a write that failed (a full disk), the library's own otherwise.
void failed(png_structp png, png_const_charp message) {
    // Read first, since the calls below may change errno.
    const int reason = errno;
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error != nullptr && error->empty())
        *error = reason != 0 ? std::strerror(reason) : message;
    // libpng requires that its error callback does not return, so control goes back to the setjmp
    // in writeRows.
    png_longjmp(png, 1);
}
void warned(png_structp, png_const_charp) {}

// The PNG bytes into the open file; false with the reason in `error`.
bool writeRows(const RgbPicture& picture, std::FILE* file, std::string& error) {
    std::string libraryError;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &libraryError, failed, warned);
    if (png == nullptr) {
        error = "the PNG library cannot start";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // Volatile because it is changed after setjmp and read after a possible long jump, when an
    // ordinary local would have an indeterminate value.
    volatile bool written = false;
    // Cleared so that failed() does not report an errno left by some earlier call as the reason.
    errno = 0;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        const size_t row = size_t(picture.width) * 3;
        for (int y = 0; y < picture.height; ++y)
            png_write_row(png, &picture.rgb[size_t(y) * row]);
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    if (!written)
        error = libraryError.empty() ? "the PNG library failed" : libraryError;
    return written;
}

}  // namespace

std::string numberedName(const std::string& path, int attempt) {
    if (attempt <= 1)
        return path;
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder and starts no extension: attempt 2 of
    // "a.b/shot" gives "a.b/shot-2", of "out/shot.png" it gives "out/shot-2.png".
    const size_t stem =
        dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path.size() : dot;
    return path.substr(0, stem) + "-" + std::to_string(attempt) + path.substr(stem);
}

bool writePngFile(const RgbPicture& picture, const std::string& path, Replace replace,
                  std::string& written, std::string& error) {
    error.clear();
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgb.size() != size_t(picture.width) * size_t(picture.height) * 3) {
        error = "there is no picture";
        return false;
    }
    // The temporary file shares the target's folder because neither rename nor link works across
    // file systems.
    const std::string pattern = folderOf(path) + "/.joint6dof-picture-XXXXXX";
    std::unique_ptr<char[]> temporary(new char[pattern.size() + 1]);
    std::memcpy(temporary.get(), pattern.c_str(), pattern.size() + 1);
    const int fd = ::mkstemp(temporary.get());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // mkstemp makes the file private; a picture gets what the umask leaves of 0666, as a file
    // that fopen makes.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        error = std::strerror(errno);
        ::close(fd);
        ::unlink(temporary.get());
        return false;
    }
    bool ok = writeRows(picture, file, error);
    if (ok && std::fflush(file) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    // The file is closed even after a failure, but an error from closing is kept only if nothing
    // failed before it.
    if (std::fclose(file) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    if (ok && replace == Replace::Yes) {
        if (std::rename(temporary.get(), path.c_str()) == 0) {
            written = path;
            return true;
        }
        error = std::strerror(errno);
        ok = false;
    } else if (ok) {
        // From here ok means that a name was taken. A link fails with EEXIST on a taken name,
        // which moves on to the next number; another error ends the search. The temporary name is
        // removed in either case, and the picture lives on under its linked name.
        ok = false;
        for (int attempt = 1; attempt <= 1000; ++attempt) {
            const std::string name = numberedName(path, attempt);
            if (::link(temporary.get(), name.c_str()) == 0) {
                written = name;
                ok = true;
                break;
            }
            if (errno != EEXIST) {
                error = std::strerror(errno);
                break;
            }
        }
        if (!ok && error.empty())
            error = "a thousand pictures of that name exist";
    }
    ::unlink(temporary.get());
    return ok;
}
