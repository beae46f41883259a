/*
 * Turns an animation pointer into a display name by comparing it with the six global slots.
 */
#include "animation/AnimationNames.h"

#include "animation/Animation.h"

const char* animationName(const Animation* animation) {
    // Tested first, since an unfilled slot is null too and would match.
    if (animation == nullptr)
        return "none";
    const struct {
        const Animation* animation;
        const char* name;
    } names[] = {{SitDown, "sit down"}, {StandUp, "stand up"}, {Jump, "jump"},
                 {Gym, "gym"},          {Walk, "walk"},        {ClimbStairs, "climb stairs"}};
    for (const auto& entry : names)
        if (entry.animation == animation)
            return entry.name;
    return "an animation";
}
