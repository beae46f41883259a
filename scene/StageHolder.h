#pragma once

#include <memory>

#include "scene/RagdollStage.h"

class AnimationFileWatch;
struct AnimationSet;

// The program's stage: built as the program starts it, and built anew for a jump back in the
// session (SessionApplication::rebuild), as a replay starts it: a new object with a new world,
// every setting as a new stage has it, and the old one destroyed.
class StageHolder {
public:
    struct Start {
        bool keyHelp = false;                      // printed as the first stage is set up
        const AnimationSet* animations = nullptr;  // the first stage's (the kept session has them)
        AnimationFileWatch* watch = nullptr;       // every stage's
        bool fixedClock = false;                   // the overlays' times from the frames' own
    };
    explicit StageHolder(Start start);

    RagdollStage& stage() { return *current; }
    // The new stage, drawing frames as the old one did (with its GL state set in a window).
    RagdollStage& rebuild();

private:
    std::unique_ptr<RagdollStage> build(bool first) const;

    Start start;
    std::unique_ptr<RagdollStage> current;
};
