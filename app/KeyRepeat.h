#pragma once

// How a held key reaches the program. X auto-repeats a held key and by default sends every
// repeat as a release followed by a press, so GLUT would report one long press as many short
// ones. With XKB's detectable auto-repeat the server sends the repeats as presses only: a held
// key is one press, repeated presses while it is held, and one release when it is let go.
//
// Asks for that on the display connection of the current GL context (the window's, once GLUT
// has created it). Returns whether the server supports it; without it the repeats stay as they
// were. It leaves GLUT's own key-repeat switches alone: those drop the repeats of every key, and
// LEFT, RIGHT and DOWN act on each repeat.
bool reportHeldKeysAsHeld();
