// The animations that the keys start: the built-in six, or those of an animation file, read
// again when it changes.

#include <cstdio>

#include "animation/Animation.h"
#include "animation/AnimationNames.h"
#include "animation/AnimationSet.h"
#include "animfiles/AnimationWatch.h"
#include "scene/RagdollStage.h"
#include "session/PrintableText.h"

// Keeps the pointer without copying the set, so the set must outlive the stage's use of it. The
// naming loop is skipped for null, which sends the keys back to the built-in six.
void RagdollStage::useAnimations(const AnimationSet* set) {
    if (set != nullptr)
        for (const AnimationEntry& named : set->animations)
            nameAnimation(named.animation, printableText(named.name));
    animations = set;
}

const AnimationSet& RagdollStage::animationChoices() const {
    // Built once, on the first call, and kept until the program ends, so references to it and to
    // its animations stay valid across calls.
    static const AnimationSet builtin = builtinAnimationSet();
    return animations != nullptr ? *animations : builtin;
}

const Animation* RagdollStage::animationNamed(const char* name) {
    // Without a file a failed lookup returns null with no notice; the notice below is for a set in
    // use that lacks the name.
    const Animation* found = animationChoices().find(name);
    if (animations == nullptr)
        return found;
    if (found == nullptr)
        overlays.showNotice(std::string("no animation ") + name + " in " +
                            (animationWatch != nullptr ? printableText(animationWatch->path())
                                                       : std::string("the animation file")));
    return found;
}

void RagdollStage::checkAnimationFile() {
    if (animationWatch == nullptr)
        return;
    std::optional<AnimationFileReading> reading = animationWatch->check(overlays.nowMicros());
    if (!reading)
        return;
    const std::string path = printableText(animationWatch->path());
    if (!reading->ok()) {
        for (const std::string& error : reading->errors)
            std::fprintf(stderr, "%s\n", error.c_str());
        std::fprintf(stderr, "joint6dof: %s does not read; the animations read before stay\n",
                     path.c_str());
        // Relies on a failed reading carrying at least one error. The return that follows leaves
        // the animations in use untouched.
        overlays.showNotice(reading->errors.front());
        return;
    }
    for (const std::string& warning : reading->warnings)
        std::fprintf(stderr, "%s\n", warning.c_str());
    std::fprintf(stderr, "joint6dof: %s read again: %zu animations\n", path.c_str(),
                 reading->set.animations.size());
    overlays.showNotice(path + " read again");
    // The move comes after the count is printed, since it empties the reading's set. The set
    // before is not deleted, because a figure may still be playing one of its animations.
    useAnimations(new AnimationSet(std::move(reading->set)));
}
