// The time of a jump back: a live session of MINUTES (default 10) with N figures walking is run
// in-process through the program's loop and recorder (60 frames a second of 1/60 s each, as fast
// as it goes, no window), then '[' goes back 10 s and '{' to the start; prints for each figure
// count the seconds each jump took (the world built anew and the kept session replayed to the
// frame without drawing, as the program does it), the frames it replayed and the kept bytes.
//
// Run: ./build/tools/rewind_bench [-m MINUTES] [figure counts...]   (default: 1 20)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/DemoSession.h"
#include "app/GlutBinding.h"
#include "app/InputCodes.h"
#include "scene/StageHolder.h"
#include "session/KeptSession.h"
#include "session/SessionKeys.h"
#include "session/SessionLoop.h"
#include "session/SessionRecorder.h"

namespace {

class SteadyClock : public FrameClock {
public:
    unsigned int frameMicros() override { return 16667; }
};

InputEvent event(InputEvent::Kind kind, int code) {
    InputEvent made;
    made.kind = kind;
    made.values[0] = code;
    return made;
}

struct Jump {
    long long from = 0, to = 0;
    double seconds = 0;
};

// Presses `key` and reads the frame it went back to and how long it took.
Jump jump(SessionLoop& loop, SessionRecorder& recorder, unsigned char key) {
    Jump made;
    made.from = recorder.frames();
    std::fflush(stderr);
    const auto start = std::chrono::steady_clock::now();
    loop.input(event(InputEvent::Kind::Key, key));
    made.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    loop.input(event(InputEvent::Kind::KeyUp, key));
    made.to = recorder.frames();
    return made;
}

void measure(int figures, double minutes) {
    StageHolder stages{StageHolder::Start{}};
    DemoSession session(stages.stage());
    session.setRebuild([&] { return &stages.rebuild(); });
    session.setDrawsFrames(false);
    SteadyClock clock;
    KeptSession kept;
    SessionRecorder recorder(session, clock, "", &kept);
    SessionLoop::Options options;
    options.pacing = false;
    options.recorder = &recorder;
    SessionLoop loop(session, glutPlatform(), options);
    loop.input([] {
        InputEvent reshape = event(InputEvent::Kind::Reshape, 640);
        reshape.values[1] = 480;
        return reshape;
    }());
    loop.start();
    const long long frames = (long long)(minutes * 60 * 60);
    const auto start = std::chrono::steady_clock::now();
    for (long long frame = 1; frame < frames; ++frame) {
        // A figure every half second until there are enough, each set walking (F5 on release).
        if (frame % 30 == 0 && frame / 30 < figures)
            loop.input(event(InputEvent::Kind::Key, 'e'));
        if (frame % 30 == 5 && frame / 30 < figures)
            loop.input(event(InputEvent::Kind::SpecialUp, input::kKeyF1 + 4));
        loop.idle();
    }
    const double live =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const size_t bytes = kept.bytes();
    const Jump back = jump(loop, recorder, session_keys::kBack);
    const Jump start0 = jump(loop, recorder, session_keys::kToStart);
    std::printf(
        "%2d figures, %lld frames (%.1f min) run in %.1f s, kept %.0f KB (%.0f bytes/s): "
        "'[' %lld -> %lld in %.2f s (%.0f x real time), '{' %lld -> %lld in %.3f s\n",
        figures, frames, minutes, live, double(bytes) / 1000, double(bytes) / (minutes * 60),
        back.from, back.to, back.seconds, double(back.to) / 60 / back.seconds, start0.from,
        start0.to, start0.seconds);
}

}  // namespace

int main(int argc, char** argv) {
    double minutes = 10;
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-m") == 0 && i + 1 < argc)
            minutes = std::atof(argv[++i]);
        else
            counts.push_back(std::atoi(argv[i]));
    }
    if (counts.empty())
        counts = {1, 20};
    for (const int figures : counts)
        measure(figures, minutes);
    return 0;
}
