/*
 * Finds an animation's display name by its address, first among the six built-in slots, then in
 * one program-wide map that nameAnimation fills.
 */
#include "animation/AnimationNames.h"

#include <map>

#include "animation/Animation.h"

namespace {

std::map<const Animation*, std::string>& givenNames() {
    static std::map<const Animation*, std::string> names;
    return names;
}

}  // namespace

void nameAnimation(const Animation* animation, const std::string& name) {
    givenNames()[animation] = name;
}

const char* animationName(const Animation* animation) {
    if (animation == nullptr)
        return "none";
    // Built anew on each call, because the slots change at run time: a static table could keep the
    // null pointers from before buildAnimations.
    const struct {
        const Animation* animation;
        const char* name;
    } names[] = {{SitDown, "sit down"}, {StandUp, "stand up"}, {Jump, "jump"},
                 {Gym, "gym"},          {Walk, "walk"},        {ClimbStairs, "climb stairs"}};
    for (const auto& entry : names)
        if (entry.animation == animation)
            return entry.name;
    const auto given = givenNames().find(animation);
    if (given != givenNames().end())
        return given->second.c_str();
    return "an animation";
}
