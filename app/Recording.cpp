/*
 * Counts the step lines alone, so draws and input add nothing.
 */
#include "app/Recording.h"

long long Recording::steps() const {
    long long count = 0;
    for (const RecordLine& line : lines)
        count += line.type == RecordLine::Type::Step;
    return count;
}
