/*
 * Looks animations up by name and lists the built-in ones.
 */
#include "animation/AnimationSet.h"

#include "animation/Animation.h"
#include "animation/BuiltinAnimations.h"

const Animation* AnimationSet::find(const std::string& name) const {
    for (const AnimationEntry& named : animations)
        if (named.name == name)
            return named.animation;
    return nullptr;
}

AnimationSet builtinAnimationSet() {
    // Must come first: the list below copies the slots' pointers, which are null until then.
    buildAnimations();
    return {{{"SitDown", SitDown},
             {"StandUp", StandUp},
             {"Jump", Jump},
             {"Gym", Gym},
             {"Walk", Walk},
             {"ClimbStairs", ClimbStairs}}};
}
