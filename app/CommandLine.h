#pragma once

#include <cstdio>
#include <string>

// The two arguments the program answers itself, before it builds the world or opens a window:
// --help and --version. Every other argument belongs to GLUT and reaches it unchanged.
enum class CommandLineRequest { RunProgram, ShowHelp, ShowVersion };

// The first --help or --version on the command line decides. The value after GLUT's -display
// and -geometry is GLUT's, even when it reads like one of the two.
CommandLineRequest readCommandLine(int argc, const char* const* argv);

// Where the installed README lies for a program installed as PROGRAM (PREFIX/bin/joint6dof gives
// PREFIX/share/doc/joint6dof/README.md); empty when PROGRAM is not in a bin folder.
std::string installedReadme(const std::string& program);

// What the program is, its options, that the rest goes to GLUT, and every key and mouse action,
// which the README at readme (when not empty) lists too.
std::string usageText(const std::string& readme);
std::string versionText();  // "joint6dof 1.2.3\n"

// Prints the usage or the version on out when the command line asks for one; returns whether it
// did (the program then ends with status 0).
bool answerCommandLine(int argc, const char* const* argv, std::FILE* out);
