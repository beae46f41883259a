// Drives the running joint6dof with seeded random real X input for a given time: every key of
// the key map and the key help with and without SHIFT, ALT and CTRL, special keys pressed and
// released in random order and overlap, grabs and drags, shots, camera drags, spawns, pauses
// with single steps, resets, dumps, window resizes down to one pixel, motion far outside the
// window and buttons the program has no use for. Each dump is kept and listed in
// dumps/manifest.txt for the dump checker. At the end it lets go of everything, asks for one
// last dump (the program must still answer) and quits the program with 'q'.
//
//   soak_driver --pid PID --folder DIR --seconds S --seed N
//
// Exit status 0 when the program answered throughout, 1 otherwise (with the reason on stderr).

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tools/soak/ProgramWatch.h"
#include "tools/soak/XInput.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* kTitle = "Joint 6DOF - Sequencial Impulse Solver";
constexpr int kMostFigures = 30;  // the first figure and 29 spawned ones
constexpr double kDumpTimeout = 30;
constexpr double kFinalDumpTimeout = 10;

// An ASCII key as tapped: its keysym and whether SHIFT is part of it ("C" is SHIFT + c). The
// keys whose unshifted forms spawn, pause, dump or quit come only shifted here; those actions
// have their own steps that keep count of them. The session's keys, INSERT, '[' and '{', are
// left out: a jump back takes the world back in time, which the checks of the dumps (made for a
// world that only goes forward, every figure spawned still in it) would call lost bodies.
struct TapKey {
    const char* keysym;
    bool shifted;
};

const TapKey kTapKeys[] = {
    // The key map.
    {"l", false},
    {"r", false},
    {"f", false},
    {"b", false},
    {"z", false},
    {"x", false},
    {"o", false},
    {"g", false},
    {"u", false},
    {"s", false},
    {"space", false},
    {"period", false},
    {"minus", false},
    {"equal", true},
    {"KP_Add", false},
    {"KP_Subtract", false},
    {"w", false},
    {"a", false},
    {"y", false},
    {"c", false},
    {"d", false},
    {"h", false},
    {"t", false},
    {"p", false},
    {"m", false},
    {"n", false},
    {"c", true},
    {"l", true},
    {"0", false},
    {"1", false},
    {"2", false},
    {"3", false},
    {"4", false},
    {"5", false},
    {"6", false},
    {"7", false},
    {"8", false},
    {"9", false},
    // Their shifted forms, which the program does not map.
    {"e", true},
    {"i", true},
    {"q", true},
    {"s", true},
    {"z", true},
    {"period", true},
    {"minus", true},
    {"1", true},
    {"0", true},
    // Keys outside the map.
    {"j", false},
    {"k", false},
    {"v", false},
    {"comma", false},
    {"slash", false},
    {"semicolon", false},
    {"apostrophe", false},
    {"backslash", false},
    {"grave", false},
    {"Tab", false},
    {"Return", false},
    {"Escape", false},
    {"Delete", false},
    {"KP_Multiply", false},
    {"KP_Divide", false},
    {"KP_Enter", false},
};

// Keys that reach the program as GLUT special keys.
const char* const kSpecialKeys[] = {
    "F1",       "F2",      "F3",      "F4",     "F5",       "F6",    "F7",       "F8",
    "F9",       "F10",     "F11",     "F12",    "Left",     "Up",    "Right",    "Down",
    "Prior",    "Next",    "Home",    "End",    "KP_Left",  "KP_Up", "KP_Right", "KP_Down",
    "KP_Prior", "KP_Next", "KP_Home", "KP_End", "KP_Begin", "Menu",
};

const char* const kModifiers[] = {"Shift_L",   "Shift_R",   "Alt_L",
                                  "Control_L", "Control_R", "Super_L"};

