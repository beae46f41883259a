#pragma once

// The program's names for what the keyboard and the mouse report: GLUT's special key codes, the
// modifier bits of a key event, the mouse's modifier set and its buttons. The values are GLUT's
// (the binding hands GLUT's codes on unchanged, and checks these names against GLUT's own).
namespace input {

// Special keys, as the special-key callbacks report them.
constexpr int kKeyF1 = 1;
constexpr int kKeyF6 = 6;
constexpr int kKeyF7 = 7;
constexpr int kKeyF8 = 8;
constexpr int kKeyF9 = 9;
constexpr int kKeyF10 = 10;
constexpr int kKeyF11 = 11;
constexpr int kKeyF12 = 12;
constexpr int kKeyLeft = 100;
constexpr int kKeyUp = 101;
constexpr int kKeyRight = 102;
constexpr int kKeyDown = 103;
constexpr int kKeyPageUp = 104;
constexpr int kKeyPageDown = 105;
constexpr int kKeyHome = 106;
constexpr int kKeyEnd = 107;

// Modifier keys held during a key event (glutGetModifiers). ALT and CTRL are apart here: ALT+UP
// climbs, CTRL+UP walks.
constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kAlt = 4;

// The mouse's modifier set (OrbitCamera's `modifierKeys`), where ALT and CTRL are one.
constexpr int kMouseShift = 1;
constexpr int kMouseAltOrCtrl = 4;  // a drag moves the camera instead of grabbing

// Mouse buttons and their states. The wheel turns as buttons 3 (up) and 4 (down).
constexpr int kLeftButton = 0;
constexpr int kMiddleButton = 1;
constexpr int kRightButton = 2;
constexpr int kWheelUpButton = 3;
constexpr int kWheelDownButton = 4;
constexpr int kPressed = 0;

// The bit of a button in OrbitCamera's `mouseButtons`.
constexpr int buttonBit(int button) {
    return 1 << button;
}

}  // namespace input
