#pragma once

// The name and class the program's window carries in its WM_CLASS property. Window managers and
// docks match the class against the menu entry's StartupWMClass to tie the running window to the
// menu entry and its icon.
inline constexpr char kWindowInstanceName[] = "joint6dof";
inline constexpr char kWindowClassName[] = "Joint6dof";

// Gives the window of the current GL context (GLUT's, once it has created it) its WM_CLASS.
// GLUT sets none and has already mapped the window, and a window manager reads WM_CLASS when a
// window is mapped: so a mapped window is withdrawn, gets the class and is mapped again, and the
// call returns once the server reports it mapped, as GLUT's own window creation does. The window
// keeps its title, size and position. Returns false when there is no current window.
bool setWindowClass();
