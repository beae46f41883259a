#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "session/Recording.h"

// The session so far, kept in memory: exactly the records that a recording of it holds after its
// header (the recorder writes every one here as it writes it to its file), up to a limit of
// bytes; past it, keeping stops there (keeping() turns false) until cutAt drops enough again.
// From it a save makes a whole recording (savedText) and a jump back cuts it to the frame it goes
// back to (cutAt), so that it holds the course actually taken.
class KeptSession {
public:
    // What a session keeps at most: about 1 KB a second idle, so days of it.
    static constexpr size_t kMostBytes = size_t(256) << 20;

    explicit KeptSession(size_t mostBytes = kMostBytes) : mostBytes(mostBytes) {}

    // A record as the recorder wrote it (`text`, its line with the newline), of `type`: dropped
    // once the limit is reached. True when this record reached the limit (keeping stops here).
    bool append(const std::string& text, RecordLine::Type type);

    bool keeping() const { return !full; }
    const std::string& records() const { return text; }
    // The steps kept: the frames whose step record is kept.
    long long frames() const { return static_cast<long long>(stepStarts.size()) - pendingCheck; }
    size_t bytes() const { return text.size(); }
    size_t limit() const { return mostBytes; }

    // Drops everything from frame `frame`'s step on (its check, where it has one, and its step)
    // and keeps again; false (nothing dropped) when fewer frames are kept.
    bool cutAt(long long frame);

    // Nothing kept, and keeping.
    void clear();
    // A recording of the records before frame `frame`'s step (frames() at most), without its end.
    std::string savedBefore(long long frame) const;
    // A whole recording of the kept records: the header, the records, then `end` (a recording's
    // end record, or empty for none).
    std::string savedText(const std::string& end) const;

private:
    size_t mostBytes;
    std::string text;
    // The byte where each kept frame's step begins (its check, or the step itself).
    std::vector<size_t> stepStarts;
    // 1 while the last record kept is a check, whose step has not come yet.
    int pendingCheck = 0;
    bool full = false;
};
