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
#include "hud/ServoInspector.h"
#include "render/TextPanel.h"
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
    const HudSnapshot snapshot = snapshotOf(stage);
    for (int press = 0; press < 200; ++press) {
        stage.overlays.onKeyUp(key);
        bool found = false;
        for (const TextPanel& panel :
             stage.overlays.panels(snapshot, width, height, stage.profileTextBottom() - 3)) {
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
        ASSERT_EQ(pages[p][0], full.size() <= columns ? full : brief.substr(0, columns)) << where;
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

// The inspector of a figure crouching for a jump, whose keyframe waits for four joints (a first
// line longer than the program's window is wide), over many sizes: the same text as its lines
// unwrapped, every line in the width, a joint's name on the page of its first axis, "waits for"
// on the page of the first joint it names.
TEST(OverlayLayout, TheInspectorWrapsItsLinesAndPagesThemAtEverySize) {
    SceneUnderTest scene;
    RagdollStage& stage = scene.stage;
    into(scene, Jump, 10);
    const std::vector<std::string> lines = servoInspectorLines(snapshotOf(stage));
    ASSERT_GT(lines.front().size(), 62u) << lines.front();
    ASSERT_EQ(lines.front().rfind("waits for ", 0), 0u) << lines.front();
    std::string text;
    std::vector<size_t> starts;  // where each line's text starts in `text`
    for (const std::string& line : lines) {
        starts.push_back(text.size());
        text += inked(line);
    }

    int layouts = 0;
    for (int width : kWidths) {
        const size_t columns = size_t(Overlays::columnsFor(width));
        for (int height = kLowest; height <= kHighest; height += 7) {
            const std::string where = std::to_string(width) + "x" + std::to_string(height);
            const Pages pages = pagesOf(stage, input::kKeyF9, "serv", width, height);
            if (pages.empty())
                continue;  // no room below the profiler's lines
            ++layouts;
            expectHeadingsAndWidths(pages, "servo inspector", "servo", "F9", columns, where);
            const Flow flow = flowOf(pages);
            ASSERT_EQ(flow.ink, text) << where;
            // "waitsfor" with the joint's name and its first axis letter; a joint's name with its
            // first axis ("Lknee" and "X4").
            for (size_t l = 0; l < lines.size(); ++l) {
                const size_t lead = l == 0 ? inked("waits for ").size() : 0;
                const size_t name =
                    inked(lines[l].substr(lead, lines[l].find(' ', lead + 2) + 1 - lead)).size();
                const size_t last = std::min(starts[l] + lead + name + 2, flow.ink.size());
                ASSERT_EQ(flow.page[starts[l]], flow.page[last - 1])
                    << where << ": " << lines[l] << " is parted";
            }
            // Where a line holds the widest joint group, the first line breaks after its groups
            // only ("R knee X81 deg (ground),").
            if (columns >= 40) {
                for (size_t l = 1; l + 1 < pages[0].size(); ++l) {
                    if (pages[0][l + 1].rfind(servoJointName(PelvisSpine), 0) == 0)
                        break;
                    ASSERT_EQ(pages[0][l].back(), ',') << where << ": " << pages[0][l];
                }
            }
            // Every joint's line opens a line of its own.
            for (int joint = 0; joint < JointCount; ++joint) {
                int opened = 0;
                for (const auto& page : pages)
                    for (const std::string& line : page)
                        opened += line.rfind(std::string(servoJointName(JointIndex(joint))) + "  ",
                                             0) == 0;
                ASSERT_EQ(opened, 1) << where << ": " << servoJointName(JointIndex(joint));
            }
        }
    }
    EXPECT_GT(layouts, 700);
}

// With the key help on and no room left below its page, the help's last line says so and the
// inspector shows nowhere; below a shorter page of help the inspector stands.
TEST(OverlayLayout, WithNoRoomBelowTheHelpItsLastLineSaysWhyTheInspectorIsMissing) {
    SceneUnderTest scene;
    RagdollStage& stage = scene.stage;
    stage.overlays.onKeyUp(input::kKeyF7);
    stage.overlays.onKeyUp(input::kKeyF9);
    const int top = stage.profileTextBottom() - 3;
    std::vector<TextPanel> shown = stage.overlays.panels(snapshotOf(stage), 640, 480, top);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].lines.back(), "F9: no room below the help (F7 hides it)");
    EXPECT_LE(shown[0].lines.size(), size_t((480 - 5 - top) / kPanelLineStep + 1));

    // A page of the help that leaves room (its last one, at a height where it is short): the
    // inspector stands below it, and the help's last line is its own.
    bool found = false;
    for (int height = 480; height <= 1200 && !found; height += 15) {
        stage.overlays.helpPage = 1;
        for (int page = 0; page < 20 && stage.overlays.helpPage > 0 && !found; ++page) {
            shown = stage.overlays.panels(snapshotOf(stage), 640, height, top);
            ASSERT_FALSE(shown.empty());
            found = shown.size() == 2;
            stage.overlays.onKeyUp(input::kKeyF7);
        }
    }
    ASSERT_TRUE(found) << "no page of the help leaves room for the inspector";
    EXPECT_EQ(shown[1].lines.front().rfind("servo inspector, page 1 of ", 0), 0u)
        << shown[1].lines.front();
    for (const std::string& line : shown[0].lines)
        EXPECT_NE(line, "F9: no room below the help (F7 hides it)");
}

TEST(OverlayLayout, AtTheProgramsSizeTheHelpTakesFewPages) {
    // 640 x 480: 20 lines below the profiler's; 74 lines of help, rows kept whole.
    SceneUnderTest scene;
    EXPECT_LE(pagesOf(scene.stage, input::kKeyF7, "keys", 640, 480).size(), 5u);
}

}  // namespace
