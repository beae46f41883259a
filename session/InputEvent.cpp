#include "session/InputEvent.h"

#include "app/DemoApplication.h"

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
    }
    return 0;
}

bool InputEvent::carriesModifiers(Kind kind) {
    return valueCount(kind) > 2;
}

bool InputEvent::endsSession() const {
    return kind == Kind::Key && values[0] == 'q';
}

void deliverInput(DemoApplication& application, const InputEvent& event) {
    const int* v = event.values;
    switch (event.kind) {
        case InputEvent::Kind::Key:
            application.onKey(static_cast<unsigned char>(v[0]), v[1], v[2]);
            break;
        case InputEvent::Kind::KeyUp:
            application.onKeyUp(static_cast<unsigned char>(v[0]), v[1], v[2]);
            break;
        case InputEvent::Kind::Special:
            application.onSpecialKey(v[0], v[1], v[2]);
            break;
        case InputEvent::Kind::SpecialUp:
            application.onSpecialKeyUp(v[0], v[1], v[2]);
            break;
        case InputEvent::Kind::Mouse:
            application.onMouseButton(v[0], v[1], v[2], v[3]);
            break;
        case InputEvent::Kind::Motion:
        case InputEvent::Kind::PassiveMotion:
            application.onMouseMotion(v[0], v[1]);
            break;
        case InputEvent::Kind::Reshape:
            application.onReshape(v[0], v[1]);
            break;
    }
}
