// The workbench's Keyframes section: keeps the active figure's pose as a keyframe of the edited
// animation, with the duration and force set here, lists the kept keyframes (a click on one lets
// the sliders set its duration and force), plays them and saves them with the animations in use.

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "session/PanelControls.h"
#include "workbench/Workbench.h"

namespace {

// The forces the force slider steps through: the joints' own default (0), then 1, 2 and 5 times
// each power of ten up to 10^9, which spans the built-in animations' forces.
constexpr int kForceSteps = 29;

float forceOfStep(int step) {
    if (step <= 0)
        return 0;
    const float mantissas[] = {1, 2, 5};
    return mantissas[(step - 1) % 3] * std::pow(10.f, float((step - 1) / 3));
}

// The step nearest `force`, on a logarithmic scale.
int stepOfForce(float force) {
    if (!(force > 0))
        return 0;
    int nearest = 1;
    for (int step = 1; step < kForceSteps; ++step)
        if (std::fabs(std::log(forceOfStep(step) / force)) <
            std::fabs(std::log(forceOfStep(nearest) / force)))
            nearest = step;
    return nearest;
}

std::string forceText(float force) {
    if (!(force > 0))
        return "default";
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(force));
    return text;
}

}  // namespace

void Workbench::keyframes(const KeyframesView& view) {
    ImGui::Text("%s: %zu keyframes", view.name.c_str(), view.kept.size());
    if (button("keep pose as keyframe", panel_control::Keep))
        press(panel_control::Keep);
    // What the sliders set: a kept keyframe chosen in the list below, or the next one kept.
    if (view.selected > 0)
        ImGui::Text("keyframe %d of %zu:", view.selected, view.kept.size());
    else
        ImGui::TextUnformatted("the next keyframe kept:");
    // No typing into the sliders: the panel gets no keys.
    constexpr ImGuiSliderFlags kNoTyping = ImGuiSliderFlags_NoInput;
    float duration = view.duration;
    if (ImGui::SliderFloat("duration", &duration, 0.01f, 5.f, "%.2f s",
                           kNoTyping | ImGuiSliderFlags_Logarithmic)) {
        // In hundredths, so that the recorded value is a short decimal.
        const float hundredths = std::max(std::round(duration * 100.f), 1.f) / 100.f;
        if (hundredths != view.duration)
            set(panel_control::Duration, hundredths);
    }
    int step = stepOfForce(view.force);
    // The format has no conversion: the slider shows the force its step stands for.
    const std::string shown = forceText(forceOfStep(step));
    if (ImGui::SliderInt("force", &step, 0, kForceSteps - 1, shown.c_str(), kNoTyping) &&
        forceOfStep(step) != view.force)
        set(panel_control::Force, forceOfStep(step));
    if (!view.kept.empty()) {
        const float line = ImGui::GetTextLineHeightWithSpacing();
        const int rows = int(std::min<size_t>(view.kept.size(), 4));
        const float padding = ImGui::GetStyle().WindowPadding.y * 2;
        ImGui::BeginChild("kept", ImVec2(0, line * float(rows) + padding), true);
        ImGuiListClipper clipper;
        clipper.Begin(int(view.kept.size()));
        while (clipper.Step())
            for (int k = clipper.DisplayStart; k < clipper.DisplayEnd; ++k) {
                char row[64];
                std::snprintf(row, sizeof row, "%d: %.2f s, force %s", k + 1,
                              double(view.kept[size_t(k)].duration),
                              forceText(view.kept[size_t(k)].force).c_str());
                // A click selects the keyframe for the sliders; a second click lets it go.
                const bool chosen = view.selected == k + 1;
                if (ImGui::Selectable(row, chosen))
                    set(panel_control::Select, chosen ? 0.f : float(k + 1));
            }
        // The newest in sight.
        if (keptShown != view.kept.size())
            ImGui::SetScrollHereY(1.f);
        ImGui::EndChild();
    }
    keptShown = view.kept.size();
    if (button("play", panel_control::PlayKept))
        press(panel_control::PlayKept);
    ImGui::SameLine();
    if (button("save", panel_control::Save))
        press(panel_control::Save);
    ImGui::SameLine();
    if (button("drop last", panel_control::DropLast))
        press(panel_control::DropLast);
}
