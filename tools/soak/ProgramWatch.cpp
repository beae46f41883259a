/*
 * Follows a running process from outside: its state and memory come from /proc, and each dump it
 * leaves in testFile.bullet is kept under a numbered name in dumps. collectDump polls until the
 * file's stamp differs from one taken earlier with dumpStamp, so that stamp must be taken before
 * the program is made to write. The wait also ends when the process does or the time runs out.
 */
#include "tools/soak/ProgramWatch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

ProgramWatch::ProgramWatch(pid_t pid, std::string folder)
    : pid(pid), workFolder(std::move(folder)) {
    ::mkdir((workFolder + "/dumps").c_str(), 0755);
}

bool ProgramWatch::alive() const {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    // The state follows the command name in parentheses, which may itself hold spaces.
    const auto close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size())
        return false;
    const char state = line[close + 2];
    // A process that has exited keeps its /proc entry until its parent reaps it, so finding the
    // file is not enough.
    return state != 'Z' && state != 'X';
}

// Gives -1 when the process is gone or has no such field.
long ProgramWatch::statusField(const char* name) const {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const size_t length = std::strlen(name);
    while (std::getline(status, line)) {
        // The colon keeps a name from matching a longer one; "VmRSS:  1234 kB" yields 1234, as
        // atol skips the blanks and stops at the unit.
        if (line.compare(0, length, name) == 0 && line.size() > length && line[length] == ':')
            return std::atol(line.c_str() + length + 1);
    }
    return -1;
}

long ProgramWatch::peakMemoryKiB() const {
    return statusField("VmHWM");
}
long ProgramWatch::residentMemoryKiB() const {
    return statusField("VmRSS");
}

std::string ProgramWatch::dumpStamp() const {
    struct stat info {};
    if (::stat((workFolder + "/testFile.bullet").c_str(), &info) != 0)
        return "none";
    std::ostringstream stamp;
    stamp << info.st_ino << ':' << info.st_mtim.tv_sec << '.' << info.st_mtim.tv_nsec << ':'
          << info.st_size;
    return stamp.str();
}

std::string ProgramWatch::collectDump(const std::string& before, double timeoutSeconds) {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
           timeoutSeconds) {
        const std::string now = dumpStamp();
        if (now != "none" && now != before) {
            char name[32];
            std::snprintf(name, sizeof name, "dumps/%04d.bullet", ++dumpsCollected);
            const std::string target = workFolder + "/" + name;
            // The program renames a complete file over the old one, so the link holds exactly
            // one whole dump, whatever the program writes next.
            if (::link((workFolder + "/testFile.bullet").c_str(), target.c_str()) != 0)
                return {};
            return target;
        }
        // Checked after the stamp, so a dump already in place is collected even from an ended
        // process.
        if (!alive())
            return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
}
