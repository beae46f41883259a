// The paged overlays laid out over many window sizes, as the stage lays them out below the
// profiler's lines: the key help's pages and the servo inspector's, page by page as F7 and F9
// turn them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "animation/Animation.h"
#include "app/InputCodes.h"
#include "app/KeyTable.h"
#include "scene/ServoInspector.h"
#include "tests/support/FigureStates.h"

namespace {

using Pages = std::vector<std::vector<std::string>>;

// Text without its spaces, which wrapping moves about.
std::string inked(const std::string& text) {
    std::string ink;
    for (char c : text)
        if (c != ' ')
            ink += c;
    return ink;
}

// The pages that `key` shows one after the other until it turns the panel off, at `width` x
// `height`; the panel is the one whose first line starts with `title`.
Pages pagesOf(RagdollStage& stage, int key, const std::string& title, int width, int height) {
    Pages pages;
    for (int press = 0; press < 200; ++press) {
        stage.overlays.onKeyUp(key);
        bool found = false;
        for (const TextPanel& panel :
             stage.overlays.panels(stage, width, height, stage.profileTextBottom() - 3)) {
            if (panel.lines.front().rfind(title, 0) == 0) {
                pages.push_back(panel.lines);
                found = true;
            }
        }
        if (!found)
            return pages;
    }
    ADD_FAILURE() << "the panel never goes off";
    return pages;
}

// Each page's lines as one text without spaces, the heading left out, and which page each of
// its characters stands on.
struct Flow {
    std::string ink;
    std::vector<size_t> page;
};
Flow flowOf(const Pages& pages) {
    Flow flow;
    for (size_t p = 0; p < pages.size(); ++p) {
        for (size_t l = 1; l < pages[p].size(); ++l) {
            const std::string ink = inked(pages[p][l]);
            flow.ink += ink;
            flow.page.insert(flow.page.end(), ink.size(), p);
        }
    }
    return flow;
}

// Every page opens with "NAME, page k of n (KEY: next)", the last with "(KEY: hide)", or the
// short form where the long one does not fit; every line fits the width.
void expectHeadingsAndWidths(const Pages& pages, const std::string& name,
                             const std::string& shortName, const std::string& key, size_t columns,
                             const std::string& where) {
    for (size_t p = 0; p < pages.size(); ++p) {
        const std::string k = std::to_string(p + 1), n = std::to_string(pages.size());
        const std::string action = key + (p + 1 == pages.size() ? ": hide" : ": next");
        const std::string full = name + ", page " + k + " of " + n + " (" + action + ")";
        const std::string brief = shortName + " " + k + "/" + n + " " + action;
        ASSERT_EQ(pages[p][0], full.size() <= columns ? full : brief) << where;
        for (const std::string& line : pages[p])
            ASSERT_LE(line.size(), columns) << where << ": " << line;
    }
}

// The widths tried: the narrowest the panels lay out, a small window, the program's, wider ones.
const int kWidths[] = {220, 333, 640, 1000, 1600};
constexpr int kLowest = 120, kHighest = 1200;

// What the key table says, title by title and row by row, as the help prints it (a middle cell
// named by its header).
struct Piece {
    std::string ink;
    bool title = false;
    size_t keyInk = 0;  // a row: the characters of its key
};
std::vector<Piece> keyTablePieces() {
    std::vector<Piece> pieces;
    for (const KeyGroup& group : keyTable()) {
        pieces.push_back({inked(std::string(group.title) + ":"), true, 0});
        for (const std::vector<std::string>& row : group.rows) {
            Piece piece{inked(plainCell(row[0])), false, 0};
            piece.keyInk = piece.ink.size();
            for (size_t cell = 1; cell < row.size(); ++cell) {
                std::string text = plainCell(row[cell]);
                if (cell + 1 < row.size()) {
                    std::string name = group.header[cell];
                    std::transform(name.begin(), name.end(), name.begin(),
                                   [](unsigned char c) { return char(std::tolower(c)); });
                    text = name + text + ":";
                }
                piece.ink += inked(text);
            }
            pieces.push_back(piece);
        }
    }
    return pieces;
}

TEST(OverlayLayout, TheKeyHelpKeepsEveryRowWithItsTextAndEveryTitleWithItsRowAtEverySize) {
    SceneUnderTest scene;
    RagdollStage& stage = scene.stage;
    const std::vector<Piece> pieces = keyTablePieces();
    std::string table;
    for (const Piece& piece : pieces)
        table += piece.ink;

    int layouts = 0;
    for (int width : kWidths) {
        const size_t columns = size_t(Overlays::columnsFor(width));
        for (int height = kLowest; height <= kHighest; ++height) {
            const std::string where = std::to_string(width) + "x" + std::to_string(height);
            const Pages pages = pagesOf(stage, input::kKeyF7, "keys", width, height);
            // Too low for a page: nothing below the profiler's lines, or one line saying so.
            if (pages.empty() || (pages.size() == 1 && pages[0].size() == 1))
                continue;
            ++layouts;
            expectHeadingsAndWidths(pages, "keys", "keys", "F7", columns, where);
            // Every title, key and action once, in the table's order.
            const Flow flow = flowOf(pages);
            ASSERT_EQ(flow.ink, table) << where;
            size_t at = 0;
            for (size_t i = 0; i < pieces.size(); ++i) {
                // A row's key stands on the page of its action's first characters; a title on
                // the page of the next row's key and its action's start.
                const Piece& piece = pieces[i];
                size_t last = piece.title ? at + piece.ink.size() + pieces[i + 1].keyInk + 2
                                          : at + std::min(piece.ink.size(), piece.keyInk + 3);
                ASSERT_EQ(flow.page[at], flow.page[last - 1])
                    << where << ": " << (piece.title ? "title " : "row ") << piece.ink
                    << " is parted from " << (piece.title ? "its first row" : "its text");
                at += piece.ink.size();
            }
        }
    }
    EXPECT_GT(layouts, 4000) << "most sizes hold a page of help";
}

TEST(OverlayLayout, AtTheProgramsSizeTheHelpTakesFewPages) {
    SceneUnderTest scene;
    EXPECT_LE(pagesOf(scene.stage, input::kKeyF7, "keys", 640, 480).size(), 4u);
}

}  // namespace
