/*
 * Turns the snapshot's waiting servos and joint axes into lines of text, and those into pages.
 * Each line starts as a lead and a list of items, so that wrapping can break between items rather
 * than inside them. Both public functions go through inspectorLines: width 0 gives the unwrapped
 * lines, a positive width the wrapped ones that servoInspectorPages cuts up and heads.
 */
#include "hud/ServoInspector.h"

#include <LinearMath/btScalar.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "hud/TextWrap.h"

namespace {

// Indexed by JointIndex, so the order must follow that enum. The longest names have 7 characters
// and fit the 8-character column in jointItems.
const char* const kShortNames[JointCount] = {"waist",  "neck",    "L hip",   "L knee",  "R hip",
                                             "R knee", "L shldr", "L elbow", "R shldr", "R elbow"};

// What a limb touches, as the first line names it.
std::string touchName(const LimbTouch& touch) {
    switch (touch.kind) {
        case LimbTouch::Mouse:
            return "the mouse";
        case LimbTouch::Ground:
            return "ground";
        case LimbTouch::Stairs:
            return "stairs";
        case LimbTouch::Bench:
            return "bench";
        case LimbTouch::Figure:
            return "figure " + std::to_string(touch.figure);
        case LimbTouch::Box:
            return "a box";
    }
    return "";
}

double degrees(double radians) {
    return radians * double(SIMD_DEGS_PER_RAD);
}

// "waits for" and its items, one a joint with its axes together: "L knee X23 deg (stairs)"; or a
// sentence saying that nothing is waited for.
std::vector<std::string> waitingItems(const HudSnapshot& snapshot, std::string& lead) {
    // Servos of one joint must stand next to each other in the list, since a joint is recognised
    // only by comparing neighbours. Waist X 31 and waist Y 27 become "waist X31", then " Y27", and
    // only the last axis adds " deg" and the touches: "waist X31 Y27 deg (ground)".
    const std::vector<WaitingServo>& servos = snapshot.waiting;
    lead = "waits for ";
    if (servos.empty()) {
        // The sentence stands alone, without "waits for" before it.
        lead.clear();
        return {snapshot.animation.empty() ? "no keyframe plays"
                                           : "the keyframe waits for no axis"};
    }
    std::vector<std::string> items;
    for (size_t i = 0; i < servos.size(); ++i) {
        const bool sameJoint = i > 0 && servos[i - 1].joint == servos[i].joint;
        const bool lastOfJoint = i + 1 == servos.size() || servos[i + 1].joint != servos[i].joint;
        char part[48];
        std::snprintf(part, sizeof part, "%s%s%c%.0f",
                      sameJoint ? " " : kShortNames[servos[i].joint], sameJoint ? "" : " ",
                      "XYZ"[servos[i].axis], double(servos[i].degreesToGo));
        if (!sameJoint)
            items.emplace_back();
        // There is an item to append to even for the first servo, because it never counts as the
        // same joint.
        items.back() += part;
        if (!lastOfJoint)
            continue;
        items.back() += " deg";
        // The touches come from the joint's last axis; those stored with its earlier axes are not
        // read.
        for (size_t t = 0; t < servos[i].touches.size(); ++t)
            items.back() += (t == 0 ? " (" : ", ") + touchName(servos[i].touches[t]);
        if (!servos[i].touches.empty())
            items.back() += ")";
    }
    return items;
}

std::string joined(const std::string& lead, const std::vector<std::string>& items,
                   const std::string& separator) {
    // The first item follows the lead directly, so the lead brings its own trailing space.
    std::string line = lead;
    for (size_t i = 0; i < items.size(); ++i)
        line += (i == 0 ? "" : separator + " ") + items[i];
    return line;
}

// A motor force in at most four characters: "0.1", "120", "3e8".
std::string shortNumber(double value) {
    char text[16];
    // From 1000 up only one rounded digit and the exponent remain: 120000 has a log10 of about
    // 5.08, floored to 5, and 1.2 prints as "1e5".
    if (std::fabs(value) >= 1000) {
        const int exponent = int(std::floor(std::log10(std::fabs(value))));
        std::snprintf(text, sizeof text, "%.0fe%d", value / std::pow(10.0, exponent), exponent);
    } else {
        std::snprintf(text, sizeof text, "%.3g", value);
    }
    return text;
}

// The joint's name padded to its column, and one item an axis that its range lets move.
std::vector<std::string> jointItems(const ServoAxis (&axes)[3], JointIndex joint,
                                    std::string& name) {
    char padded[16];
    // Eight characters and a space make the lead 9 wide for each joint, which lines up the first
    // axes and also serves as the indent of wrapped lines.
    std::snprintf(padded, sizeof padded, "%-8s ", kShortNames[joint]);
    name = padded;
    std::vector<std::string> items;
    for (int axis = 0; axis < 3; ++axis) {
        const ServoAxis& servo = axes[axis];
        // A joint with no moving axis returns no items, and its line then shows just the name.
        if (!servo.moves)
            continue;
        char part[48];
        // Whole degrees, without a "-0".
        const double angle = std::round(degrees(servo.angle)) + 0.0;
        // Being driven is tested first, so an axis that is both driven and locked shows its
        // target, velocity and force.
        if (servo.driven) {
            std::snprintf(part, sizeof part, "%c%.0f>%.0f v%.1f f%s", "XYZ"[axis], angle,
                          std::round(degrees(servo.target)) + 0.0, double(servo.velocity),
                          shortNumber(double(servo.force)).c_str());
        } else if (servo.locked) {
            std::snprintf(part, sizeof part, "%c%.0f lock", "XYZ"[axis], angle);
        } else {
            std::snprintf(part, sizeof part, "%c%.0f free", "XYZ"[axis], angle);
        }
        items.push_back(part);
    }
    return items;
}

// The inspector's text as lines of at most `width` characters (unwrapped when `width` is 0).
std::vector<std::string> inspectorLines(const HudSnapshot& snapshot, size_t width) {
    std::vector<std::string> lines;
    // Both layouts take the same leads and items, so the paged text and the unwrapped text differ
    // only in their line breaks.
    auto add = [&lines, width](const std::string& lead, const std::vector<std::string>& items,
                               const std::string& separator, size_t indent) {
        if (width == 0) {
            lines.push_back(joined(lead, items, separator));
            return;
        }
        for (const std::string& line : wrapItems(lead, items, separator, width, indent))
            lines.push_back(line);
    };
    // Figures count from 1 and 0 means none; the joints are not read in that case.
    if (snapshot.activeFigure == 0) {
        add("", {"no figure to inspect"}, "", 0);
        return lines;
    }
    std::string lead;
    const std::vector<std::string> waiting = waitingItems(snapshot, lead);
    add(lead, waiting, ",", 2);
    for (int joint = 0; joint < JointCount; ++joint) {
        const std::vector<std::string> axes =
            jointItems(snapshot.joints[joint], JointIndex(joint), lead);
        // The separator is empty because the wrapping adds the space between axes itself.
        add(lead, axes, "", lead.size());
    }
    return lines;
}

}  // namespace

