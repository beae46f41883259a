#pragma once

// Prints the key help to standard output.
void printKeyHelp();
