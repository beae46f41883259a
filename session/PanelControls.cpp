/*
 * Describes each panel control by its id: its name, whether it takes a value and which values it
 * accepts. Ids below kCount index a fixed table, and the rest index a table built from the joint
 * names on first use. The lookup by name, the value check and the listing all read both tables
 * through control().
 */
#include "session/PanelControls.h"

#include <cmath>
#include <vector>

#include "rig/JointNames.h"

namespace panel_control {
namespace {

// A row's position is its Id, so the rows stay in the enum's order; the fields are name, setting,
// low, high, whole.
const Control kControls[kCount] = {
    {"previous", false, 0, 0, false},
    {"next", false, 0, 0, false},
    {"spawn", false, 0, 0, false},
    {"reset", false, 0, 0, false},
    {"pause", false, 0, 0, false},
    {"step", false, 0, 0, false},
    {"slower", false, 0, 0, false},
    {"shadows", false, 0, 0, false},
    {"targetpose", false, 0, 0, false},
    {"play", true, 1, 1000, true},
    {"gravity", true, -1000, 1000, false},
    {"iterations", true, 1, 1000, true},
    // The Keyframes section's.
    {"keep", false, 0, 0, false},
    {"playkept", false, 0, 0, false},
    {"save", false, 0, 0, false},
    {"droplast", false, 0, 0, false},
    {"select", true, 0, 1000, true},
    {"duration", true, 0.001, 1000, false},
    {"force", true, 0, 1e9, false},
    // The World section's substeps a frame and the Plot section's axis.
    {"substeps", true, 1, 4, true},
    {"plot", true, 0, 29, true},
};

// A target's degrees (the joint's range clamps it where it applies) and a motor force.
constexpr double kMostDegrees = 180, kMostForce = 1e9;

// The joints' controls, from kHoldPose on, with their names.
struct JointControls {
    // Owns the characters that each Control's name points to, so it is complete before the first
    // c_str() is taken and unchanged afterwards.
    std::vector<std::string> names;
    std::vector<Control> controls;
    JointControls() {
        names.push_back("holdpose");
        for (int joint = 0; joint < JointCount; ++joint)
            for (const char* axis : {"x", "y", "z"})
                names.push_back(std::string("target.") + kJointNames[joint] + "." + axis);
        for (int joint = 0; joint < JointCount; ++joint)
            names.push_back(std::string("force.") + kJointNames[joint]);
        controls.push_back({names[0].c_str(), false, 0, 0, false});
        for (size_t i = 1; i < names.size(); ++i) {
            // `i` counts from kHoldPose, so 1 to 3 * JointCount are targets and the rest are
            // forces.
            const bool target = int(i) < kFirstForce - kHoldPose;
            controls.push_back({names[i].c_str(), true, target ? -kMostDegrees : 1,
                                target ? kMostDegrees : kMostForce, false});
        }
    }
};

const JointControls& jointControls() {
    static const JointControls controls;
    return controls;
}

}  // namespace

int jointOf(int id) {
    // Targets run three to a joint: kFirstTarget + 7 is joint 2 (7 / 3), and axisOf gives it axis
    // 1 (7 % 3).
    if (id >= kFirstTarget && id < kFirstForce)
        return (id - kFirstTarget) / 3;
    if (id >= kFirstForce && id < kAllCount)
        return id - kFirstForce;
    return -1;
}

int axisOf(int id) {
    return id >= kFirstTarget && id < kFirstForce ? (id - kFirstTarget) % 3 : -1;
}

const Control& control(int id) {
    return id < kCount ? kControls[id] : jointControls().controls[size_t(id - kCount)];
}

int find(const std::string& name) {
    for (int id = 0; id < kAllCount; ++id)
        if (name == control(id).name)
            return id;
    return -1;
}

bool takes(int id, double value) {
    // Buttons take no value; NaN and infinities fail, both bounds are allowed, and a whole setting
    // such as iterations refuses 2.5.
    const Control& c = control(id);
    return c.setting && std::isfinite(value) && value >= c.low && value <= c.high &&
           (!c.whole || std::floor(value) == value);
}

std::string names(bool settings) {
    std::string listed;
    // Stops before the joint targets, so holdpose is listed among the buttons while the joints'
    // settings get one pattern below.
    for (int id = 0; id < kFirstTarget; ++id)
        if (control(id).setting == settings)
            listed += std::string(listed.empty() ? "" : ", ") + control(id).name;
    if (settings)
        listed += ", target.JOINT.AXIS, force.JOINT (JOINT as PelvisSpine, AXIS x, y or z)";
    return listed;
}

}  // namespace panel_control
