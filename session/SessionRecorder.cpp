#include "session/SessionRecorder.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "session/PrintableText.h"
#include "session/RecordingFormat.h"
#include "session/SessionApplication.h"
#include "session/WorldChecksum.h"

SessionRecorder::SessionRecorder(SessionApplication& application, FrameClock& liveClock,
                                 std::string path)
    : application(application), liveClock(liveClock), path(std::move(path)) {}

SessionRecorder::~SessionRecorder() {
    if (file != nullptr)
        std::fclose(file);
}

bool SessionRecorder::open() {
    if (file != nullptr)
        return true;
    file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        std::fprintf(stderr, "joint6dof: cannot record to \"%s\": %s; the program goes on\n",
                     printableText(path).c_str(), std::strerror(errno));
        return false;
    }
    write(recording_format::header());
    writeAnimations();
    return recording();
}

RecordLine SessionRecorder::lineOf(RecordLine::Type type) const {
    RecordLine line;
    line.type = type;
    line.frame = steps;
    return line;
}

void SessionRecorder::input(const InputEvent& event) {
    RecordLine line = lineOf(RecordLine::Type::Input);
    line.event = event;
    if (!InputEvent::carriesModifiers(event.kind))
        line.event.modifiers = 0;
    write(line);
}

unsigned int SessionRecorder::frameMicros() {
    const btDynamicsWorld* world = application.world();
    if (steps % kChecksumEveryFrames == 0 && world != nullptr) {
        RecordLine check = lineOf(RecordLine::Type::Check);
        check.checksum = worldChecksum(*world);
        write(check);
    }
    RecordLine step = lineOf(RecordLine::Type::Step);
    step.micros = liveClock.frameMicros();
    write(step);
    ++steps;
    return step.micros;
}

void SessionRecorder::drew() {
    write(lineOf(RecordLine::Type::Draw));
}

void SessionRecorder::closed() {
    write(lineOf(RecordLine::Type::Close));
}

void SessionRecorder::finish() {
    if (file == nullptr)
        return;
    RecordLine end = lineOf(RecordLine::Type::End);
    if (const btDynamicsWorld* world = application.world())
        end.checksum = worldChecksum(*world);
    write(end);
    if (file != nullptr && std::fclose(file) != 0)
        std::fprintf(stderr, "joint6dof: cannot finish the recording \"%s\": %s\n",
                     printableText(path).c_str(), std::strerror(errno));
    file = nullptr;
}

void SessionRecorder::writeAnimations() {
    const AnimationSet* now = application.animationsInUse();
    if (now == animationsWritten || now == nullptr)
        return;
    animationsWritten = now;
    for (const RecordLine& line : recording_format::animationLines(*now, steps))
        write(recording_format::formatLine(line));
}

void SessionRecorder::write(const RecordLine& line) {
    if (file == nullptr)
        return;
    writeAnimations();
    write(recording_format::formatLine(line));
}

void SessionRecorder::write(const std::string& text) {
    if (file == nullptr)
        return;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (written && std::fflush(file) == 0)
        return;
    std::fprintf(stderr,
                 "joint6dof: cannot write the recording \"%s\": %s; it stops at frame %lld, "
                 "the program goes on\n",
                 printableText(path).c_str(), std::strerror(errno), steps);
    std::fclose(file);
    file = nullptr;
}
