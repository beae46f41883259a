// Pictures of the running program for docs/: starts the real binary on a private X server,
// drives it with real key input and saves what its window shows as PNG files.
//
// Usage: take_screenshots OUTPUT_FOLDER [FILE...]   (default: every picture)

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/Picture.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/ProgramUnderTest.h"

namespace {

struct Shot {
    const char* file;
    const char* what;
    std::vector<std::string> keys;  // xdotool key names, pressed in order
    double settleSeconds;           // time the program runs after the keys
};

// Each shot starts a fresh program. The figure needs about a second to stand; the walk and the
// sit take a few seconds to show.
const Shot kShots[] = {
    {"start.png", "the start view", {}, 2.0},
    {"debug-drawing.png", "the physics library's debug drawing ('w')", {"w"}, 2.0},
    {"walking.png", "the figure walking (F5)", {"F5"}, 5.0},
    {"sitting.png", "the figure sitting down (F1)", {"F1"}, 6.0},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: take_screenshots OUTPUT_FOLDER [FILE...]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<std::string> wanted(argv + 2, argv + argc);
    startPrivateDisplay();
    int failures = 0;
    for (const Shot& shot : kShots) {
        bool take = wanted.empty();
        for (const std::string& file : wanted)
            take = take || file == shot.file;
        if (!take)
            continue;
        ProgramUnderTest program;
        const unsigned long window = program.waitForWindow();
        ProgramUnderTest::pause(1.0);
        for (const std::string& key : shot.keys)
            program.key(key);
        ProgramUnderTest::pause(shot.settleSeconds);
        const Picture picture = grabWindow(window);
        const std::string path = folder + "/" + shot.file;
        if (writePng(picture, path)) {
            std::printf("%s: %s\n", path.c_str(), shot.what);
        } else {
            std::fprintf(stderr, "take_screenshots: could not save %s\n", path.c_str());
            ++failures;
        }
        program.key("q");
        program.waitForExit();
    }
    return failures == 0 ? 0 : 1;
}
