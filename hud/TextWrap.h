// Text laid out on lines of a fixed number of characters, for the overlays' panels.
#pragma once

#include <string>
#include <vector>

// The words of `text` (split at spaces) on lines of at most `width` characters; a word longer
// than a line is cut across lines.
std::vector<std::string> wrapWords(const std::string& text, size_t width);

// `items` on lines of at most `width` characters, the first line opening with `lead`: as many
// items a line as fit, each but the last followed by `separator` and a space, a line never
// breaking inside an item that fits a line of its own; further lines are indented by `indent`
// spaces. An item longer than a line is wrapped at its words.
std::vector<std::string> wrapItems(const std::string& lead, const std::vector<std::string>& items,
                                   const std::string& separator, size_t width, size_t indent);

// A paged panel's first line: "TITLE, page k of n (KEY: next)", on the last page "(KEY: hide)";
// "SHORT k/n KEY: next" where the long form does not fit `width` (cut to it).
std::string pageHeading(const std::string& title, const std::string& shortTitle,
                        const std::string& key, size_t page, size_t count, size_t width);
