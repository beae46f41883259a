/*
 * Turns what happens in a session into lines of text, each stamped with the number of steps taken
 * so far, and sends them to a kept session, a file, or both. The two are independent: when the
 * file fails it is closed and its pointer set to null, while the kept session goes on. Before a
 * line is written, the animations in use are written if they have changed since. The recorder also
 * stands in for the live clock, so the time that a frame steps with is the time that is recorded.
 * finish() writes the file's end.
 */
#include "session/SessionRecorder.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "session/FileReplacement.h"
#include "session/KeptSession.h"
#include "session/PrintableText.h"
#include "session/RecordingFormat.h"
#include "session/SessionApplication.h"
#include "session/WorldChecksum.h"

SessionRecorder::SessionRecorder(SessionApplication& application, FrameClock& liveClock,
                                 std::string path, KeptSession* kept)
    : application(application), liveClock(&liveClock), path(std::move(path)), kept(kept) {}

SessionRecorder::~SessionRecorder() {
    // Only closes the file. The end line comes from finish(), so a recorder destroyed without it
    // leaves a recording that has no end.
    if (file != nullptr)
        std::fclose(file);
}

bool SessionRecorder::open() {
    if (file != nullptr)
        return true;
    if (path.empty()) {
        writeAnimations();  // the kept session's
        return false;
    }
    file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        std::fprintf(stderr, "joint6dof: cannot record to \"%s\": %s; the program goes on\n",
                     printableText(path).c_str(), std::strerror(errno));
        return false;
    }
    // The header goes to the file alone, while the animations after it go through write() and so
    // reach the kept session too.
    writeFile(recording_format::header());
    writeAnimations();
    // Asked again instead of returning true, since a failed write above has already closed the
    // file.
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
    // Clears what the event may still hold, so that a kind without modifiers is recorded the same
    // way each time.
    if (!InputEvent::carriesModifiers(event.kind))
        line.event.modifiers = 0;
    write(line);
}

unsigned int SessionRecorder::frameMicros() {
    const btDynamicsWorld* world = application.world();
    // The check describes the world before this frame's step and carries the same frame number.
    // Step 0 is a multiple too, so a recording begins with a check when there is a world.
    if (steps % kChecksumEveryFrames == 0 && world != nullptr) {
        RecordLine check = lineOf(RecordLine::Type::Check);
        check.checksum = worldChecksum(*world);
        write(check);
    }
    RecordLine step = lineOf(RecordLine::Type::Step);
    step.micros = liveClock->frameMicros();
    write(step);
    // Counted after both lines are written: the first step has frame 0, and a draw that follows it
    // has frame 1.
    ++steps;
    return step.micros;
}

void SessionRecorder::drew() {
    write(lineOf(RecordLine::Type::Draw));
}

void SessionRecorder::mark(const char* name) {
    RecordLine line = lineOf(RecordLine::Type::Mark);
    line.name = name;
    write(line);
}

void SessionRecorder::closed() {
    write(lineOf(RecordLine::Type::Close));
}

std::string SessionRecorder::savedText() const {
    if (kept == nullptr)
        return {};
    if (!kept->keeping())
        return kept->savedText("");  // cut off where keeping stopped: no end
    // The end is made for this text only and is not added to the kept session, which can go on
    // growing after a save.
    RecordLine end = lineOf(RecordLine::Type::End);
    if (const btDynamicsWorld* world = application.world())
        end.checksum = worldChecksum(*world);
    return kept->savedText(recording_format::formatLine(end));
}

bool SessionRecorder::resumeAt(long long frame) {
    // The kept session must already end at `frame`, since its text becomes the file's. The
    // animations in use count as written, so they are not repeated after it.
    steps = frame;
    animationsWritten = application.animationsInUse();
    if (file == nullptr || kept == nullptr)
        return true;
    // Closed before the path gets its new content. The pointer stays null if a step below fails,
    // which stops the file but not the session.
    std::fclose(file);
    file = nullptr;
    std::string error;
    if (!replaceFile(path, kept->savedText(""), error)) {
        std::fprintf(stderr,
                     "joint6dof: cannot write the recording \"%s\" again from frame %lld: %s; it "
                     "stops, the program goes on\n",
                     printableText(path).c_str(), frame, error.c_str());
        return false;
    }
    // Appending continues after the text just put there; "w" would empty it.
    file = std::fopen(path.c_str(), "a");
    if (file == nullptr)
        std::fprintf(stderr, "joint6dof: cannot record to \"%s\": %s; the program goes on\n",
                     printableText(path).c_str(), std::strerror(errno));
    return file != nullptr;
}

