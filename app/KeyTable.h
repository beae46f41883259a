// Every key and mouse action of the program, in the groups of the README's tables.
#pragma once

#include <string>
#include <vector>

// One group: a title, the header cells of its table and its rows. Cells are written as the
// README writes them (keys in backquotes); keyTableText and the key help on screen drop the
// backquotes.
struct KeyGroup {
    const char* title;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

// The groups in the README's order: the figures, the camera, the simulation and drawing, the
// session, the debug drawing, the overlays, the mouse (the tables of its "Keys and mouse"), and
// the keys of a replay in a window (the table of its "A session as data").
const std::vector<KeyGroup>& keyTable();

// A cell as plain text: without its backquotes.
std::string plainCell(const std::string& cell);

// The table as --help prints it: each group's title on a line of its own, then one line a row,
// the key cell padded to a column; an empty line between groups.
std::string keyTableText();
