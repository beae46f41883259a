#pragma once

#include <string>
#include <vector>

#include "session/Recording.h"

// The text of a recording: three header lines, then one line a record, fields apart by one space,
// every line ending in a newline:
//
//   joint6dof-recording 3
//   program joint6dof 1.0.0 build 8c1f...      the program and its build (BuildIdentity.h)
//   physics bullet 324 float                   the physics library
//   step FRAME MICROS                          a frame that steps: the clock's whole microseconds
//   draw FRAME                                 a frame drawn without a step
//   key|keyup|special|specialup FRAME KEY X Y MODIFIERS
//   mouse FRAME BUTTON STATE X Y MODIFIERS PANEL   PANEL 1: the workbench panel took it
//   button FRAME NAME                          a panel button (PanelControls.h)
//   setting FRAME NAME VALUE                   a panel setting and its value, shortest decimal
//   motion|passive FRAME X Y                   the mouse moved with and without a button held
//   reshape FRAME WIDTH HEIGHT
//   check FRAME CHECKSUM                       the world as frame FRAME begins, 16 hex digits
//   close FRAME                                the window was closed
//   end FRAME CHECKSUM                         the session ended, and the world as it ended
//   animation FRAME INDEX COUNT LOOP KEYFRAMES NAME
//   keyframe FRAME DURATION TARGETS
//   target FRAME JOINT X Y Z FORCE             the animations that the keys start from here on
//   mark FRAME NAME                            a key acted on only live: save, picture
//
// A set of animations comes whole: its COUNT animation records, INDEX 1 to COUNT, each followed
// by its KEYFRAMES keyframe records, each followed by its TARGETS target records; nothing else
// comes between them. NAME is the animation's name with the space, the backslash and every byte
// that is not printable ASCII as \xNN; X, Y and Z are degrees, DURATION seconds and FORCE (0
// for the joint's own) as the shortest decimals that read back to the played floats.
//
// FRAME is the number of steps before the line; a check comes every kChecksumEveryFrames steps,
// right before its step. MODIFIERS are the bits of input::kShift (1), kCtrl (2) and kAlt (4).
// A line may end in CRLF instead (the CR is dropped). A file without its end record was cut off
// (a kill, a full disk) and is read as far as it goes.
namespace recording_format {

constexpr const char* kMagic = "joint6dof-recording 3";

// The most bytes of an animation's name that a recording holds (animation files keep to it).
constexpr int kLongestAnimationName = 32;

// The names a mark record may have.
constexpr const char* kMarkNames[] = {"save", "picture"};

// The records of a set of animations, at frame `frame`: per animation its `animation` record,
// then per keyframe its `keyframe` record followed by one `target` record a target.
std::vector<RecordLine> animationLines(const AnimationSet& set, long long frame);

// The header of a recording made by this program.
std::string header();
std::string formatLine(const RecordLine& line);

// Reads the text of file `file`. A header of another program, build or physics library, any line
// that is not one of the records above with its fields in their ranges, its frame and its place
// in the order the recorder writes them (a check right before the step of its frame, every
// kChecksumEveryFrames frames), or anything after the end record, gives false and
// "FILE:LINE: expected WHAT" in `error`, with the file's bytes shown by printableText. A last line
// without its newline (a recording cut off while it was written) is left out and its number kept
// in cutOffLine, when it can be the start of a record. With `anyBuild`, the program line of
// another build of this version (its build id 1..64 hex digits, or "none") is read too, and kept
// in Recording::otherBuild.
bool parse(const std::string& text, const std::string& file, Recording& recording,
           std::string& error, bool anyBuild = false);

// Reads the file line by line as parse does, refusing at the first line that cannot be a
// recording's (a stream or a huge file of anything else is refused at its first line); an
// unreadable file or one larger than kLargestFile gives false and "FILE: WHY".
bool load(const std::string& path, Recording& recording, std::string& error, bool anyBuild = false);

constexpr long long kLargestFile = 1ll << 30;
// A reshape's width and height are 1..kLargestWindowSide: what a window and its GL viewport can
// be.
constexpr int kLargestWindowSide = 16384;

}  // namespace recording_format
