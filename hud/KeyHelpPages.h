// The key help on screen: the key table laid out in pages of text.
#pragma once

#include <string>
#include <vector>

// The smallest page: its heading and room below it for any group's title with the start of its
// first row, at the narrowest width.
constexpr int kKeyHelpMinRows = 6;
constexpr int kKeyHelpMinColumns = 20;

// The key table (KeyTable.h) as pages of at most `rows` lines of at most `columns` characters:
// each page opens with "keys, page k of n (F7: next)", the last with "... (F7: hide)" (shorter,
// "keys k/n F7: next", where that does not fit), each group with its title; a row's key stands in
// a column of its own and its action is wrapped beside it (below it when the key is wider than
// that column). A row is never parted from the start of its action and stays whole where a page
// can hold it; a title never ends a page. Fewer rows or columns than the smallest page are taken
// as the smallest page.
std::vector<std::vector<std::string>> keyHelpPages(int columns, int rows);
