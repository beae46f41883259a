/*
 * Takes the session's options out of argv in one pass, closing the gaps they leave, and only then
 * judges how they go together, so their order on the command line does not matter. The first
 * refusal ends the work, with its reason in `error`. Paths are compared by the place where a write
 * would land, not by their spelling, and a folder for pictures is tried by making a file in it.
 * The --from frame is compared with the recording's length in a separate call, since that length
 * is not known while the command line is read.
 */
#include "session/SessionOptions.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Where a write to `name` lands: its symbolic links followed (a dangling one too, since the write
// makes its target), then its folder resolved.
fs::path placeOf(const std::string& name) {
    std::error_code error;
    fs::path path = fs::absolute(name, error);
    // The bound of 40 ends a chain of links that leads back to itself. symlink_status looks at the
    // link and not at its target, so a dangling link is followed too.
    for (int links = 0; links < 40 && fs::is_symlink(fs::symlink_status(path, error)); ++links) {
        const fs::path target = fs::read_symlink(path, error);
        if (error)
            break;
        // A relative target counts from the link's own folder: "out/rec" pointing at "../data/a"
        // becomes "out/../data/a", which the resolving below turns into the path of data/a.
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    // weakly_canonical accepts a path whose last parts do not exist yet, as with a recording still
    // to be made. If even that fails, the path is only tidied as text.
    const fs::path resolved = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : resolved;
}

// Why a picture cannot be written into `folder`, or empty when it can: a file is made there and
// removed again.
std::string whyNoPicturesIn(const std::string& folder) {
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (!fs::exists(status))
        return "no such folder";
    if (!fs::is_directory(status))
        return "not a folder";
    // Making a real file finds what a look at the permission bits can miss, such as a file system
    // mounted read-only.
    const std::string pattern = folder + "/.joint6dof-frames-XXXXXX";
    // mkstemp writes the name it picks over the six X's, so it needs a writable copy, with its
    // terminating zero.
    std::unique_ptr<char[]> name(new char[pattern.size() + 1]);
    std::memcpy(name.get(), pattern.c_str(), pattern.size() + 1);
    const int fd = ::mkstemp(name.get());
    if (fd < 0)
        return std::string("cannot write there: ") + std::strerror(errno);
    ::close(fd);
    ::unlink(name.get());
    return {};
}

// A whole number 0 or more, in decimal digits alone (at most 18 of them).
bool readFrame(const char* text, long long& frame) {
    // 18 digits give at most 10^18 - 1, which a long long holds, so the sum below cannot overflow.
    // Signs and spaces are refused as well, being no digits.
    const size_t length = std::strlen(text);
    if (length == 0 || length > 18)
        return false;
    frame = 0;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        // "47" goes 0, 4, 47. After a refusal `frame` holds what was read so far (12 for "12x"),
        // so the result counts only when true is returned.
        frame = frame * 10 + (text[i] - '0');
    }
    return true;
}

// A whole number from 1 to a billion, digits only.
bool readEvery(const char* text, long long& every) {
    // 0 is refused here because SessionOptions::every uses it for "not given".
    return readFrame(text, every) && every >= 1 && every <= 1000000000;
}

}  // namespace

bool takesGlutValue(const char* argument) {
    return std::strcmp(argument, "-display") == 0 || std::strcmp(argument, "-geometry") == 0;
}

bool takeFileArgument(int argc, char** argv, int& i, std::string& file, std::string& error) {
    const char* option = argv[i];
    // `i` moves only on success, so after a refusal it is still at the option itself.
    if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        error = std::string(option) + " needs a FILE";
        return false;
    }
    if (std::strncmp(argv[i + 1], "--", 2) == 0) {
        error = std::string(option) + " needs a FILE, not the option \"" + argv[i + 1] +
                "\"; name a file that starts with \"--\" as ./" + argv[i + 1];
        return false;
    }
    file = argv[++i];
    return true;
}

bool nameTheSameFile(const std::string& first, const std::string& second) {
    std::error_code error;
    // equivalent finds hard links, whose places differ, but it fails when a file is missing. Its
    // error is ignored on purpose: the comparison of places then decides.
    return fs::equivalent(first, second, error) || placeOf(first) == placeOf(second);
}

