/*
 * Lays the key table out as screen pages. helpLines() first turns the whole table into one list of
 * lines, wrapping each action beside its key and noting where groups begin; keyHelpPages() then
 * cuts that list into pages and puts the headings on last. Widths are counted in bytes, which
 * equals characters for ASCII text.
 */
#include "app/KeyHelpPages.h"

#include <algorithm>
#include <cctype>

#include "app/KeyTable.h"

namespace {

constexpr int kKeyColumn = 14;

// Words of `text` on lines of at most `width` characters; a longer word is cut.
std::vector<std::string> wrapped(const std::string& text, size_t width) {
    std::vector<std::string> lines;
    std::string line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        std::string word = text.substr(start, end - start);
        start = end + 1;
        // A word wider than a line is cut into full lines, after the line begun so far is closed
        // to keep the order. The remainder, 1 to `width` characters, goes on as a normal word.
        while (word.size() > width) {
            if (!line.empty()) {
                lines.push_back(line);
                line.clear();
            }
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        // Leading or doubled spaces give empty words, which are dropped.
        if (word.empty())
            continue;
        // The 1 is the space that would join the word to the line.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// What a row does, as one text: a middle cell is named by its header ("bit 1: ...").
std::string actionOf(const KeyGroup& group, const std::vector<std::string>& row) {
    std::string action;
    for (size_t cell = 1; cell < row.size(); ++cell) {
        // Cells between the key and the last one get their header as a label: the row `w`, 1,
        // "wireframes..." becomes "bit 1: wireframes...".
        if (cell + 1 < row.size()) {
            std::string name = plainCell(group.header[cell]);
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            action += name + " " + plainCell(row[cell]) + ": ";
        } else {
            action += plainCell(row[cell]);
        }
    }
    return action;
}

// Every line of the help, and where each group starts.
std::vector<std::string> helpLines(size_t columns, std::vector<size_t>& groupStarts) {
    std::vector<std::string> lines;
    // Leaves at least half the width to the action: 14 at 80 columns, 10 at 20.
    const size_t indent = std::min<size_t>(kKeyColumn, columns / 2);
    for (const KeyGroup& group : keyTable()) {
        groupStarts.push_back(lines.size());
        lines.push_back(std::string(group.title) + ":");
        for (const std::vector<std::string>& row : group.rows) {
            const std::string key = plainCell(row[0]);
            const std::vector<std::string> action = wrapped(actionOf(group, row), columns - indent);
            size_t next = 0;
            // A key needs one space after it. "LEFT / RIGHT" takes 13 of 14 and stays beside its
            // action; "SHIFT+LEFT / SHIFT+RIGHT" gets its own line, and `next` stays 0 so the
            // whole action follows below.
            if (key.size() + 1 > indent) {
                for (const std::string& part : wrapped(key, columns))
                    lines.push_back(part);
            } else {
                lines.push_back(key + std::string(indent - key.size(), ' ') +
                                (action.empty() ? "" : action[0]));
                next = 1;
            }
            for (; next < action.size(); ++next)
                lines.push_back(std::string(indent, ' ') + action[next]);
        }
    }
    return lines;
}

}  // namespace

std::vector<std::vector<std::string>> keyHelpPages(int columns, int rows) {
    // Clamped while still signed; a negative size would turn into a huge size_t.
    const size_t width = size_t(std::max(columns, 20));
    const size_t body = size_t(std::max(rows - 1, 1));
    std::vector<size_t> groupStarts;
    const std::vector<std::string> lines = helpLines(width, groupStarts);

    std::vector<std::vector<std::string>> pages;
    std::vector<std::string> page;
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool startsGroup =
            std::find(groupStarts.begin(), groupStarts.end(), i) != groupStarts.end();
        // A title may not take the last line: with a body of 23 lines, one that comes after 22
        // lines opens a new page.
        const bool full =
            page.size() >= body || (startsGroup && body > 1 && page.size() + 1 >= body);
        if (full && !page.empty()) {
            pages.push_back(page);
            page.clear();
        }
        page.push_back(lines[i]);
    }
    if (!page.empty())
        pages.push_back(page);

    // A second pass, because the total in the heading is known only once all pages are cut.
    for (size_t p = 0; p < pages.size(); ++p) {
        std::string heading = "keys, page " + std::to_string(p + 1) + " of " +
                              std::to_string(pages.size()) + " (F7: next)";
        pages[p].insert(pages[p].begin(), heading.substr(0, width));
    }
    return pages;
}
