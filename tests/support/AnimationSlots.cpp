/*
 * Saves, replaces and restores the six global animation pointers as one group. The two tables run
 * in parallel, so an index means the same slot in both and in SlotAnimations.
 */
#include "tests/support/AnimationSlots.h"

#include "animation/Animation.h"
#include "animfiles/AnimationFile.h"

namespace {

Animation** const kSlots[6] = {&SitDown, &StandUp, &Jump, &Gym, &Walk, &ClimbStairs};
const char* const kSlotNames[6] = {"SitDown", "StandUp", "Jump", "Gym", "Walk", "ClimbStairs"};

}  // namespace

SlotAnimations slotAnimations() {
    SlotAnimations saved;
    for (int i = 0; i < 6; ++i)
        saved.slots[i] = *kSlots[i];
    return saved;
}

void restoreSlots(const SlotAnimations& saved) {
    for (int i = 0; i < 6; ++i)
        *kSlots[i] = saved.slots[i];
}

bool fillSlots(const AnimationSet& set, std::string& error) {
    builtinAnimationSet();
    // Collected here first and written only when all six are found, so a missing name leaves no
    // slot changed.
    SlotAnimations filled;
    for (int i = 0; i < 6; ++i) {
        // The slots are pointers to non-const animations. They point into the set itself, which
        // must therefore outlive their use.
        filled.slots[i] = const_cast<Animation*>(set.find(kSlotNames[i]));
        if (filled.slots[i] == nullptr) {
            error = std::string("no animation named ") + kSlotNames[i];
            return false;
        }
    }
    restoreSlots(filled);
    return true;
}

bool fillSlotsFromFile(const std::string& path, std::string& error) {
    const AnimationFileReading reading = readAnimationFile(path);
    if (!reading.ok()) {
        error = reading.errors.front();
        return false;
    }
    // Kept: the slots point into it.
    return fillSlots(*new AnimationSet(reading.set), error);
}
