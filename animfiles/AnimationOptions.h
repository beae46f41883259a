#pragma once

#include <cstdio>
#include <string>

// The options of animation files, taken out of the command line before GLUT sees it:
//   --animations FILE         the animations from FILE instead of the built-in six, read again
//                             when it changes
//   --write-animations FILE   write the animations (the built-in six, or those of --animations)
//                             to FILE and exit
struct AnimationOptions {
    std::string animationsPath;
    std::string writePath;
};

// Reads and removes the options above from argc/argv (GLUT's -display and -geometry keep their
// values). False with the reason in `error` for an option without its FILE, or with a FILE that
// starts with "--" (./--name names such a file).
bool takeAnimationOptions(int& argc, char** argv, AnimationOptions& options, std::string& error);

class AnimationFileWatch;
struct AnimationSet;

// What the options make of the program before any window opens. `set` is the file's animations
// (null without --animations; never freed), `watch` the file's watch for its reloads.
struct AnimationStart {
    const AnimationSet* set = nullptr;
    AnimationFileWatch* watch = nullptr;
};

// Reads the file of --animations, saying its warnings on `messages`, and writes the file of
// --write-animations. Returns -1 for the program to go on with `start`, or the status to exit
// with: 0 once the animations are written, 1 for a file that does not read (every error said on
// `messages`, one a line) or cannot be written.
int startAnimationFiles(const AnimationOptions& options, AnimationStart& start,
                        std::FILE* messages);
