#pragma once

#include <sys/types.h>

#include <string>

// Watches the program under soak from outside: whether it still runs, its memory, and the world
// dumps it writes into its working folder.
class ProgramWatch {
public:
    ProgramWatch(pid_t pid, std::string folder);

    bool alive() const;              // false once the process has ended (or is a zombie)
    long peakMemoryKiB() const;      // VmHWM
    long residentMemoryKiB() const;  // VmRSS

    // The dump file's identity now; a new dump replaces the file, so its identity changes.
    std::string dumpStamp() const;
    // Waits until the dump differs from `before`; then hard-links it into dumps/ under the next
    // number and returns that path. Returns an empty string on time-out or when the program ends.
    std::string collectDump(const std::string& before, double timeoutSeconds);

    const std::string& folder() const { return workFolder; }

private:
    long statusField(const char* name) const;

    pid_t pid;
    std::string workFolder;
    int dumpsCollected = 0;
};
