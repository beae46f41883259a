// The animation records: value semantics of keyframes and appending one animation to another.

#include <gtest/gtest.h>

#include "animation/Animation.h"

namespace {

// Gives each target values of its own, so that a lost or misplaced one shows. keyframeOf(0.3, 5,
// 1) has as its third target joint 2 with angles (3, -2, 0.5) and force 102.
Keyframe keyframeOf(float duration, int targets, float firstAngle) {
    Keyframe keyframe(duration);
    for (int i = 0; i < targets; ++i)
        keyframe.targets.push_back(
            JointTarget(i, btVector3(firstAngle + float(i), -float(i), 0.5f), 100.f + float(i)));
    return keyframe;
}

void expectSameKeyframe(const Keyframe& actual, const Keyframe& expected) {
    EXPECT_EQ(actual.duration, expected.duration);
    // Stops this helper before it would index past the shorter list; the calling test goes on.
    ASSERT_EQ(actual.targets.size(), expected.targets.size());
    for (int i = 0; i < expected.targets.size(); ++i) {
        EXPECT_EQ(actual.targets[i].joint, expected.targets[i].joint) << i;
        EXPECT_EQ(actual.targets[i].angles, expected.targets[i].angles) << i;
        EXPECT_EQ(actual.targets[i].motorForce, expected.targets[i].motorForce) << i;
    }
}

TEST(AnimationRecords, DefaultsAreEmpty) {
    const Animation animation;
    EXPECT_EQ(animation.keyframes.size(), 0);
    EXPECT_FALSE(animation.loop);
    EXPECT_EQ(JointTarget().joint, -1);
    const Keyframe keyframe(0.25f);
    EXPECT_EQ(keyframe.duration, 0.25f);
    EXPECT_EQ(keyframe.targets.size(), 0);
}

TEST(AnimationRecords, ACopiedKeyframeOwnsAnExactCopyOfTheTargets) {
    Keyframe source = keyframeOf(0.3f, 5, 1.f);
    // Makes the capacity larger than the five targets held, so that the check below can tell a
    // copy sized by the count from one sized by the capacity.
    source.targets.reserve(64);
    const Keyframe original = keyframeOf(0.3f, 5, 1.f);

    Keyframe copy(source);
    expectSameKeyframe(copy, original);
    EXPECT_EQ(copy.targets.capacity(), 5);  // exactly as many as the source holds
    EXPECT_NE(&copy.targets[0], &source.targets[0]);

    Keyframe assigned(9.f);
    // A target already present must be replaced by the assignment, not kept in front of the copied
    // ones.
    assigned.targets.push_back(JointTarget(3, btVector3(0, 0, 0), 1.f));
    assigned = source;
    expectSameKeyframe(assigned, original);

    // Changes an element, the length and the duration of the source; neither copy may follow.
    source.targets[0].angles.setX(-7.f);
    source.targets.push_back(JointTarget(8, btVector3(1, 1, 1), 5.f));
    source.duration = 2.f;
    expectSameKeyframe(copy, original);
    expectSameKeyframe(assigned, original);

    const Keyframe& itself = assigned;  // through a reference, as a self-assignment happens
    assigned = itself;                  // self-assignment keeps the targets
    expectSameKeyframe(assigned, original);
}

TEST(AnimationRecords, AppendCopiesKeyframesThatOutliveTheSource) {
    Animation into;
    into.loop = true;
    into.keyframes.push_back(keyframeOf(0.1f, 2, 0.f));
    into.keyframes.push_back(keyframeOf(0.2f, 1, 3.f));
    // Bullet's array doubles when full, so three more single additions would go from 2 over 4 to
    // 8. The capacity of 5 checked below shows that the append makes room for the sum beforehand.
    ASSERT_EQ(into.keyframes.capacity(), 2);

    // On the heap, so that it can be destroyed before the appended keyframes are compared.
    auto* from = new Animation;
    from->keyframes.push_back(keyframeOf(0.5f, 3, 10.f));
    from->keyframes.push_back(keyframeOf(0.6f, 0, 0.f));
    from->keyframes.push_back(keyframeOf(0.7f, 4, 20.f));

    appendKeyframes(into, from);
    ASSERT_EQ(into.keyframes.size(), 5);
    EXPECT_EQ(into.keyframes.capacity(), 5);  // grown exactly to the sum
    EXPECT_TRUE(into.loop);
    EXPECT_FALSE(from->loop);
    expectSameKeyframe(into.keyframes[0], keyframeOf(0.1f, 2, 0.f));
    EXPECT_EQ(into.keyframes[2].targets.size(), 3);
    EXPECT_NE(&into.keyframes[2].targets[0], &from->keyframes[0].targets[0]);

    // Spoils the source before it is deleted, so an appended keyframe that shared its targets
    // would show the changed force.
    from->keyframes[0].targets[1].motorForce = -1.f;
    delete from;
    expectSameKeyframe(into.keyframes[2], keyframeOf(0.5f, 3, 10.f));
    expectSameKeyframe(into.keyframes[3], keyframeOf(0.6f, 0, 0.f));
    expectSameKeyframe(into.keyframes[4], keyframeOf(0.7f, 4, 20.f));
}

TEST(AnimationRecords, AppendingNothingChangesNothing) {
    Animation into;
    into.keyframes.push_back(keyframeOf(0.1f, 2, 0.f));
    // A null source is allowed and counts as nothing to append.
    appendKeyframes(into, nullptr);
    const Animation empty;
    appendKeyframes(into, &empty);
    ASSERT_EQ(into.keyframes.size(), 1);
    expectSameKeyframe(into.keyframes[0], keyframeOf(0.1f, 2, 0.f));
    EXPECT_FALSE(into.loop);
}

TEST(AnimationRecords, AnAnimationCanBeAppendedToItself) {
    Animation animation;
    animation.keyframes.push_back(keyframeOf(0.1f, 2, 0.f));
    animation.keyframes.push_back(keyframeOf(0.2f, 3, 1.f));
    // Source and destination are one array here: its storage moves as it grows and its size rises
    // during the append. The result must still be exactly the two original keyframes, twice.
    appendKeyframes(animation, &animation);
    ASSERT_EQ(animation.keyframes.size(), 4);
    expectSameKeyframe(animation.keyframes[2], keyframeOf(0.1f, 2, 0.f));
    expectSameKeyframe(animation.keyframes[3], keyframeOf(0.2f, 3, 1.f));
}

}  // namespace
