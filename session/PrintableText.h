#pragma once

#include <string>

// Bytes from a file or the command line as a message may show them on a terminal: printable
// ASCII and valid UTF-8 as they are, every other byte (control bytes such as ESC, NUL, DEL, the C1
// controls, bytes that are not UTF-8) as \xNN with two lower-case hex digits, and a backslash as
// \\, so that what is shown cannot move the cursor, change the title or clear the screen, and
// reads back unambiguously.
std::string printableText(const std::string& bytes);
