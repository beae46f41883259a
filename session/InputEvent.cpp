/*
 * Tells how many values each kind of event uses and derives from that count whether the kind
 * carries modifiers.
 */
#include "session/InputEvent.h"

int InputEvent::valueCount(Kind kind) {
    switch (kind) {
        case Kind::Key:
        case Kind::KeyUp:
        case Kind::Special:
        case Kind::SpecialUp:
            return 3;
        case Kind::Mouse:
            return 4;
        case Kind::Motion:
        case Kind::PassiveMotion:
        case Kind::Reshape:
            return 2;
        case Kind::Button:
        case Kind::Setting:
            return 1;
    }
    return 0;
}

bool InputEvent::carriesModifiers(Kind kind) {
    // Key kinds have three values and Mouse four; giving another kind three would make it carry
    // modifiers too.
    return valueCount(kind) > 2;
}

bool InputEvent::endsSession() const {
    return kind == Kind::Key && values[0] == 'q';
}
