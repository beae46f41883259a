#pragma once

#include "session/InputEvent.h"

// The keys of a session itself, which never reach the world: INSERT saves the session so far,
// '[' goes back 10 s, '{' back to the start. A press acts; its release, and a held key's
// repeats, do nothing.
namespace session_keys {

constexpr int kSave = 108;            // INSERT, a special key (GLUT's code)
constexpr int kPicture = 12;          // F12, on its release
constexpr unsigned char kBack = '[';  // back 10 s
constexpr unsigned char kToStart = '{';
// How far '[' goes back: 10 s of the world's 60 steps a second.
constexpr long long kBackFrames = 600;

enum class Key { None, Save, Back, ToStart };

// Whether the event is the release of F12, which takes a picture of the window (live only).
bool asksForPicture(const InputEvent& event);

// The session key an event presses or releases (`pressed` tells which), or None.
Key keyOf(const InputEvent& event, bool& pressed);

}  // namespace session_keys
