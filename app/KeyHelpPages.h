// The key help on screen: the key table laid out in pages of text.
#pragma once

#include <string>
#include <vector>

// The key table (KeyTable.h) as pages of at most `rows` lines of at most `columns` characters:
// each page opens with "keys, page k of n (F7: next)", each group with its title; a row's key
// stands in a column of its own and its action is wrapped beside it (below it when the key is
// wider than that column). A group never starts on a page's last line. At least one line a page
// besides the heading, and at least 20 columns, are assumed when fewer are given.
std::vector<std::vector<std::string>> keyHelpPages(int columns, int rows);
