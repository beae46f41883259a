// The workbench's Joints section: the joint chosen from the active figure's ten, a target slider
// within its range for each axis that the range lets move, with the axis's angle and what its
// motor does, the joint's motor force and "hold pose". Each change is a Setting or Button event
// of the joint controls (PanelControls.h); the stage plays the sliders' pose it makes.

#include <imgui.h>

#include <cmath>

#include "rig/JointNames.h"
#include "session/PanelControls.h"
#include "workbench/Workbench.h"

namespace {

// The largest force the slider reaches (the largest an animation of the six uses).
constexpr float kMostForce = 1e9f;

// The sliders' resolution, which keeps the recorded values short decimals and tells a change from
// the pose as it is (read back from the motors, which hold floats of the library's units): a
// target in tenths of a degree, a force in three significant digits.
float tenths(float degrees) {
    return std::round(degrees * 10.f) / 10.f;
}

float roundedForce(float force) {
    const double scale = std::pow(10.0, std::floor(std::log10(double(force))) - 2);
    return float(std::round(double(force) / scale) * scale);
}

}  // namespace

bool Workbench::slider(const char* label, int control, float& value, float lowest, float highest,
                       const char* format, int flags) {
    // No typing into the sliders (CTRL+click): the panel gets no keys, which all go to the world.
    const bool changed =
        ImGui::SliderFloat(label, &value, lowest, highest, format,
                           flags | ImGuiSliderFlags_NoInput | ImGuiSliderFlags_AlwaysClamp);
    const ImVec2 low = ImGui::GetItemRectMin(), high = ImGui::GetItemRectMax();
    sliderPlaces[size_t(control)] = {int(low.x), int(high.x), int((low.y + high.y) / 2)};
    return changed;
}

std::pair<int, int> Workbench::sliderAt(int control, float fraction) const {
    if (size_t(control) >= sliderPlaces.size() || sliderPlaces[size_t(control)].y < 0)
        return {-1, -1};
    const SliderPlace& place = sliderPlaces[size_t(control)];
    return {int(std::lround(place.left + fraction * float(place.right - 1 - place.left))), place.y};
}

std::pair<int, int> Workbench::jointChoiceAt(int joint) const {
    const size_t place = size_t(joint + 1);
    return place < choicePlaces.size() ? choicePlaces[place] : std::pair<int, int>{-1, -1};
}

void Workbench::joints(const WorkbenchView& view) {
    if (!view.joints.figure) {
        choicePlaces.clear();
        ImGui::TextUnformatted("no figure");
        return;
    }
    // The joint shown: a choice of the panel's own, no change of the world; a change of another
    // joint's target or force (a replay's) shows that joint.
    if (view.joints.posedJoint != posedJointSeen) {
        posedJointSeen = view.joints.posedJoint;
        if (posedJointSeen >= 0 && posedJointSeen < JointCount)
            shownJoint = posedJointSeen;
    }
    constexpr float kChoiceWidth = 130;
    const ImVec2 corner = ImGui::GetCursorScreenPos();
    choicePlaces.assign(JointCount + 1, {-1, -1});
    choicePlaces[0] = {int(corner.x + kChoiceWidth / 2),
                       int(corner.y + ImGui::GetFrameHeight() / 2)};
    ImGui::SetNextItemWidth(kChoiceWidth);
    if (ImGui::BeginCombo("##joint", kJointNames[shownJoint])) {
        for (int j = 0; j < JointCount; ++j) {
            if (ImGui::Selectable(kJointNames[j], j == shownJoint))
                shownJoint = j;
            const ImVec2 low = ImGui::GetItemRectMin(), high = ImGui::GetItemRectMax();
            choicePlaces[size_t(j + 1)] = {int((low.x + high.x) / 2), int((low.y + high.y) / 2)};
        }
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    if (button("hold pose", panel_control::kHoldPose))
        press(panel_control::kHoldPose);
    const JointView& joint = view.joints.joints[shownJoint];
    for (int axis = 0; axis < 3; ++axis) {
        const JointAxisView& servo = joint.axes[axis];
        if (!servo.moves)
            continue;
        ImGui::PushID(axis);
        const int control = panel_control::targetControl(shownJoint, axis);
        const char* const formats[] = {"X %.1f", "Y %.1f", "Z %.1f"};
        float target = servo.target;
        ImGui::SetNextItemWidth(170);
        if (slider("##target", control, target, servo.lowest, servo.highest, formats[axis], 0)) {
            if (tenths(target) != tenths(servo.target))
                set(control, tenths(target));
        }
        ImGui::SameLine();
        // The axis's angle and what holds it, as the servo inspector says it; whole degrees.
        const double angle = std::round(double(servo.angle)) + 0.0;
        if (servo.state == JointAxisView::Driven)
            ImGui::Text("%.0f>%.0f", angle, std::round(double(servo.target)) + 0.0);
        else
            ImGui::Text("%.0f %s", angle, servo.state == JointAxisView::Locked ? "lock" : "free");
        ImGui::PopID();
    }
    float force = joint.force;
    ImGui::SetNextItemWidth(170);
    if (slider("##force", panel_control::forceControl(shownJoint), force, 1, kMostForce, "%.3g",
               ImGuiSliderFlags_Logarithmic)) {
        if (roundedForce(force) != roundedForce(joint.force))
            set(panel_control::forceControl(shownJoint), roundedForce(force));
    }
    ImGui::SameLine();
    ImGui::TextUnformatted("force");
}
