#include "hud/KeyHelpPages.h"

#include <algorithm>
#include <cctype>

#include "app/KeyTable.h"
#include "hud/TextWrap.h"

namespace {

constexpr int kKeyColumn = 14;

// What a row does, as one text: a middle cell is named by its header ("bit 1: ...").
std::string actionOf(const KeyGroup& group, const std::vector<std::string>& row) {
    std::string action;
    for (size_t cell = 1; cell < row.size(); ++cell) {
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

// A block of lines that a page keeps together where it can: a group's title (which holds on to
// the block after it), or a row; `head` lines of a row (its key and the first line of its
// action) are never parted, even when the whole row must be.
struct Block {
    std::vector<std::string> lines;
    size_t head = 0;
    bool title = false;
};

std::vector<Block> helpBlocks(size_t columns) {
    std::vector<Block> blocks;
    const size_t indent = std::min<size_t>(kKeyColumn, columns / 2);
    for (const KeyGroup& group : keyTable()) {
        Block title;
        title.lines = wrapWords(std::string(group.title) + ":", columns);
        title.head = title.lines.size();
        title.title = true;
        blocks.push_back(title);
        for (const std::vector<std::string>& row : group.rows) {
            const std::string key = plainCell(row[0]);
            const std::vector<std::string> action =
                wrapWords(actionOf(group, row), columns - indent);
            Block block;
            size_t next = 0;
            if (key.size() + 1 > indent) {
                block.lines = wrapWords(key, columns);
            } else {
                block.lines.push_back(key + std::string(indent - key.size(), ' ') +
                                      (action.empty() ? "" : action[0]));
                next = 1;
            }
            block.head = block.lines.size() + (next == 0 && !action.empty() ? 1 : 0);
            for (; next < action.size(); ++next)
                block.lines.push_back(std::string(indent, ' ') + action[next]);
            blocks.push_back(block);
        }
    }
    return blocks;
}

}  // namespace

std::vector<std::vector<std::string>> keyHelpPages(int columns, int rows) {
    const size_t width = size_t(std::max(columns, kKeyHelpMinColumns));
    const size_t body = size_t(std::max(rows, kKeyHelpMinRows) - 1);
    const std::vector<Block> blocks = helpBlocks(width);

    std::vector<std::vector<std::string>> pages(1);
    for (size_t b = 0; b < blocks.size(); ++b) {
        const Block& block = blocks[b];
        // A title stays with the row after it: with all of it if the row fits a page, else with
        // its head.
        size_t together = block.lines.size();
        if (block.title && b + 1 < blocks.size()) {
            const Block& row = blocks[b + 1];
            together += block.head + row.lines.size() <= body ? row.lines.size() : row.head;
        }
        if (together > body)
            together = block.head;
        // The row after a title has its room already: the title took it along.
        const bool afterTitle = b > 0 && blocks[b - 1].title;
        if (!afterTitle && !pages.back().empty() && pages.back().size() + together > body)
            pages.emplace_back();
        for (const std::string& line : block.lines) {
            if (pages.back().size() >= body)
                pages.emplace_back();
            pages.back().push_back(line);
        }
    }
    for (size_t p = 0; p < pages.size(); ++p)
        pages[p].insert(pages[p].begin(),
                        pageHeading("keys", "keys", "F7", p + 1, pages.size(), width));
    return pages;
}
