/*
 * Keeps the records as one text with the byte offset of each frame's start beside it, so that
 * cutting or saving up to a frame is a cut at one offset.
 */
#include "session/KeptSession.h"

#include "session/RecordingFormat.h"

bool KeptSession::append(const std::string& line, RecordLine::Type type) {
    if (full)
        return false;
    if (text.size() + line.size() > mostBytes) {
        full = true;
        return true;
    }
    // A check opens its frame, so the step right after it adds no second start; a step without a
    // check opens its own.
    if (type == RecordLine::Type::Check || (type == RecordLine::Type::Step && !pendingCheck))
        stepStarts.push_back(text.size());
    pendingCheck = type == RecordLine::Type::Check;
    text += line;
    return false;
}

bool KeptSession::cutAt(long long frame) {
    if (frame < 0 || frame > frames())
        return false;
    // With a check pending, a `frame` equal to frames() still has a start here, and the check is
    // dropped.
    if (frame < static_cast<long long>(stepStarts.size())) {
        text.resize(stepStarts[size_t(frame)]);
        stepStarts.resize(size_t(frame));
    }
    pendingCheck = 0;
    full = false;
    return true;
}

std::string KeptSession::savedText(const std::string& end) const {
    return recording_format::header() + text + end;
}

std::string KeptSession::savedBefore(long long frame) const {
    const size_t end = frame < static_cast<long long>(stepStarts.size())
                           ? stepStarts[size_t(frame < 0 ? 0 : frame)]
                           : text.size();
    return recording_format::header() + text.substr(0, end);
}

void KeptSession::clear() {
    text.clear();
    stepStarts.clear();
    pendingCheck = 0;
    full = false;
}
