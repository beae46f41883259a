// The workbench's plot: a chosen joint axis's angle against its target over the history the stage
// keeps (the last 5 s of substeps), two lines in one compact frame.

#include <imgui.h>

#include <algorithm>
#include <string>

#include "rig/JointNames.h"
#include "session/PanelControls.h"
#include "workbench/Workbench.h"

namespace {

// "RightKnee X" for axis number 15.
std::string axisLabel(int axis) {
    if (axis < 0 || axis >= AngleHistory::kAxes)
        return "?";
    return std::string(jointName(JointIndex(axis / 3))) + " " + "XYZ"[axis % 3];
}

// The target's line, in the colour the target pose is drawn in.
const ImVec4 kTargetColour(1.f, 0.5f, 0.f, 1.f);
constexpr float kPlotHeight = 56.f;
constexpr size_t kPoints = 100;

}  // namespace

void Workbench::plot(const WorkbenchView& view) {
    // The control's place (buttonAt): the list's box, or its first entry while it is open.
    ImGui::SetNextItemWidth(-1.f);
    const bool open = ImGui::BeginCombo("##axis", axisLabel(view.plottedAxis).c_str());
    if (!open)
        noteItem(panel_control::Plot);
    if (open) {
        for (int axis : view.plotChoices) {
            const bool chosen = axis == view.plottedAxis;
            if (ImGui::Selectable(axisLabel(axis).c_str(), chosen) && !chosen)
                set(panel_control::Plot, float(axis));
            if (axis == view.plotChoices.front())
                noteItem(panel_control::Plot);
        }
        ImGui::EndCombo();
    }
    plotAngles.clear();
    plotTargets.clear();
    if (view.history != nullptr)
        view.history->series(view.plottedAxis, plotAngles, plotTargets);
    if (plotAngles.empty()) {
        ImGui::TextUnformatted("no samples yet");
        return;
    }
    ImGui::Text("angle %.1f", double(plotAngles.back()));
    // At most kPoints points a line, the newest kept: the frame is drawn by llvmpipe too, and a
    // point every 3 pixels draws the same curves as one a pixel.
    const size_t every = (plotAngles.size() + kPoints - 1) / kPoints;
    if (every > 1) {
        size_t kept = 0;
        for (size_t i = (plotAngles.size() - 1) % every; i < plotAngles.size(); i += every) {
            plotAngles[kept] = plotAngles[i];
            plotTargets[kept++] = plotTargets[i];
        }
        plotAngles.resize(kept);
        plotTargets.resize(kept);
    }
    ImGui::SameLine();
    ImGui::TextColored(kTargetColour, "target %.1f degrees", double(plotTargets.back()));
    // One scale for both lines, a degree beyond either's extremes.
    const auto [low, high] = std::minmax_element(plotAngles.begin(), plotAngles.end());
    const auto [lowTarget, highTarget] =
        std::minmax_element(plotTargets.begin(), plotTargets.end());
    const float bottom = std::min(*low, *lowTarget) - 1.f, top = std::max(*high, *highTarget) + 1.f;
    const ImVec2 size(ImGui::GetContentRegionAvail().x, kPlotHeight);
    const ImVec2 corner = ImGui::GetCursorPos();
    ImGui::PlotLines("##angle", plotAngles.data(), int(plotAngles.size()), 0, nullptr, bottom, top,
                     size);
    ImGui::SetCursorPos(corner);
    ImGui::PushStyleColor(ImGuiCol_FrameBg, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_PlotLines, kTargetColour);
    ImGui::PlotLines("##target", plotTargets.data(), int(plotTargets.size()), 0, nullptr, bottom,
                     top, size);
    ImGui::PopStyleColor(2);
}
