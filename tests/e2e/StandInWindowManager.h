#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct _XDisplay;  // Xlib's Display

// The window manager of the test's private display, as far as mapping goes: on its own thread
// and connection it takes the root window's substructure redirection, maps every window that
// asks to be mapped, passes configure requests on unchanged, and notes the WM_CLASS each window
// has when its map request arrives, which is when a window manager reads it.
class StandInWindowManager {
public:
    struct Mapping {
        unsigned long window = 0;
        bool hasClass = false;
        std::string instanceName;
        std::string className;
    };

    // Throws when the display cannot be opened or another client manages its windows.
    StandInWindowManager();
    ~StandInWindowManager();

    // The map requests answered so far, in their order, each with the class it found.
    std::vector<Mapping> mappings() const;

private:
    void serve();

    _XDisplay* display = nullptr;
    std::atomic<bool> stopping{false};
    mutable std::mutex lock;
    std::vector<Mapping> requests;
    std::thread server;
};
