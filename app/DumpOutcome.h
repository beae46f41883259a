// What the last '=' made of the world dump.
#pragma once

#include <string>

struct DumpOutcome {
    int count = 0;         // how many times '=' has asked for a dump
    bool written = false;  // whether the last one was written
    std::string error;     // why not, when it was not
};
