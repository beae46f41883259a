/*
 * Takes the two animation options out of argv, then acts on them before any window opens: it loads
 * a file, writes one, or hands back the loaded animations with a watch on their file.
 * takeAnimationOptions comes first, because startAnimationFiles works from the paths it fills in.
 */
#include "animfiles/AnimationOptions.h"

#include <cstring>

#include "animfiles/AnimationWatch.h"
#include "session/SessionOptions.h"

bool takeAnimationOptions(int& argc, char** argv, AnimationOptions& options, std::string& error) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        const bool read = std::strcmp(argument, "--animations") == 0;
        const bool write = std::strcmp(argument, "--write-animations") == 0;
        if (read || write) {
            if (!takeFileArgument(argc, argv, i, read ? options.animationsPath : options.writePath,
                                  error))
                return false;
            continue;
        }
        // Kept arguments slide down over the removed ones in place; kept never passes i, so
        // nothing unread is overwritten.
        argv[kept++] = argv[i];
        // A GLUT value moves along unexamined, so one spelled like an option here stays a value.
        if (takesGlutValue(argument) && i + 1 < argc)
            argv[kept++] = argv[++i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return true;
}

int startAnimationFiles(const AnimationOptions& options, AnimationStart& start,
                        std::FILE* messages) {
    std::string text;
    if (!options.animationsPath.empty()) {
        std::string error;
        if (!readFileBytes(options.animationsPath, text, error)) {
            std::fprintf(messages, "%s\n", error.c_str());
            return 1;
        }
        AnimationFileReading reading = readAnimationText(text, options.animationsPath);
        for (const std::string& warning : reading.warnings)
            std::fprintf(messages, "%s\n", warning.c_str());
        for (const std::string& error : reading.errors)
            std::fprintf(messages, "%s\n", error.c_str());
        if (!reading.ok())
            return 1;
        start.set = new AnimationSet(std::move(reading.set));
    }
    if (!options.writePath.empty()) {
        std::string error;
        if (!writeAnimationFile(options.writePath,
                                start.set != nullptr ? *start.set : builtinAnimationSet(), error)) {
            std::fprintf(messages, "joint6dof: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    // The watch starts from the very bytes parsed above, so a change made since that read shows up
    // at its first look.
    if (start.set != nullptr)
        start.watch = new AnimationFileWatch(options.animationsPath, text);
    return -1;
}
