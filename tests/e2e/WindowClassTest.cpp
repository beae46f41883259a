// The window's WM_CLASS, which ties it to the menu entry's StartupWMClass, and that a window
// manager finds it when it maps the window.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/e2e/StandInWindowManager.h"
#include "tests/support/ProgramUnderTest.h"

namespace {

// `present` tells a window without WM_CLASS from one whose names are empty.
struct WindowClass {
    bool present = false;
    std::string instanceName;
    std::string className;
};

WindowClass classOf(unsigned long window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        throw std::runtime_error("cannot open the X display");
    WindowClass seen;
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint) != 0) {
        seen.present = true;
        // The names are copied into strings first, because Xlib allocated them and they are freed
        // just below.
        seen.instanceName = hint.res_name != nullptr ? hint.res_name : "";
        seen.className = hint.res_class != nullptr ? hint.res_class : "";
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    XCloseDisplay(display);
    return seen;
}

// The value of `key` in the menu entry of the source tree.
std::string menuEntryValue(const std::string& key) {
    std::ifstream entry(std::string(JOINT6DOF_SOURCE_DIR) + "/share/joint6dof.desktop");
    std::string line;
    while (std::getline(entry, line)) {
        // Matches only at the start of the line, and the "=" keeps a key from matching a longer
        // one that begins with it. For "StartupWMClass" the value starts at index 15.
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    // Also reached when the entry cannot be opened, since no line is read then.
    return {};
}

void expectTitleAndSize(unsigned long window) {
    const std::string id = std::to_string(window);
    // The window id goes to the command line in decimal, and the expected title ends with the
    // newline that xdotool prints.
    EXPECT_EQ(ProgramUnderTest::run("xdotool getwindowname " + id),
              "Joint 6DOF - Sequencial Impulse Solver\n");
    // The output holds more than the size, such as the position, so only the size is searched for.
    const std::string geometry = ProgramUnderTest::run("xdotool getwindowgeometry " + id);
    EXPECT_NE(geometry.find("Geometry: 640x480"), std::string::npos) << geometry;
}

TEST(WindowClass, TheWindowCarriesTheClassTheMenuEntryNames) {
    ProgramUnderTest program;
    const unsigned long window = program.waitForWindow();
    const WindowClass seen = classOf(window);
    ASSERT_TRUE(seen.present) << "the window has no WM_CLASS";
    EXPECT_EQ(seen.instanceName, "joint6dof");
    EXPECT_EQ(seen.className, "Joint6dof");
    // Compared with the class read from the live window, so entry and program cannot drift apart
    // unnoticed.
    EXPECT_EQ(menuEntryValue("StartupWMClass"), seen.className);
    expectTitleAndSize(window);
    program.key("q");
    EXPECT_EQ(program.waitForExit(), 0);
}

TEST(WindowClass, AWindowManagerFindsTheClassWhenItMapsTheWindow) {
    // Created before the program, so that the redirection is in place when the window first asks
    // to be mapped. It is also destroyed after the program, as locals go in reverse order.
    StandInWindowManager manager;
    ProgramUnderTest program;
    const unsigned long window = program.waitForWindow();
    const std::vector<StandInWindowManager::Mapping> mappings = manager.mappings();
    // Has to stop the test here, because back() below needs at least one element.
    ASSERT_FALSE(mappings.empty()) << "the window was mapped without asking the window manager";
    for (const StandInWindowManager::Mapping& mapping : mappings)
        EXPECT_EQ(mapping.window, window) << "another window asked to be mapped";
    // The map request that put the window on the screen as it is now.
    const StandInWindowManager::Mapping& last = mappings.back();
    EXPECT_TRUE(last.hasClass) << "the window had no WM_CLASS when it was mapped ("
                               << mappings.size() << " map requests)";
    EXPECT_EQ(last.instanceName, "joint6dof");
    EXPECT_EQ(last.className, "Joint6dof");
    expectTitleAndSize(window);
    // A dump with bodies in it shows that the program still reacts to input under this manager,
    // beyond having its window mapped.
    EXPECT_NE(program.dump().bodies.size(), 0u) << "the program does not answer its keys";
    program.key("q");
    EXPECT_EQ(program.waitForExit(), 0);
}

}  // namespace
