/*
 * Breaks text into lines of limited width and words the headings of pages. wrapWords fills lines
 * word by word; wrapItems keeps whole items together and falls back on wrapWords for an item too
 * long for a line. Widths count the bytes of the strings.
 */
#include "hud/TextWrap.h"

// The width must be at least 1, or cutting a long word would never shorten it. At width 10, "one
// two three" gives "one two" and "three", since adding the last word would take 13.
std::vector<std::string> wrapWords(const std::string& text, size_t width) {
    std::vector<std::string> lines;
    std::string line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        std::string word = text.substr(start, end - start);
        start = end + 1;
        // At width 4, "abcdefghij" leaves "abcd" and "efgh" as lines, and "ij" goes on as an
        // ordinary word that others may join.
        while (word.size() > width) {
            if (!line.empty()) {
                lines.push_back(line);
                line.clear();
            }
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        // Leading or repeated spaces yield empty words, which are dropped.
        if (word.empty())
            continue;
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

std::vector<std::string> wrapItems(const std::string& lead, const std::vector<std::string>& items,
                                   const std::string& separator, size_t width, size_t indent) {
    // An indent as wide as the line is given up, so that at least one character remains for text
    // after the margin.
    const std::string margin(indent < width ? indent : 0, ' ');
    std::vector<std::string> lines;
    std::string line = lead;
    bool fresh = true;  // the line holds nothing but the lead or the margin
    for (size_t i = 0; i < items.size(); ++i) {
        // The item with the comma that follows it on its line.
        const std::string item = items[i] + (i + 1 < items.size() ? separator : "");
        const std::string joined = fresh ? line + item : line + " " + item;
        if (joined.size() <= width) {
            line = joined;
            fresh = false;
            continue;
        }
        // The item gets a second try on a line of its own before it is split into words.
        if (!fresh) {
            lines.push_back(line);
            line = margin;
            fresh = true;
            if (line.size() + item.size() <= width) {
                line += item;
                fresh = false;
                continue;
            }
        }
        // Longer than a line: its words, the last line left open for the next items.
        const std::vector<std::string> parts = wrapWords(item, width - margin.size());
        // A lead that leaves no room for the first part goes out on its own line, without its
        // trailing spaces; a bare margin is not written.
        if (line.size() + parts.front().size() > width) {
            if (line.find_first_not_of(' ') != std::string::npos)
                lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
            line = margin;
        }
        for (size_t p = 0; p < parts.size(); ++p) {
            if (p > 0) {
                lines.push_back(line);
                line = margin;
            }
            line += parts[p];
        }
        fresh = false;
    }
    // A lead without items still gives a line, while an empty margin gives none.
    if (!fresh || line.find_first_not_of(' ') != std::string::npos)
        lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    return lines;
}

std::string pageHeading(const std::string& title, const std::string& shortTitle,
                        const std::string& key, size_t page, size_t count, size_t width) {
    // Pages count from 1. "servo inspector, page 1 of 2 (F9: next)" takes 39 characters, so at
    // width 30 it becomes "servo 1/2 F9: next".
    const std::string k = std::to_string(page), n = std::to_string(count);
    const std::string action = key + (page == count ? ": hide" : ": next");
    const std::string full = title + ", page " + k + " of " + n + " (" + action + ")";
    return full.size() <= width ? full
                                : (shortTitle + " " + k + "/" + n + " " + action).substr(0, width);
}