// The pointer is to a constant string that lives as long as the program; the joint must be below
// JointCount, as it is not checked.
const char* servoJointName(JointIndex joint) {
    return kShortNames[joint];
}

std::vector<std::string> servoInspectorLines(const HudSnapshot& snapshot) {
    return inspectorLines(snapshot, 0);
}

std::vector<std::vector<std::string>> servoInspectorPages(const HudSnapshot& snapshot, int columns,
                                                          int rows) {
    const size_t width = size_t(std::max(columns, kInspectorMinColumns));
    // One row is set aside for the heading, so the smallest page of 3 rows holds 2 lines of text.
    const size_t body = size_t(std::max(rows, kInspectorMinRows) - 1);
    const std::vector<std::string> lines = inspectorLines(snapshot, width);
    std::vector<std::vector<std::string>> pages;
    // Twelve lines with a body of 5 give pages of 5, 5 and 2. There is at least one line even
    // without a figure, hence at least one page, and Overlays::panels relies on that when it
    // indexes the result.
    for (size_t l = 0; l < lines.size(); l += body)
        pages.emplace_back(lines.begin() + long(l),
                           lines.begin() + long(std::min(l + body, lines.size())));
    // The headings go in after the cut because each one names the total number of pages.
    for (size_t p = 0; p < pages.size(); ++p)
        pages[p].insert(pages[p].begin(),
                        pageHeading("servo inspector", "servo", "F9", p + 1, pages.size(), width));
    return pages;
}
