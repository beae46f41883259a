#pragma once

// One input callback of the window, with GLUT's arguments in GLUT's order and the modifier keys
// (input::kShift, kCtrl, kAlt) that GLUT reported with it. Every callback that reaches the
// application is one of these kinds, so that whatever a handler does with it can be recorded and
// played again.
struct InputEvent {
    // Button and Setting are the workbench panel's changes (PanelControls.h): values[0] names
    // the control, `setting` is a Setting's value.
    enum class Kind {
        Key,
        KeyUp,
        Special,
        SpecialUp,
        Mouse,
        Motion,
        PassiveMotion,
        Reshape,
        Button,
        Setting
    };

    Kind kind = Kind::Key;
    int values[4] = {0, 0, 0, 0};  // key, x, y / button, state, x, y / x, y / width, height
    int modifiers = 0;             // only the key and mouse kinds carry modifiers
    // A mouse button's change that the workbench panel took: it never reaches the world.
    bool panel = false;
    float setting = 0;

    // How many of `values` the kind uses, and whether GLUT reports modifiers with it.
    static int valueCount(Kind kind);
    static bool carriesModifiers(Kind kind);

    // The key that ends a session ('q'): recorded, never played again.
    bool endsSession() const;
};
