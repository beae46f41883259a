/*
 * Plays recorded lines back in order through one cursor, position, shared by two entry points.
 * playToFrame consumes events and animation sets until it reaches a frame, and leaves a step's
 * records in place; frameMicros then consumes them when the application asks for its time.
 * Handlers run during playback may call frameMicros too, so the cursor can move in the middle of
 * an event. Differing checksums and unexpected steps both end in diverge, which keeps the first
 * difference for summary and checkStatus.
 */
#include "session/SessionReplay.h"

#include <cinttypes>
#include <cstdio>
#include <utility>

#include "session/PrintableText.h"
#include "session/SessionApplication.h"
#include "session/SessionPlatform.h"
#include "session/WorldChecksum.h"

using Type = RecordLine::Type;

SessionReplay::SessionReplay(Recording recording, SessionApplication& application,
                             SessionPlatform& platform)
    : recording(std::move(recording)), application(application), platform(platform) {}

int SessionReplay::lineNumber() const {
    if (position < recording.lineNumbers.size())
        return recording.lineNumbers[position];
    // Past the last record this gives the line after it, so a difference found at the end still
    // has a place to point to.
    return recording.lineNumbers.empty() ? 3 : recording.lineNumbers.back() + 1;
}

bool SessionReplay::nextFrameSteps() const {
    for (size_t i = position; i < recording.lines.size(); ++i) {
        const Type type = recording.lines[i].type;
        // A check stands before the step it belongs to, so finding one already answers for that
        // step.
        if (type == Type::Step || type == Type::Check)
            return true;
        if (type == Type::Draw || type == Type::End)
            return false;
    }
    return false;
}

SessionReplay::Frame SessionReplay::playToFrame() {
    while (!finished()) {
        const RecordLine& line = recording.lines[position];
        switch (line.type) {
            case Type::Input:
                // The position moves before the handler runs: a handler that steps the world calls
                // frameMicros, which must find the record after this event.
                ++position;
                playInput(line);
                break;
            case Type::Close:
            case Type::Mark:  // acted on live only
                ++position;
                break;
            case Type::Animation:
            case Type::Keyframe:
            case Type::Target:
                // The record that completes a set hands it to the application.
                if (line.set >= 0)
                    application.useAnimations(&recording.sets[size_t(line.set)]);
                ++position;
                break;
            case Type::Check:
                if (position + 1 == recording.lines.size()) {
                    // The recording was cut off right after this check: the world as its frame
                    // begins is compared, and that frame is not taken.
                    compare(line);
                    ++position;
                    break;
                }
                return Frame::Step;  // frameMicros compares it, then takes the step
            case Type::Step:
                return Frame::Step;
            case Type::Draw:
                ++position;
                return Frame::Draw;
            case Type::End:
                // Compared before the position moves, since lineNumber reads it for the message.
                compare(line);
                ++position;
                return Frame::End;
        }
    }
    return Frame::None;
}

void SessionReplay::playInput(const RecordLine& line) {
    if (line.event.endsSession())
        return;
    platform.overrideModifiers(line.event.modifiers);
    application.deliverInput(line.event);
    platform.endModifierOverride();
    // The window follows the recorded size changes, so that the frames look as they did.
    if (line.event.kind == InputEvent::Kind::Reshape)
        platform.reshapeWindow(line.event.values[0], line.event.values[1]);
}

void SessionReplay::restart() {
    position = 0;
    steps = 0;
    checks = 0;
    failure = false;
    firstDifference.clear();
}

unsigned int SessionReplay::frameMicros() {
    // With a check and then a step of 16667 microseconds, one call compares the world, moves past
    // both records, counts one step and returns 16667.
    if (!finished() && recording.lines[position].type == Type::Check) {
        compare(recording.lines[position]);
        ++position;
    }
    if (finished() && !recording.complete()) {
        // A handler steps past the end of a recording cut off there: nothing is known of it.
        return 0;
    }
    if (finished() || recording.lines[position].type != Type::Step) {
        // The position stays put, so the unmatched step gets zero time and a record found here is
        // still there to play.
        diverge("the replay steps where the recording has no step");
        ++steps;
        return 0;
    }
    const unsigned int micros = recording.lines[position].micros;
    ++position;
    ++steps;
    return micros;
}

void SessionReplay::compare(const RecordLine& line) {
    const btDynamicsWorld* world = application.world();
    // Without a world nothing is compared and checks does not grow.
    if (world == nullptr)
        return;
    const std::uint64_t now = worldChecksum(*world);
    ++checks;
    if (now == line.checksum)
        return;
    // The message takes 82 characters with both sums at 16 digits, plus the terminator.
    char text[96];
    std::snprintf(text, sizeof text,
                  "the world differs from the recording (%016" PRIx64 ", recorded %016" PRIx64 ")",
                  now, line.checksum);
    diverge(text);
}

void SessionReplay::diverge(const std::string& what) {
    // Only the first difference is kept and printed; restart clears the flag, so a new run can
    // report again.
    if (failure)
        return;
    failure = true;
    firstDifference = printableText(recording.file) + ":" + std::to_string(lineNumber()) +
                      ": frame " + std::to_string(steps) + ": " + what;
    std::fprintf(stderr, "joint6dof: %s\n", firstDifference.c_str());
}

std::string SessionReplay::summary() const {
    if (failure)
        return firstDifference;
    std::string text = printableText(recording.file) + ": " + std::to_string(steps) +
                       " frames replayed, " + std::to_string(checks) +
                       (checks == 1 ? " checksum agrees" : " checksums agree");
    if (recording.cutOffLine != 0)
        text += "; the recording stops inside line " + std::to_string(recording.cutOffLine) +
                ", which was not played";
    else if (!recording.complete())
        text += "; the recording has no end record, it stops after line " +
                std::to_string(recording.lastLine());
    return text;
}

void SessionReplay::sayHowItEnded() const {
    if (!failure)
        std::fprintf(stderr, "joint6dof: %s\n", summary().c_str());
}

int SessionReplay::checkStatus() const {
    // A difference outranks a missing end: a cut-off recording that also differed gives 1, not 2.
    if (failure)
        return 1;
    return recording.complete() ? 0 : 2;
}