struct Size {
    int width, height;
};
const Size kWindowSizes[] = {{1, 1},     {1, 2},     {2, 1},       {3, 3},
                             {8, 6},     {1, 480},   {640, 1},     {64, 48},
                             {160, 120}, {320, 240}, {640, 480},   {640, 480},
                             {640, 480}, {800, 600}, {1280, 1024}, {2560, 1600}};

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void sleepSeconds(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

struct Counts {
    long keyPresses = 0;
    long keyReleases = 0;
    long releasesWithoutPress = 0;
    long floods = 0;
    long buttonPresses = 0;
    long motions = 0;
    long grabs = 0;
    long cameraDrags = 0;
    long shots = 0;
    long spawns = 0;
    long pauses = 0;
    long steps = 0;
    long dumps = 0;
    long resizes = 0;
    long moves = 0;
    long plusKeys = 0;       // keys that may raise the shot speed by 10
    double slowestDump = 0;  // seconds from '=' to the new file
};

class SoakDriver {
public:
    SoakDriver(pid_t pid, const std::string& folder, double seconds, unsigned long seed)
        : watch(pid, folder), duration(seconds), random(seed), scheduled(seed ^ 0x5eed5eedULL) {
        manifest.open(folder + "/dumps/manifest.txt");
        if (!manifest)
            throw std::runtime_error("cannot write " + folder + "/dumps/manifest.txt");
    }

    int run();

private:
    // Randomness.
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    double uniformReal(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    }
    bool chance(double p) { return uniformReal(0, 1) < p; }
    template <typename T, size_t N>
    const T& pick(const T (&table)[N]) {
        return table[size_t(uniform(0, int(N) - 1))];
    }

    // Input with counting.
    void press(const std::string& key) {
        if (input.press(key))
            ++counts.keyPresses;
    }
    void release(const std::string& key) {
        if (!input.isHeld(key))
            ++counts.releasesWithoutPress;
        if (input.release(key))
            ++counts.keyReleases;
    }
    void tap(const std::string& key) {
        press(key);
        release(key);
    }
    void pressButton(int button) {
        input.pressButton(button);
        ++counts.buttonPresses;
    }
    void movePointer(int x, int y) {
        input.movePointer(x, y);
        ++counts.motions;
    }
    void pause() { sleepSeconds(uniformReal(0.0, 0.015)); }
    void pointAt(int& x, int& y);
    void releaseModifiers();
    bool shotsLeft() const { return counts.shots < shotBudget; }

    // Steps, one per kind of input.
    void tapKey();
    void pressSpecial();
    void releaseSpecial();
    void toggleModifier();
    void flood();
    void holdForRepeat();
    void drag(bool withCameraModifier);
    void shoot();
    void otherButton();
    void farMotion();
    void spawn();
    void pauseAndStep();
    void resizeWindow();
    void resizeFlood();
    void moveWindow();
    void wait() { sleepSeconds(uniformReal(0.05, 0.6)); }
    bool dump(double timeout);

    bool checkAlive(const char* when);
    void printCounts(long peakKiB) const;

    XInput input;
    ProgramWatch watch;
    double duration;
    // Two streams: the input steps draw from `random`, the clock-driven spawns and dumps from
    // `scheduled`, so that one seed gives the same sequence of input steps however fast the
    // program runs (only where the spawns and dumps fall among them follows the clock).
    std::mt19937_64 random;
    std::mt19937_64 scheduled;
    Counts counts;
    Clock::time_point start;
    std::ofstream manifest;
    bool paused = false;
    int width = 640, height = 480;
    long shotBudget = 0;
};

void SoakDriver::pointAt(int& x, int& y) {
    const double where = uniformReal(0, 1);
    if (where < 0.6) {  // near the middle, where the active figure stands
        x = int(width * uniformReal(0.3, 0.7));
        y = int(height * uniformReal(0.3, 0.8));
    } else if (where < 0.85) {
        x = uniform(0, std::max(0, width - 1));
        y = uniform(0, std::max(0, height - 1));
    } else {
        x = uniform(-100000, 100000);
        y = uniform(-100000, 100000);
    }
}

void SoakDriver::releaseModifiers() {
    for (const char* key : kModifiers)
        if (input.isHeld(key))
            release(key);
}

void SoakDriver::tapKey() {
    const TapKey& key = pick(kTapKeys);
    if (std::strcmp(key.keysym, "period") == 0 && !key.shifted) {
        if (!shotsLeft())
            return;
        ++counts.shots;
    }
    if ((std::strcmp(key.keysym, "equal") == 0 && key.shifted) ||
        std::strcmp(key.keysym, "KP_Add") == 0)
        ++counts.plusKeys;
    const int modifiers = uniform(0, 5);  // none (more often), ALT, CTRL, ALT+SHIFT
    const char* extra = modifiers == 3 ? "Alt_L" : modifiers == 4 ? "Control_L" : nullptr;
    const bool shift = key.shifted || modifiers == 5;
    if (shift)
        press("Shift_L");
    if (extra != nullptr)
        press(extra);
    if (modifiers == 5)
        press("Alt_R");
    int x, y;
    pointAt(x, y);
    movePointer(x, y);  // '.' shoots toward the pointer
    tap(key.keysym);
    if (modifiers == 5)
        release("Alt_R");
    if (extra != nullptr)
        release(extra);
    if (shift)
        release("Shift_L");
}

void SoakDriver::pressSpecial() {
    const char* key = pick(kSpecialKeys);
    if (input.isHeld(key))
        release(key);
    else
        press(key);
    if (chance(0.4))  // a tap rather than a hold
        release(key);
}

void SoakDriver::releaseSpecial() {
    std::vector<std::string> held;
    for (const std::string& key : input.held())
        held.push_back(key);
    if (!held.empty() && chance(0.85)) {
        release(held[size_t(uniform(0, int(held.size()) - 1))]);
    } else {
        release(pick(kSpecialKeys));  // a release without a press
    }
}

void SoakDriver::toggleModifier() {
    const char* key = pick(kModifiers);
    if (input.isHeld(key))
        release(key);
    else
        press(key);
}

void SoakDriver::flood() {
    // Key repeat as a stuck key or a fast typist makes it: many presses and releases at once.
    ++counts.floods;
    std::string key;
    if (chance(0.5)) {
        key = pick(kSpecialKeys);
    } else {
        const TapKey& tapKey = pick(kTapKeys);
        // Floods of steps and shots only make the program slow for a while; they get the
        // single taps and the held keys.
        if (tapKey.shifted || std::strcmp(tapKey.keysym, "s") == 0 ||
            std::strcmp(tapKey.keysym, "period") == 0)
            return;
        key = tapKey.keysym;
        if (key == "KP_Add")
            counts.plusKeys += 120;
    }
    const int times = uniform(20, 120);
    for (int i = 0; i < times; ++i) {
        press(key);
        if (chance(0.9))
            release(key);
    }
    if (input.isHeld(key))
        release(key);
}

void SoakDriver::holdForRepeat() {
    const char* key = chance(0.7) ? pick(kSpecialKeys) : "s";
    press(key);
    sleepSeconds(uniformReal(0.3, 1.0));
    release(key);
}

void SoakDriver::drag(bool withCameraModifier) {
    const char* modifier = nullptr;
    int button = 1;
    if (withCameraModifier) {
        ++counts.cameraDrags;
        modifier = chance(0.5) ? "Alt_L" : "Control_L";
        button = uniform(1, 3);
        press(modifier);
    } else {
        ++counts.grabs;
    }
    int x = int(width * uniformReal(0.25, 0.75)), y = int(height * uniformReal(0.25, 0.85));
    movePointer(x, y);
    pressButton(button);
    const int moves = uniform(2, 15);
    for (int i = 0; i < moves; ++i) {
        if (chance(0.1)) {
            pointAt(x, y);
        } else {
            x += uniform(-80, 80);
            y += uniform(-60, 60);
        }
        movePointer(x, y);
        sleepSeconds(uniformReal(0.005, 0.05));
    }
    if (chance(0.9))
        input.releaseButton(button);  // otherwise the button stays held for a while
    if (modifier != nullptr)
        release(modifier);
}

void SoakDriver::shoot() {
    if (!shotsLeft())
        return;
    ++counts.shots;
    int x, y;
    pointAt(x, y);
    movePointer(x, y);
    pressButton(3);
    input.releaseButton(3);
}

void SoakDriver::otherButton() {
    // The middle button, the wheel and the extra buttons, also ones the pointer does not have.
    const int button = chance(0.8) ? uniform(4, 9) : chance(0.5) ? 2 : uniform(10, 40);
    if (input.heldButtons().count(button) > 0) {
        input.releaseButton(button);
        return;
    }
    pressButton(button);
    if (chance(0.7))
        input.releaseButton(button);
}

void SoakDriver::farMotion() {
    const int moves = uniform(1, 6);
    for (int i = 0; i < moves; ++i) {
        const int x = chance(0.5) ? uniform(-100000, -1) : uniform(width, 100000);
        const int y = chance(0.5) ? uniform(-100000, -1) : uniform(height, 100000);
        movePointer(x, y);
    }
}

void SoakDriver::spawn() {
    // 'e', also with ALT (the same character), never with SHIFT ('E' spawns nothing).
    releaseModifiers();
    const bool alt = chance(0.3);
    if (alt)
        press("Alt_L");
    tap("e");
    if (alt)
        release("Alt_L");
    ++counts.spawns;
}

void SoakDriver::pauseAndStep() {
    releaseModifiers();
    const bool alt = chance(0.3);  // ALT + 'i' is the same character
    if (alt)
        press("Alt_L");
    tap("i");
    if (alt)
        release("Alt_L");
    paused = !paused;
    ++counts.pauses;
    if (paused) {
        const int steps = uniform(1, 12);
        for (int i = 0; i < steps; ++i) {
            tap("s");
            ++counts.steps;
            sleepSeconds(uniformReal(0.01, 0.2));
        }
        if (chance(0.6)) {
            tap("i");
            paused = false;
        }
    }
}

void SoakDriver::resizeWindow() {
    const Size& size = pick(kWindowSizes);
    input.resize(size.width, size.height);
    ++counts.resizes;
    input.sync();
    input.windowSize(width, height);
}

void SoakDriver::resizeFlood() {
    // A window manager's live resize: many sizes in a row, without waiting for the frames.
    const int times = uniform(5, 40);
    for (int i = 0; i < times; ++i) {
        input.resize(uniform(1, 900), uniform(1, 700));
        ++counts.resizes;
    }
    resizeWindow();
}

void SoakDriver::moveWindow() {
    if (chance(0.5))
        input.move(0, 0);
    else
        input.move(uniform(0, 900), uniform(0, 700));
    ++counts.moves;
    input.focus();
}

bool SoakDriver::dump(double timeout) {
    // Every mouse button up first, so that no grab is held while the world is written, and no
    // SHIFT, which would make '=' a '+'.
    for (int button : std::vector<int>(input.heldButtons().begin(), input.heldButtons().end()))
        input.releaseButton(button);
    releaseModifiers();
    const std::string before = watch.dumpStamp();
    const int modifier = uniform(0, 3);
    const char* extra = modifier == 1 ? "Alt_L" : modifier == 2 ? "Control_L" : nullptr;
    if (extra != nullptr)
        press(extra);
    tap("equal");
    if (extra != nullptr)
        release(extra);
    const double asked = secondsSince(start);
    const std::string path = watch.collectDump(before, timeout);
    if (path.empty()) {
        std::fprintf(stderr,
                     "soak: the program did not write a dump within %.0f s of '=' (at %.1f s)\n",
                     timeout, asked);
        return false;
    }
    ++counts.dumps;
    counts.slowestDump = std::max(counts.slowestDump, secondsSince(start) - asked);
    // Upper bound of any speed that the input can give a body: the shot speed after every '+'
    // sent, or a fling by a drag; gravity adds its own term in the checker.
    const double shotSpeed = 40.0 + 10.0 * double(counts.plusKeys);
    manifest << path.substr(path.rfind('/') + 1) << ' ' << asked << ' ' << 1 + counts.spawns << ' '
             << shotSpeed << ' ' << (paused ? 1 : 0) << '\n';
    manifest.flush();
    return true;
}

bool SoakDriver::checkAlive(const char* when) {
    if (watch.alive())
        return true;
    std::fprintf(stderr, "soak: the program ended %s (at %.1f s)\n", when, secondsSince(start));
    return false;
}

void SoakDriver::printCounts(long peakKiB) const {
    std::printf("soak: keys pressed %ld, released %ld (%ld releases without a press), floods %ld\n",
                counts.keyPresses, counts.keyReleases, counts.releasesWithoutPress, counts.floods);
    std::printf(
        "soak: mouse buttons pressed %ld, pointer motions %ld, grabs tried %ld, "
        "camera drags %ld, shots %ld\n",
        counts.buttonPresses, counts.motions, counts.grabs, counts.cameraDrags, counts.shots);
    std::printf("soak: figures spawned %ld (%ld in all), pauses %ld, single steps %ld\n",
                counts.spawns, counts.spawns + 1, counts.pauses, counts.steps);
    std::printf("soak: window resizes %ld, moves %ld, X errors %d\n", counts.resizes, counts.moves,
                input.errors());
    std::printf("soak: dumps written and kept %ld, slowest answer to '=' %.2f s\n", counts.dumps,
                counts.slowestDump);
    std::printf("soak: peak memory (VmHWM) %.1f MiB\n", double(peakKiB) / 1024.0);
    std::fflush(stdout);
}

int SoakDriver::run() {
    if (!input.findWindow(kTitle, 60)) {
        std::fprintf(stderr, "soak: the window \"%s\" did not appear within 60 s\n", kTitle);
        return 1;
    }
    input.focus();
    sleepSeconds(0.5);
    start = Clock::now();
    shotBudget = long(duration * 1.5) + 20;

    // Spawns come in small bursts spread over the first two thirds of the run, dumps every few
    // seconds; everything else is drawn by weight.
    std::swap(random, scheduled);
    double nextSpawn = uniformReal(0.5, 2.0);
    double nextDump = uniformReal(1.0, 3.0);
    std::swap(random, scheduled);
    const double spawnGap = duration * 0.66 / ((kMostFigures - 1) / 2.5);
    const double dumpGap = std::clamp(duration / 40.0, 2.0, 8.0);

    struct Step {
        int weight;
        std::function<void()> act;
    };
    const std::vector<Step> steps = {
        {40, [this] { tapKey(); }},         {14, [this] { pressSpecial(); }},
        {10, [this] { releaseSpecial(); }}, {6, [this] { toggleModifier(); }},
        {2, [this] { flood(); }},           {2, [this] { holdForRepeat(); }},
        {8, [this] { drag(false); }},       {4, [this] { drag(true); }},
        {3, [this] { shoot(); }},           {3, [this] { otherButton(); }},
        {3, [this] { farMotion(); }},       {2, [this] { pauseAndStep(); }},
        {2, [this] { resizeWindow(); }},    {1, [this] { resizeFlood(); }},
        {1, [this] { moveWindow(); }},      {5, [this] { wait(); }},
    };
    int totalWeight = 0;
    for (const Step& step : steps)
        totalWeight += step.weight;

    long lastReport = 0;
    while (secondsSince(start) < duration) {
        const double now = secondsSince(start);
        if (now >= nextSpawn && counts.spawns < kMostFigures - 1) {
            std::swap(random, scheduled);
            const int burst = uniform(1, 4);
            for (int i = 0; i < burst && counts.spawns < kMostFigures - 1; ++i)
                spawn();
            nextSpawn = now + uniformReal(0.3, 1.7) * spawnGap;
            std::swap(random, scheduled);
        } else if (now >= nextDump) {
            std::swap(random, scheduled);
            const bool answered = checkAlive("before a dump") && dump(kDumpTimeout);
            nextDump = secondsSince(start) + uniformReal(0.5, 1.5) * dumpGap;
            std::swap(random, scheduled);
            if (!answered)
                return 1;
        } else {
            int roll = uniform(0, totalWeight - 1);
            for (const Step& step : steps) {
                if (roll < step.weight) {
                    step.act();
                    break;
                }
                roll -= step.weight;
            }
        }
        pause();
        if (long(now) / 10 != lastReport) {
            lastReport = long(now) / 10;
            if (!checkAlive("during the soak"))
                return 1;
            std::printf("soak: %4.0f s, %ld keys, %ld figures, %ld dumps, %.0f MiB resident\n", now,
                        counts.keyPresses, counts.spawns + 1, counts.dumps,
                        double(watch.residentMemoryKiB()) / 1024.0);
            std::fflush(stdout);
        }
    }

    // The end: let go of everything, a normal window, the world running, one last dump.
    input.releaseAll();
    input.move(0, 0);
    input.resize(640, 480);
    input.focus();
    if (paused) {
        tap("i");
        paused = false;
    }
    sleepSeconds(1.0);
    if (!checkAlive("at the end of the soak"))
        return 1;
    if (!dump(kFinalDumpTimeout)) {
        std::fprintf(stderr, "soak: the program no longer answers\n");
        return 1;
    }
    const long peak = watch.peakMemoryKiB();
    printCounts(peak);
    tap("q");
    input.sync();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    long pid = 0;
    std::string folder;
    double seconds = 60;
    unsigned long seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const char* value = argv[i + 1];
        if (option == "--pid")
            pid = std::atol(value);
        else if (option == "--folder")
            folder = value;
        else if (option == "--seconds")
            seconds = std::atof(value);
        else if (option == "--seed")
            seed = std::strtoul(value, nullptr, 10);
    }
    if (pid <= 0 || folder.empty()) {
        std::fprintf(stderr, "usage: %s --pid PID --folder DIR [--seconds S] [--seed N]\n",
                     argv[0]);
        return 2;
    }
    try {
        SoakDriver soak(pid_t(pid), folder, seconds, seed);
        return soak.run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "soak: %s\n", error.what());
        return 1;
    }
}
