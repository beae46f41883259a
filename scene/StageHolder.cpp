/*
 * Builds a stage from the start settings and swaps in a fresh one on demand. The old stage lives
 * until the new one is set up, and references to it dangle after that.
 */
#include "scene/StageHolder.h"

#include "app/GlutSession.h"

// build() reads the member start, which is declared before current and so is initialised first.
StageHolder::StageHolder(Start start) : start(start), current(build(true)) {}

std::unique_ptr<RagdollStage> StageHolder::build(bool first) const {
    auto made = std::make_unique<RagdollStage>();
    made->printsKeyHelp = first && start.keyHelp;
    if (first)
        made->useAnimations(start.animations);
    made->animationWatch = start.watch;
    if (start.fixedClock)
        made->overlays.useFixedClock();
    // The key help is printed in here, so its flag must be set before this call.
    made->setupPhysics();
    made->setViewDistance(10.0f);
    return made;
}

RagdollStage& StageHolder::rebuild() {
    std::unique_ptr<RagdollStage> next = build(false);
    next->drawsFrames = current->drawsFrames;
    if (next->drawsFrames && glut_session::started())
        next->initGraphics();
    current = std::move(next);
    return *current;
}
