// The key table of the code against the README's tables, --help and the key help on screen.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/KeyTable.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

// Strips spaces only, so tabs stay. Text that is empty or all spaces returns early, because substr
// would throw on a start of npos.
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Expects a line that opens with a bar: the scan starts at 1 to skip it, and a cell is stored only
// when its closing bar comes. "| F7 | help |" gives "F7" and "help"; text after the last bar is
// dropped.
std::vector<std::string> cellsOf(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '|') {
            cells.push_back(trimmed(cell));
            cell.clear();
        } else {
            cell += line[i];
        }
    }
    return cells;
}

// Every table of the README's "Keys and mouse" section, then of its "A session as data" section,
// header row first, rule row left out.
std::vector<Table> readmeKeyTables() {
    std::ifstream file(JOINT6DOF_SOURCE_DIR "/README.md");
    EXPECT_TRUE(file.good()) << "no README.md in " << JOINT6DOF_SOURCE_DIR;
    std::vector<Table> tables;
    bool inSection = false, inTable = false;
    for (std::string line; std::getline(file, line);) {
        // The space after "##" matters: a "###" heading neither opens nor closes a section.
        if (line.rfind("## ", 0) == 0)
            inSection = line == "## Keys and mouse" || line.rfind("## A session as data", 0) == 0;
        if (!inSection)
            continue;
        // Any line without a leading bar ends the table, so the next bar starts a new one.
        if (line.rfind("|", 0) != 0) {
            inTable = false;
            continue;
        }
        if (!inTable)
            tables.emplace_back();
        inTable = true;
        if (line.rfind("|--", 0) != 0)
            tables.back().push_back(cellsOf(line));
    }
    return tables;
}

TEST(KeyTable, TheReadmesTablesAreTheTableOfTheCode) {
    const std::vector<Table> readme = readmeKeyTables();
    const std::vector<KeyGroup>& groups = keyTable();
    // Fatal on a mismatch, since the loop indexes both lists by g.
    ASSERT_EQ(readme.size(), groups.size());
    for (size_t g = 0; g < groups.size(); ++g) {
        Table table{groups[g].header};
        table.insert(table.end(), groups[g].rows.begin(), groups[g].rows.end());
        EXPECT_EQ(readme[g], table) << groups[g].title;
    }
}

TEST(KeyTable, HelpListsEveryRowOfEveryGroup) {
    const std::string help = usageText("");
    for (const KeyGroup& group : keyTable()) {
        // The newlines on both sides make the title match as a whole line.
        const size_t title = help.find(std::string("\n") + group.title + "\n");
        EXPECT_NE(title, std::string::npos) << group.title;
        for (const std::vector<std::string>& row : group.rows) {
            // In the group's own lines: the replay's keys are keys of other groups too.
            const size_t key = help.find("\n  " + plainCell(row[0]) + " ", title);
            ASSERT_NE(key, std::string::npos) << row[0] << " missing in\n" << help;
            // The match starts at the newline before the row, hence key + 1. The action must stand
            // on the same line as its key.
            const std::string line = help.substr(key + 1, help.find('\n', key + 1) - key - 1);
            EXPECT_NE(line.find(plainCell(row.back())), std::string::npos) << line;
        }
    }
    // Named outright, so a key gone from both the table and the help still fails.
    for (const char* key : {"F7", "F8", "F9", "F10"})
        EXPECT_NE(help.find(std::string("\n  ") + key + " "), std::string::npos) << key;
}

}  // namespace