void SessionRecorder::keepFrom(const Recording& played, long long frames) {
    if (kept == nullptr)
        return;
    kept->clear();
    // A recording cut off inside a set of animations, or right after a check, was not played
    // there: what is kept ends before.
    size_t end = played.lines.size();
    for (size_t i = 0; i < played.lines.size(); ++i) {
        const RecordLine& line = played.lines[i];
        if (line.type == RecordLine::Type::Animation && line.index == 1)
            end = i;
        if (line.set >= 0)
            end = played.lines.size();
    }
    // frameMicros() writes a check just before its step, so a check in last place has lost the
    // step it belongs to.
    if (end > 0 && played.lines[end - 1].type == RecordLine::Type::Check)
        --end;
    // Lines that end a session are left out because this one goes on: later lines would otherwise
    // follow an end.
    for (size_t i = 0; i < end; ++i) {
        const RecordLine& line = played.lines[i];
        const bool ending = line.type == RecordLine::Type::End ||
                            line.type == RecordLine::Type::Close ||
                            (line.type == RecordLine::Type::Input && line.event.endsSession());
        if (!ending)
            kept->append(recording_format::formatLine(line), line.type);
    }
    resumeAt(frames);
}

void SessionRecorder::finish() {
    if (file == nullptr)
        return;
    RecordLine end = lineOf(RecordLine::Type::End);
    if (const btDynamicsWorld* world = application.world())
        end.checksum = worldChecksum(*world);
    write(end);
    // The write may have failed and closed the file already, hence the second test. fclose can
    // itself report an error, so its result counts.
    if (file != nullptr && std::fclose(file) != 0)
        std::fprintf(stderr, "joint6dof: cannot finish the recording \"%s\": %s\n",
                     printableText(path).c_str(), std::strerror(errno));
    file = nullptr;
}

void SessionRecorder::writeAnimations() {
    const AnimationSet* now = application.animationsInUse();
    // Sets are told apart by their address, not by their content.
    if (now == animationsWritten || now == nullptr)
        return;
    animationsWritten = now;
    // Uses the overload that takes text, as the one for a RecordLine calls this method first.
    for (const RecordLine& line : recording_format::animationLines(*now, steps))
        write(recording_format::formatLine(line), line.type);
}

void SessionRecorder::write(const RecordLine& line) {
    writeAnimations();
    write(recording_format::formatLine(line), line.type);
}

void SessionRecorder::write(const std::string& text, RecordLine::Type type) {
    // append's true leads to the notice that keeping has stopped; the file still gets this text
    // and the later ones.
    if (kept != nullptr && kept->append(text, type)) {
        const size_t limit = kept->limit();
        // A limit of 67108864 is shown as 64 MiB, and one of 524288, below a mebibyte, as 512 KiB.
        const bool mebibytes = limit >= size_t(1) << 20;
        std::fprintf(stderr,
                     "joint6dof: the session is kept up to frame %lld, the most it keeps (%zu "
                     "%s): the frames after it are not kept, and a save writes it up to that "
                     "frame\n",
                     kept->frames(), mebibytes ? limit >> 20 : limit >> 10,
                     mebibytes ? "MiB" : "KiB");
        application.showNotice("session kept up to frame " + std::to_string(kept->frames()) +
                               " only");
    }
    writeFile(text);
}

void SessionRecorder::writeFile(const std::string& text) {
    if (file == nullptr)
        return;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Flushed after each text, so that a crash of the program does not lose lines left in its
    // buffer, and a full disk shows at once.
    if (written && std::fflush(file) == 0)
        return;
    std::fprintf(stderr,
                 "joint6dof: cannot write the recording \"%s\": %s; it stops at frame %lld, "
                 "the program goes on\n",
                 printableText(path).c_str(), std::strerror(errno), steps);
    // With the pointer null, later writes return at the top, so the message is printed once per
    // failure and not for each line.
    std::fclose(file);
    file = nullptr;
}
