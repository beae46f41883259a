/*
 * Finds the first difference between two animations or two sets of them and describes it in words.
 * setDifference compares counts and names, then hands each pair of animations to
 * animationDifference and puts the name before its answer. Both return at the first difference, so
 * what comes later in the records stays unreported.
 */
#include "tests/support/AnimationDifference.h"

#include <cstring>
#include <sstream>

#include "animation/Animation.h"
#include "animation/AnimationSet.h"

namespace {

// Stricter than ==: 0 and -0 differ here, while two NaNs with the same bits are equal.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

std::string animationDifference(const Animation& expected, const Animation& actual) {
    // Nine significant digits are enough to tell any two different floats apart, so values that
    // differ in the last bit never print alike. The actual value comes first, the expected one
    // second.
    const auto numbers = [](const std::string& what, float got, float want) {
        std::ostringstream said;
        said.precision(9);
        said << what << ": " << got << " for " << want;
        return said.str();
    };
    if (actual.loop != expected.loop)
        return "loop";
    // Sizes are compared before the elements, here and for the targets, since the loops run over
    // the expected record and index the actual one with the same number.
    if (actual.keyframes.size() != expected.keyframes.size())
        return numbers("keyframes", float(actual.keyframes.size()),
                       float(expected.keyframes.size()));
    for (int k = 0; k < expected.keyframes.size(); ++k) {
        const Keyframe& want = expected.keyframes[k];
        const Keyframe& got = actual.keyframes[k];
        const std::string keyframe = "keyframe " + std::to_string(k);
        if (!sameBits(got.duration, want.duration))
            return numbers(keyframe + " duration", got.duration, want.duration);
        if (got.targets.size() != want.targets.size())
            return numbers(keyframe + " targets", float(got.targets.size()),
                           float(want.targets.size()));
        for (int t = 0; t < want.targets.size(); ++t) {
            const JointTarget& w = want.targets[t];
            const JointTarget& g = got.targets[t];
            const std::string target = keyframe + " target " + std::to_string(t);
            if (g.joint != w.joint)
                return numbers(target + " joint", float(g.joint), float(w.joint));
            for (int axis = 0; axis < 3; ++axis)
                if (!sameBits(g.angles[axis], w.angles[axis]))
                    return numbers(target + " axis " + std::to_string(axis), g.angles[axis],
                                   w.angles[axis]);
            if (!sameBits(g.motorForce, w.motorForce))
                return numbers(target + " force", g.motorForce, w.motorForce);
        }
    }
    return "";
}

std::string setDifference(const AnimationSet& expected, const AnimationSet& actual) {
    if (actual.animations.size() != expected.animations.size())
        return std::to_string(actual.animations.size()) + " animations for " +
               std::to_string(expected.animations.size());
    for (size_t a = 0; a < expected.animations.size(); ++a) {
        const std::string& name = expected.animations[a].name;
        if (actual.animations[a].name != name)
            return "animation " + std::to_string(a) + " is " + actual.animations[a].name +
                   ", not " + name;
        // Both pointers are followed, so every entry of either set must hold an animation.
        const std::string difference =
            animationDifference(*expected.animations[a].animation, *actual.animations[a].animation);
        if (!difference.empty())
            return name + ": " + difference;
    }
    return "";
}
