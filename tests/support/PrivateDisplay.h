#pragma once

#include <string>

// Starts a private Xvfb server for this test process (the server picks a free display number
// itself) and points DISPLAY at it. The server is stopped when the process exits. Idempotent.
// Returns the display name, e.g. ":7".
std::string startPrivateDisplay();
