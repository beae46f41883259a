/*
 * Holds the program's key and mouse help as data and turns it into plain text. The table is built
 * once, on the first call of keyTable, and shared from then on; keyTableText walks its groups and
 * rows, strips the backquotes from each cell through plainCell and lines the actions up in a
 * column. The entries are only descriptions: no key is bound here, so a change to a key's handler
 * has to be repeated in its row.
 */
#include "app/KeyTable.h"

#include <algorithm>

namespace {

// Each row needs at least its key cell, since keyTableText reads the first cell unchecked. Letters
// are case-sensitive: small c and capital C are different debug drawing keys. A key may stand in
// more than one group when it does different things, as i does in the simulation and in a replay.
// The debug drawing rows alone have three cells, the middle one being the decimal value of a
// single bit.
std::vector<KeyGroup> buildKeyTable() {
    return {
        {"Figures",
         {"Key", "Action"},
         {
             {"F1", "animation: sit down (on release)"},
             {"F2", "animation: stand up"},
             {"F3", "animation: jump"},
             {"F4", "animation: gym"},
             {"F5", "animation: walk"},
             {"F6", "animation: climb stairs"},
             {"UP", "walk while held; releasing it stands the figure up (not with SHIFT held)"},
             {"ALT+UP", "climb stairs"},
             {"LEFT / RIGHT", "turn the active figure"},
             {"DOWN", "push the active figure backward"},
             {"`e`", "spawn a new figure at the spawn point; it becomes the active one"},
             {"END", "make the next figure active"},
         }},
        {"Camera",
         {"Key", "Action"},
         {
             {"SHIFT+LEFT / SHIFT+RIGHT", "turn the view around the figure by 5 degrees"},
             {"SHIFT+UP / SHIFT+DOWN, `f` / `b`", "tilt the camera up / down"},
             {"PAGE UP / PAGE DOWN, `z` / `x`", "zoom in / out"},
             {"HOME", "toggle \"headache\" mode: the camera turns with the figure's heading"},
             {"`o`", "orthographic / perspective projection"},
             {"`l` / `r`",
              "the framework's yaw keys: no lasting effect, the view's yaw follows SHIFT+LEFT / "
              "SHIFT+RIGHT"},
         }},
        {"Simulation and drawing",
         {"Key", "Action"},
         {
             {"`i`", "pause / resume the simulation"},
             {"`s`", "step one frame (also while paused)"},
             {"space", "reset every body to where it was created"},
             {"`.`", "shoot a box toward the mouse pointer"},
             {"`+` / `-`", "raise / lower the speed of later shots by 10 (starts at 40)"},
             {"`g`", "stencil shadows on / off"},
             {"`u`", "checker texture on / off"},
             {"`=`", "dump the world to `testFile.bullet`"},
             {"F12",
              "picture of the window to `joint6dof-YYYYMMDD-HHMMSS.png` (on release; a second "
              "one within that second: `...-2.png`)"},
             {"`q`", "quit"},
             {"`0` .. `9`",
              "profiler: `1`..`9` show the timings of that child, `0` goes back to the parent"},
         }},
        {"Session",
         {"Key", "Action"},
         {
             {"INSERT",
              "save the session so far to `joint6dof-session-YYYYMMDD-HHMMSS.txt`, a recording "
              "that replays as one of `--record`"},
             {"`[`",
              "go back 10 s: the world built anew and the session replayed to there; live, you go "
              "on from there and the course taken is what is kept; in a replay's window, the "
              "replay goes on from there"},
             {"`{`", "go back to the start, as `[` does"},
         }},
        {"Debug drawing",
         {"Key", "Bit", "Draws"},
         {
             {"`w`", "1", "wireframes (and hides the solid shapes)"},
             {"`a`", "2", "bounding boxes"},
             {"`y`", "4", "feature text"},
             {"`c`", "8", "contact points"},
             {"`d`", "16", "no deactivation: nothing falls asleep"},
             {"`h`", "32", "hides the text overlay"},
             {"`t`", "64", "text"},
             {"`p`", "128", "profile timings"},
             {"`m`", "256", "SAT comparison"},
             {"`n`", "512", "disable the LCP solver"},
             {"`1`", "1024", "CCD (besides the profiler step)"},
             {"`C`", "2048", "constraint frames"},
             {"`L`", "4096", "constraint limits"},
         }},
        {"Overlays",
         {"Key", "Action"},
         {
             {"F7", "key help on screen: the next page; after the last page it goes off"},
             {"F8", "status line at the bottom on / off"},
             {"F9", "servo inspector of the active figure: the next page, then off"},
             {"F10", "slow motion: 1, 1/2, 1/4, 1/8 of real time, then 1 again"},
             {"F11", "servo workbench panel at the right edge on / off"},
         }},
        {"Mouse",
         {"Action", "Effect"},
         {
             {"left button on a body, drag", "grab it and drag it"},
             {"right button", "shoot a box toward the pointer"},
             {"ALT or CTRL + left drag",
              "orbit the camera; while it follows a figure only the tilt (up/down) lasts"},
             {"ALT or CTRL + right drag", "zoom"},
             {"ALT or CTRL + middle drag",
              "pan; while the camera follows a figure it snaps back to it"},
             {"wheel", "zoom in (up) / out (down) as PAGE UP / PAGE DOWN, but over the workbench"},
         }},
        {"Replay",
         {"Key", "Action"},
         {
             {"`i`", "pause / resume the playback, not the world"},
             {"`s`", "while paused: the next recorded frame"},
             {"`+` / `-`", "faster / slower: 1/4, 1/2, 1, 2, 4, 8, fastest"},
             {"`]`", "10 s (600 frames) forward, not drawn"},
             {"F8", "status line: the replay's frame and speed"},
         }},
    };
}

}  // namespace

