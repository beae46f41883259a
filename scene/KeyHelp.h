#pragma once

#include <string>

// The key help, as the program prints it at start.
std::string keyHelpText();

// Prints the key help to standard output.
void printKeyHelp();