bool takeSessionOptions(int& argc, char** argv, SessionOptions& options, std::string& error) {
    // `kept` is the next slot for an argument that stays, starting after the program's name. It
    // never passes `i`, so no argument is overwritten before it has been read. With "prog --check
    // -x", -x moves from slot 2 to slot 1 and argc becomes 2.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        const bool record = std::strcmp(argument, "--record") == 0;
        const bool replay = std::strcmp(argument, "--replay") == 0;
        if (record || replay) {
            // An option given twice keeps its last value, as the path is simply assigned again.
            if (!takeFileArgument(argc, argv, i, record ? options.recordPath : options.replayPath,
                                  error))
                return false;
        } else if (std::strcmp(argument, "--no-window") == 0) {
            options.noWindow = true;
        } else if (std::strcmp(argument, "--check") == 0) {
            options.check = true;
        } else if (std::strcmp(argument, "--no-pacing") == 0) {
            options.pacing = false;
        } else if (std::strcmp(argument, "--frames") == 0) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                error = "--frames needs a folder (DIR)";
                return false;
            }
            if (std::strncmp(argv[i + 1], "--", 2) == 0) {
                error = std::string("--frames needs a folder (DIR), not the option \"") +
                        argv[i + 1] + "\"; name a folder that starts with \"--\" as ./" +
                        argv[i + 1];
                return false;
            }
            options.framesFolder = argv[++i];
        } else if (std::strcmp(argument, "--every") == 0) {
            if (i + 1 >= argc || !readEvery(argv[i + 1], options.every)) {
                error = std::string("--every needs a whole number of frames from 1 up") +
                        (i + 1 < argc ? std::string(", not \"") + argv[i + 1] + "\"" : "");
                return false;
            }
            ++i;
        } else if (std::strcmp(argument, "--fixed-clock") == 0) {
            options.fixedClock = true;
        } else if (std::strcmp(argument, "--any-build") == 0) {
            options.anyBuild = true;
        } else if (std::strcmp(argument, "--from") == 0) {
            if (i + 1 >= argc || !readFrame(argv[i + 1], options.fromFrame)) {
                error = std::string("--from needs a FRAME, a whole number 0 or more") +
                        (i + 1 < argc ? std::string(", not \"") + argv[i + 1] + "\"" : "");
                return false;
            }
            ++i;
        } else {
            argv[kept++] = argv[i];
            // The value moves along with its option, unread: in "-display --check" the second word
            // stays a display name and does not turn checking on.
            if (takesGlutValue(argument) && i + 1 < argc)
                argv[kept++] = argv[++i];
        }
    }
    argc = kept;
    // Keeps the rule that argv ends with a null pointer. `argc` is at most its old value here, so
    // the slot exists.
    argv[argc] = nullptr;
    if (!options.recordPath.empty()) {
        if (!options.dumpFile.empty() && nameTheSameFile(options.recordPath, options.dumpFile)) {
            error = "--record " + options.recordPath + ": '=' dumps the world to that file (" +
                    options.dumpFile + ") and would replace the recording; record to another file";
            return false;
        }
        // Asked before the general refusal of the pair below, so that naming one file twice gets
        // the more telling message.
        if (!options.replayPath.empty() &&
            nameTheSameFile(options.recordPath, options.replayPath)) {
            error = "--record and --replay name the same file";
            return false;
        }
    }
    if (!options.recordPath.empty() && !options.replayPath.empty()) {
        error = "--record and --replay do not go together";
        return false;
    }
    if (options.replayPath.empty()) {
        // Names the first option in this order that was given, not the first typed: "--every 5
        // --check" without a replay complains about --check. For --from the test is >= 0, since
        // frame 0 is a valid value and -1 means not given.
        const char* alone = options.noWindow                ? "--no-window"
                            : options.check                 ? "--check"
                            : !options.framesFolder.empty() ? "--frames"
                            : options.every != 0            ? "--every"
                            : options.fixedClock            ? "--fixed-clock"
                            : options.fromFrame >= 0        ? "--from"
                            : options.anyBuild              ? "--any-build"
                                                            : nullptr;
        if (alone != nullptr) {
            error = std::string(alone) + " needs --replay FILE";
            return false;
        }
    }
    if (options.noWindow && options.fromFrame >= 0) {
        error =
            "--from shows the frames from FRAME on in a window; without a window "
            "(--no-window) there is nothing to show";
        return false;
    }
    if (options.every != 0 && options.framesFolder.empty()) {
        error = "--every needs --frames DIR";
        return false;
    }
    if (!options.framesFolder.empty()) {
        if (options.noWindow) {
            error =
                "--frames needs a window, to draw the frames in: it does not go with "
                "--no-window";
            return false;
        }
        // Comes last because it touches the disk: a command line refused for another reason makes
        // no file.
        const std::string why = whyNoPicturesIn(options.framesFolder);
        if (!why.empty()) {
            error = "--frames " + options.framesFolder + ": " + why;
            return false;
        }
    }
    return true;
}

bool fromWithinRecording(const SessionOptions& options, long long frames, std::string& error) {
    // Without --from the value is -1 and passes. The frame count itself passes too: for 100
    // frames, 100 means that all of them are played before drawing starts, and 101 is refused.
    if (options.fromFrame <= frames)
        return true;
    error = "--from " + std::to_string(options.fromFrame) + ": the recording " +
            options.replayPath + " has " + std::to_string(frames) + " frames; FRAME is 0.." +
            std::to_string(frames);
    return false;
}
