#pragma once

#include <string>

// Starts a private Xvfb server for this test process (the server picks a free display number
// itself) and points DISPLAY at it. The server is stopped when the process exits. Idempotent.
// Returns the display name, e.g. ":7". The server auto-repeats a held key after
// kKeyRepeatDelayMs, every kKeyRepeatIntervalMs.
std::string startPrivateDisplay();

constexpr int kKeyRepeatDelayMs = 250;
constexpr int kKeyRepeatIntervalMs = 40;

// Whether the server of $DISPLAY auto-repeats held keys at the rate above.
bool keyboardRepeats();
