/*
 * Tells the session's own keys from other input by event kind first, then code.
 */
#include "session/SessionKeys.h"

namespace session_keys {

bool asksForPicture(const InputEvent& event) {
    return event.kind == InputEvent::Kind::SpecialUp && event.values[0] == kPicture;
}

Key keyOf(const InputEvent& event, bool& pressed) {
    using Kind = InputEvent::Kind;
    // Also set when None is returned, where it means nothing.
    pressed = event.kind == Kind::Key || event.kind == Kind::Special;
    const int code = event.values[0];
    // Code 108 is also the letter 'l', which must not save.
    if (event.kind == Kind::Special || event.kind == Kind::SpecialUp)
        return code == kSave ? Key::Save : Key::None;
    if (event.kind == Kind::Key || event.kind == Kind::KeyUp) {
        if (code == kBack)
            return Key::Back;
        if (code == kToStart)
            return Key::ToStart;
    }
    return Key::None;
}

}  // namespace session_keys