const std::vector<KeyGroup>& keyTable() {
    // Initialised by the first caller, even if several threads arrive at once, and kept until the
    // program ends, so callers may hold on to the reference.
    static const std::vector<KeyGroup> table = buildKeyTable();
    return table;
}

std::string plainCell(const std::string& cell) {
    std::string text = cell;
    // Drops every backquote, paired or not, so a cell cannot show one. The key cell for the shot
    // speed shrinks from 9 characters to the 5 of "+ / -".
    text.erase(std::remove(text.begin(), text.end(), '`'), text.end());
    return text;
}

std::string keyTableText() {
    // Where the action starts, counted from the line's beginning and so including the indent of
    // two spaces.
    constexpr size_t kKeyColumn = 28;
    std::string text;
    for (const KeyGroup& group : keyTable()) {
        // The group's header cells are not printed. Text is empty only for the first group; for
        // later ones the extra newline makes the empty line between groups.
        text += std::string(text.empty() ? "" : "\n") + group.title + "\n";
        for (const std::vector<std::string>& row : group.rows) {
            std::string line = "  " + plainCell(row[0]);
            // At least two spaces part key and action, so a key of up to 24 characters fits the
            // column. F1 makes a line of 4 characters and gets 24 spaces; SHIFT+LEFT / SHIFT+RIGHT
            // makes one of 26 and gets exactly 2. A longer key pushes its own action to the right:
            // PAGE UP / PAGE DOWN, z / x makes 28, so its action starts at 30. The test also keeps
            // the unsigned subtraction from wrapping around for such keys.
            line +=
                line.size() + 2 <= kKeyColumn ? std::string(kKeyColumn - line.size(), ' ') : "  ";
            // In a row of two cells the action is the last cell and is added as it is. With three,
            // the one between gets the label, as in "bit 1024: CCD (besides the profiler step)". A
            // third column in any other group would be labelled as a bit too.
            for (size_t cell = 1; cell < row.size(); ++cell) {
                // The middle cell of the debug drawing's rows is its bit ("bit 1: ...").
                if (cell + 1 < row.size())
                    line += "bit " + plainCell(row[cell]) + ": ";
                else
                    line += plainCell(row[cell]);
            }
            // Every row ends its own line, so the finished text already closes with a newline.
            text += line + "\n";
        }
    }
    return text;
}
