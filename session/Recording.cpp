/*
 * Answers questions about a recording's lines: steps() counts through all of them, the others look
 * at the last entry.
 */
#include "session/Recording.h"

long long Recording::steps() const {
    long long count = 0;
    for (const RecordLine& line : lines)
        count += line.type == RecordLine::Type::Step;
    return count;
}

bool Recording::complete() const {
    return !lines.empty() && lines.back().type == RecordLine::Type::End;
}

int Recording::lastLine() const {
    return lineNumbers.empty() ? 3 : lineNumbers.back();
}
