#pragma once

#include <X11/Xlib.h>

#include <set>
#include <string>

// Real input for one top-level window through the X server's XTEST extension: the events reach
// the program exactly as a keyboard and a mouse would send them. Keeps track of what it holds
// so that everything can be let go at the end.
class XInput {
public:
    XInput();  // opens $DISPLAY; throws when there is no X server or no XTEST
    ~XInput();

    // Waits until a mapped window with this exact title exists; returns false on time-out.
    bool findWindow(const std::string& title, double timeoutSeconds);
    void focus();

    // Keys by keysym name as X knows them ("a", "F5", "Shift_L", "KP_Add").
    bool press(const std::string& keysym);
    bool release(const std::string& keysym);
    bool isHeld(const std::string& keysym) const { return heldKeys.count(keysym) > 0; }
    const std::set<std::string>& held() const { return heldKeys; }

    // Mouse buttons by X number (1 left, 2 middle, 3 right, 4-7 wheel, 8 and up extra).
    void pressButton(int button);
    void releaseButton(int button);
    const std::set<int>& heldButtons() const { return buttons; }

    // The pointer in window coordinates; any value, also far outside the window (the server
    // keeps the pointer on the screen).
    void movePointer(int x, int y);

    void resize(int width, int height);
    void move(int x, int y);
    void windowSize(int& width, int& height);

    // Lets go of every key and button this object holds.
    void releaseAll();
    void sync();

    // X errors seen so far (a button the pointer does not have, for instance).
    int errors() const;

private:
    unsigned keycodeOf(const std::string& keysym);

    Display* display = nullptr;
    Window window = 0;
    std::set<std::string> heldKeys;
    std::set<int> buttons;
};
