// The animation that the workbench's Keyframes section makes: poses of a figure kept one by one as
// keyframes, played as any animation and saved with the set in use to an animation file.
#pragma once

#include <string>
#include <vector>

#include "animation/Animation.h"
#include "animation/AnimationSet.h"

class RagDoll;

// The pose of `figure` as a keyframe of `duration` seconds whose ten targets (one a joint, in the
// joints' order) have `force` (0: each joint's own default). Each axis takes the angle the figure
// is going to, as its joint's limits and motor say: the limit its motor travels to, the angle it
// is locked at, or, neither driven nor locked, the angle it stands at now, clamped into its range.
// For a joint that the playing keyframe lists that is the keyframe's target clamped into the
// joint's range, as the player drives it (and as the target pose draws it); the rest pose, and
// every keyframe the joint has arrived at, leave it locked on its angle.
Keyframe keptPose(const RagDoll& figure, float duration, float force);

class KeyframeEditor {
public:
    // The most keyframes kept: a keep beyond them keeps nothing.
    static constexpr int kMostKeyframes = 1000;
    // The duration and force a keyframe is kept with until they are set.
    static constexpr float kFirstDuration = 0.5f;
    static constexpr float kFirstForce = 0;

    // Keeps `figure`'s pose (keptPose) with the duration and force set for the next keyframe;
    // false when kMostKeyframes are kept already. The selection goes back to the next keyframe.
    bool keep(const RagDoll& figure);
    // Drops the last keyframe kept, if any (the selection with it, when it was selected).
    void dropLast();
    // Chooses what the duration and force set: kept keyframe `place` (from 1), or with 0 the
    // next keyframe kept. A place beyond the kept keyframes changes nothing.
    void select(int place);
    // The duration and force of the selected keyframe (the force of each of its targets).
    void setDuration(float seconds);
    void setForce(float newtons);

    int selected() const { return selection; }
    float selectedDuration() const;
    float selectedForce() const;
    const Animation& edited() const { return animation; }

    // The name the edited animation takes beside `inUse`: "Kept", or "Kept2", "Kept3", ... when
    // the set has an animation of that name.
    static std::string nameBeside(const AnimationSet& inUse);

    // A copy of the edited animation for a figure to play, named for the overlays, or null when
    // nothing is kept. A figure plays the copy it was given while the editing goes on. The copy
    // made last serves again until a keyframe is kept or dropped; then a copy that no figure of
    // `figures` refers to any more is filled again, so the copies are never more than the
    // figures and one.
    const Animation* playable(const btAlignedObjectArray<RagDoll*>& figures,
                              const AnimationSet& inUse);

    // `inUse` and, after it, the edited animation under nameBeside(inUse): what a save writes.
    AnimationSet savedSet(const AnimationSet& inUse) const;

private:
    Animation animation;
    float duration = kFirstDuration;  // the next keyframe's
    float force = kFirstForce;
    int selection = 0;
    std::vector<Animation*> copies;  // never freed: a figure may refer to one to the end
    // Counts the changes of `animation`; `latest` is the copy made last, at `latestRevision`.
    long long revision = 0;
    Animation* latest = nullptr;
    long long latestRevision = -1;
};

// The file name a save on `localTime` (seconds since the epoch) takes in the working folder:
// "joint6dof-animations-YYYYMMDD-HHMMSS.toml", in local time; `taken` says whether a name is in
// use, and a taken one gets "-2", "-3", ... before ".toml".
std::string savedAnimationsName(long long localTime, bool (*taken)(const std::string& name));
