// The stage's side of the workbench's Keyframes section: the changes it makes to the edited
// animation, whether they come from the panel or a replay, and the save to an animation file.

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "animfiles/AnimationFile.h"
#include "ragdoll/RagDoll.h"
#include "scene/RagdollStage.h"
#include "session/FileReplacement.h"
#include "session/PanelControls.h"

namespace {

// lstat examines a symbolic link itself, so a link whose target is gone still counts as taken.
bool nameTaken(const std::string& name) {
    struct stat info {};
    return ::lstat(name.c_str(), &info) == 0;
}

}  // namespace

// Only Select, Duration and Force read `value`; a control not listed here changes nothing.
void RagdollStage::onKeyframesControl(int control, float value) {
    switch (control) {
        case panel_control::Keep:
            // With no active figure there is no pose to keep, and the control passes without a
            // notice.
            if (const RagDoll* figure = activeFigure())
                if (!keyframeEditor.keep(*figure))
                    overlays.showNotice(std::to_string(KeyframeEditor::kMostKeyframes) +
                                        " keyframes kept: no more");
            break;
        case panel_control::PlayKept:
            // With nothing kept playable() gives null, which playAnimation ignores. It also
            // ignores the animation already playing, so repeating this control without an edit
            // does not restart it.
            playAnimation(keyframeEditor.playable(ragdolls, animationChoices()));
            break;
        case panel_control::Save:
            saveKeptAnimations();
            break;
        case panel_control::DropLast:
            keyframeEditor.dropLast();
            break;
        case panel_control::Select:
            // The conversion drops the fraction, so 2.9 selects place 2; select() itself turns
            // down places out of range.
            keyframeEditor.select(int(value));
            break;
        case panel_control::Duration:
            keyframeEditor.setDuration(value);
            break;
        case panel_control::Force:
            keyframeEditor.setForce(value);
            break;
        default:
            break;
    }
}

void RagdollStage::fillKeyframesView(KeyframesView& view) const {
    view.name = KeyframeEditor::nameBeside(animationChoices());
    view.selected = keyframeEditor.selected();
    view.duration = keyframeEditor.selectedDuration();
    view.force = keyframeEditor.selectedForce();
    const Animation& edited = keyframeEditor.edited();
    // Emptied first, so that a view filled again each time does not pile up old rows.
    view.kept.clear();
    for (int k = 0; k < edited.keyframes.size(); ++k) {
        const Keyframe& keyframe = edited.keyframes[k];
        view.kept.push_back(
            {keyframe.duration, keyframe.targets.size() > 0 ? keyframe.targets[0].motorForce : 0});
    }
}

// Returns the name of the file written, or an empty string when nothing was saved: in a replay,
// with no keyframe kept, or when the write fails.
std::string RagdollStage::saveKeptAnimations() {
    // Tested before the clock and the folder are read, so a replayed save depends on neither.
    if (frameClock->replays()) {
        // The line on standard error appears once per stage, while the notice is shown at every
        // such save.
        if (!saidReplaySavesNothing)
            std::fprintf(stderr,
                         "joint6dof: a replay writes no animation file: its saves are "
                         "played and write nothing\n");
        saidReplaySavesNothing = true;
        overlays.showNotice("a replay saves nothing");
        return "";
    }
    if (keyframeEditor.edited().keyframes.size() == 0) {
        overlays.showNotice("no keyframe kept: nothing to save");
        return "";
    }
    const std::string name = savedAnimationsName(std::time(nullptr), nameTaken);
    // savedSet puts the edited animation last, which the closing report relies on when it names
    // `saved.animations.back()`.
    const AnimationSet saved = keyframeEditor.savedSet(animationChoices());
    const std::string text = animationFileText(saved);
    std::string error;
    // replaceFile's `error` goes both to standard error and into the notice, so the cause shows in
    // the window too.
    if (!replaceFile(name, text, error)) {
        std::fprintf(stderr, "joint6dof: cannot write the animations to %s: %s\n", name.c_str(),
                     error.c_str());
        overlays.showNotice("cannot write " + name + ": " + error);
        return "";
    }
    std::fprintf(stderr, "joint6dof: %zu animations saved in %s, %s the last with %d keyframes\n",
                 saved.animations.size(), name.c_str(), saved.animations.back().name.c_str(),
                 keyframeEditor.edited().keyframes.size());
    overlays.showNotice("saved in " + name);
    return name;
}
