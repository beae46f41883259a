/*
 * Filters the command line in place: known options go into SessionOptions, the rest moves forward
 * in argv in its old order, and the combinations are checked once all are read.
 */
#include "app/SessionOptions.h"

#include <cstring>

namespace {

bool takesGlutValue(const char* argument) {
    return std::strcmp(argument, "-display") == 0 || std::strcmp(argument, "-geometry") == 0;
}

}  // namespace

bool takeSessionOptions(int& argc, char** argv, SessionOptions& options, std::string& error) {
    // argv[0], the program's name, stays.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        const bool record = std::strcmp(argument, "--record") == 0;
        const bool replay = std::strcmp(argument, "--replay") == 0;
        if (record || replay) {
            // An empty name is refused, so below an empty path means that the option was not
            // given.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                error = std::string(argument) + " needs a FILE";
                return false;
            }
            (record ? options.recordPath : options.replayPath) = argv[++i];
        } else if (std::strcmp(argument, "--no-window") == 0) {
            options.noWindow = true;
        } else if (std::strcmp(argument, "--check") == 0) {
            options.check = true;
        } else if (std::strcmp(argument, "--no-pacing") == 0) {
            options.pacing = false;
        } else {
            argv[kept++] = argv[i];
            // The value is copied unread, so a word after -geometry is not taken for an option.
            if (takesGlutValue(argument) && i + 1 < argc)
                argv[kept++] = argv[++i];
        }
    }
    argc = kept;
    // Keeps argv ending in null at its new length: "prog --check -geometry 800x600" leaves argc at
    // 3.
    argv[argc] = nullptr;
    if (!options.recordPath.empty() && !options.replayPath.empty()) {
        error = "--record and --replay do not go together";
        return false;
    }
    if (options.replayPath.empty() && (options.noWindow || options.check)) {
        error = std::string(options.noWindow ? "--no-window" : "--check") + " needs --replay FILE";
        return false;
    }
    return true;
}
