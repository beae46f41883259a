// What the figures do, as tables: the real scene in-process at the program's fixed 1/60 s step.
//
//   figure_behaviour defaults   per spot of open ground, with the physics library's own defaults
//                               and with those of the 2.78 interface the figures were designed
//                               for: the turn of a jump in place, the heading drift of 20 s of
//                               Walk, Gym, StandUp after SitDown; SitDown on the bench and
//                               ClimbStairs up the stairs at several places
//   figure_behaviour stalls     how often each non-looping animation does not finish within
//                               1200 frames when started from the states a user reaches
//   figure_behaviour table      per animation and starting state: frames to finish, pelvis and
//                               head heights, heading change and distance (docs/figures.md)
//   figure_behaviour sweep [N]  every animation from several hundred states of a dozen kinds, in
//                               N processes (default: one per core): per kind, the runs that stall
//                               (and what the waiting limbs touch) and that end with a joint more
//                               than 20 or 45 degrees outside its range; then each such run
//
// No argument prints the first three. Run: ./build/tools/figure_behaviour [--animations FILE]
// [MODE] With --animations, the animations of FILE named as the built-in six play in their place.

#include <btBulletDynamicsCommon.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "animation/Animation.h"
#include "ragdoll/RagDoll.h"
#include "tests/support/AnimationSlots.h"
#include "tests/support/BehaviourTable.h"
#include "tests/support/FigureStates.h"
#include "tests/support/RangeExcess.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/WaitingAxes.h"

namespace {

// The tables go here; the scene's set-up prints the key help to standard output, which is muted.
FILE* out = stdout;

// Keeps a copy of the real standard output in `out` before stdout is turned to /dev/null, so the
// tables still reach the terminal or a redirected file. The flush comes first, so text already
// buffered goes to the old destination. It has to run before the first scene is set up, and later
// table code must print to `out`, since a plain printf would vanish.
void muteStandardOutput() {
    std::fflush(stdout);
    out = fdopen(::dup(STDOUT_FILENO), "w");
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        out = stdout;
}

// The settings under test, forced on the world before every internal step.
struct Variant {
    const char* name;
    bool forced;  // false: the program's own settings, untouched
    bool splitImpulse;
    bool gyroscopic;
    int iterations;
};

// With `forced` false no tick callback is installed, so the split impulse, gyroscopic and
// iteration values in this row are not read.
const Variant kProgram = {"this program", false, false, false, 10};
const Variant kLibrary324 = {"3.24 defaults (split impulse on, gyroscopic term on)", true, true,
                             true, 10};
const Variant kDesign278 = {"2.78 defaults (split impulse off, no gyroscopic term)", true, false,
                            false, 10};
const Variant kSplitOffOnly = {"split impulse off, gyroscopic term on", true, false, true, 10};
const Variant kGyroOffOnly = {"split impulse on, no gyroscopic term", true, true, false, 10};
const Variant k324With20 = {"3.24 defaults with 20 solver iterations", true, true, true, 20};

// Bullet calls this at the start of each internal substep, before the solver runs. The variant
// arrives through the world's user info, where setInternalTickCallback stored it, so nothing else
// may use that pointer while a forced scene lives. Repeating the work every substep also covers
// bodies added later, such as a newly spawned figure's.
void forceVariant(btDynamicsWorld* world, btScalar) {
    const auto& variant = *static_cast<const Variant*>(world->getWorldUserInfo());
    world->getSolverInfo().m_splitImpulse = variant.splitImpulse;
    world->getSolverInfo().m_numIterations = variant.iterations;
    const btCollisionObjectArray& objects = world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btRigidBody* body = btRigidBody::upcast(objects[i]);
        // The upcast gives null for collision objects that are not rigid bodies, and a zero
        // inverse mass marks a body that forces do not turn, for which a gyroscopic term has no
        // meaning.
        if (body == nullptr || body->getInvMass() == 0)
            continue;
        // The bit is cleared first and set again only if wanted, so the variant decides it
        // whatever the body had before, while the body's other flags stay as they are.
        int flags = body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
        if (variant.gyroscopic)
            flags |= BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
        body->setFlags(flags);
    }
}

// A scene running under one variant. The world keeps a pointer to the variant, not a copy, so the
// variant must outlive the scene; the constants above do. The last argument, true, asks for the
// call before the substep instead of after it, so the settings hold for the very first step. The
// const_cast only satisfies the void pointer, as forceVariant just reads.
struct Scene : SceneUnderTest {
    explicit Scene(const Variant& variant) {
        if (variant.forced)
            world()->setInternalTickCallback(forceVariant, const_cast<Variant*>(&variant), true);
    }
};

struct Spot {
    const char* name;
    float x, z;
    // When true, figureAt uses the figure at the spawn point and does not read x and z.
    bool spawn;
};

// Open ground: away from the stairs (x 5 to 35, z 20 to 64) and the bench (x -24 to -16, z 19
// to 21).
const Spot kSpots[] = {
    {"spawn", 0, 10, true},        {"(-10, 0)", -10, 0, false},     {"(30, -20)", 30, -20, false},
    {"(10, -10)", 10, -10, false}, {"(0, -20)", 0, -20, false},     {"(-30, -10)", -30, -10, false},
    {"(45, 0)", 45, 0, false},     {"(-10, -40)", -10, -40, false}, {"(20, -40)", 20, -40, false},
    {"(-40, 40)", -40, 40, false}, {"(-45, 25)", -45, 25, false},   {"(50, 50)", 50, 50, false},
};

RagDoll& figureAt(Scene& scene, const Spot& spot) {
    if (spot.spawn)
        return standingAtSpawn(scene);
    return standingAloneAt(scene, spot.x, spot.z);
}

// Measures one variant in three parts: the animations on open ground, SitDown at the bench and
// ClimbStairs at the stairs. Each measurement builds its own scene, so no run inherits the pose,
// the position or the contacts that an earlier one left.
void defaultsTable(const Variant& variant) {
    std::fprintf(out, "\n%s\n", variant.name);
    std::fprintf(out, "%-12s %9s %11s %9s %9s %9s %9s %9s\n", "spot", "jump turn", "walk drift",
                 "walk dist", "gym", "sit", "stand up", "pelvis");
    std::vector<float> turns;
    for (const Spot& spot : kSpots) {
        Outcome jump, walk, gym, sit, stand;
        {
            Scene scene(variant);
            jump = playFrom(scene, figureAt(scene, spot), Jump, 600);
        }
        {
            Scene scene(variant);
            walk = playFrom(scene, figureAt(scene, spot), Walk, 20 * kFramesPerSecond);
        }
        {
            Scene scene(variant);
            gym = playFrom(scene, figureAt(scene, spot), Gym, 1200);
        }
        {
            Scene scene(variant);
            // These two runs share a scene on purpose: StandUp has to begin from the pose in which
            // SitDown left the figure, also when SitDown did not finish.
            RagDoll& figure = figureAt(scene, spot);
            sit = playFrom(scene, figure, SitDown, 600);
            stand = playFrom(scene, figure, StandUp, 600);
        }
        // The size of the turn without its sign, so that left and right turns do not cancel out in
        // the median. The table row still shows the signed value.
        turns.push_back(std::fabs(jump.headingChange));
        std::fprintf(out, "%-12s %9.1f %11.1f %9.1f %9s %9s %9s %9.2f\n", spot.name,
                     jump.headingChange, walk.headingChange, walk.distance,
                     framesOrStall(gym).c_str(), framesOrStall(sit).c_str(),
                     framesOrStall(stand).c_str(), stand.pelvisHeight);
    }
    // Sorting puts the median in the middle and the largest turn at the back. With the twelve
    // spots, turns.size() / 2 is 6, the seventh smallest, which is the upper of the two middle
    // values.
    std::sort(turns.begin(), turns.end());
    std::fprintf(out, "jump turn |deg|: median %.1f, largest %.1f\n", turns[turns.size() / 2],
                 turns.back());

    std::fprintf(out, "%-12s %9s %9s %9s\n", "bench at x", "sit", "pelvis", "on seat");
    // Five places along the bench, which spans x -24 to -16. The figure starts at z 18.5, just
    // short of the bench's edge at z 19, so SitDown has to carry the pelvis back onto the seat.
    for (float x : {-22.5f, -21.f, -20.f, -19.f, -17.5f}) {
        Scene scene(variant);
        RagDoll& figure = standingAloneAt(scene, x, 18.5f);
        const Outcome sit = playFrom(scene, figure, SitDown, 600);
        const float z = figure.bodies[Pelvis]->getWorldTransform().getOrigin().z();
        // Both tests must pass: the pelvis within 0.3 of height 3.285, so between 2.985 and 3.585,
        // and its z between 18.85 and 21.15. The height alone would also accept a figure at the
        // right level beside the bench, and z alone one that lies on top of it or under it.
        const bool onSeat =
            std::fabs(sit.pelvisHeight - (2.035f + 1.25f)) < 0.3f && z > 18.85f && z < 21.15f;
        std::fprintf(out, "%-12.1f %9s %9.2f %9s\n", x, framesOrStall(sit).c_str(),
                     sit.pelvisHeight, onSeat ? "yes" : "no");
    }
    std::fprintf(out, "%-12s %9s %9s %9s\n", "stairs at x", "highest", "end", "end z");
    // The figure starts at z 67, beyond the stairs' end at z 64, at five places across their width
    // of x 5 to 35.
    for (float x : {12.f, 16.f, 20.f, 24.f, 28.f}) {
        Scene scene(variant);
        RagDoll& figure = standingAloneAt(scene, x, 67);
        float highest = 0;
        scene.stage.playAnimation(ClimbStairs);
        // Stepped here frame by frame instead of through playFrom, because the peak height of the
        // pelvis is needed as well as its final place. A peak well above the end height means that
        // the figure climbed and then came down again.
        for (int frame = 0; frame < 12 * kFramesPerSecond; ++frame) {
            scene.step();
            highest = std::max(highest, figure.bodies[Pelvis]->getWorldTransform().getOrigin().y());
        }
        const btVector3 end = figure.bodies[Pelvis]->getWorldTransform().getOrigin();
        std::fprintf(out, "%-12.1f %9.2f %9.2f %9.2f\n", x, highest, end.y(), end.z());
    }
    std::fflush(out);
}

// A row of the stall table: ways of reaching similar starting states. Each function drives a fresh
// scene to its state and returns the figure to test, which belongs to that scene and must not be
// used after it is gone.
struct StateGroup {
    std::string name;
    std::vector<std::function<RagDoll&(SceneUnderTest&)>> states;
};

// Only describes the states; no physics runs until stallTable calls the functions. The lambdas
// therefore capture their numbers by value, since the loop variables and the local tables are gone
// by then.
std::vector<StateGroup> stallGroups() {
    std::vector<StateGroup> groups;
    groups.push_back({"spawn", {[](SceneUnderTest& s) -> RagDoll& { return standingAtSpawn(s); }}});
    StateGroup turned{"LEFT x4..x20, 3 s", {}};
    for (int presses : {4, 5, 6, 7, 8, 10, 12, 14, 16, 18, 20})
        turned.states.push_back([presses](SceneUnderTest& s) -> RagDoll& {
            return turnedLeft(s, presses, 3 * kFramesPerSecond);
        });
    groups.push_back(turned);
    const struct {
        const char* name;
        // A pointer to the variable that names the animation, not to the animation itself. It is
        // followed when the state is reached, so animations put in place of the built-in ones are
        // picked up.
        const Animation* const* animation;
        // Thirty states per row, at frame first + k * every: Walk is sampled at frames 5, 10 and
        // so on up to 150, Jump from 150 to 440, and SitDown at each of the frames 1 to 30.
        int first, every;
    } phases[] = {
        {"during Walk", &Walk, 5, 5},
        {"after Jump, landed", &Jump, 150, 10},
        {"during ClimbStairs", &ClimbStairs, 5, 5},
        {"during SitDown", &SitDown, 1, 1},
    };
    for (const auto& phase : phases) {
        StateGroup group{phase.name, {}};
        for (int k = 0; k < 30; ++k) {
            const Animation* const* animation = phase.animation;
            const int frames = phase.first + k * phase.every;
            group.states.push_back([animation, frames](SceneUnderTest& s) -> RagDoll& {
                return into(s, *animation, frames);
            });
        }
        groups.push_back(group);
    }
    StateGroup spawned{"'e' x5, each figure", {}};
    // Entries 0 to 5 are six figures: the one present at the start and the five spawned after it.
    for (int entry = 0; entry <= 5; ++entry)
        spawned.states.push_back(
            [entry](SceneUnderTest& s) -> RagDoll& { return spawnedWithE(s, 5, entry); });
    groups.push_back(spawned);
    // Gym runs for 10 to 126 frames, four frames apart, before SitDown cuts in. stallTable
    // recognises this group by its exact name, so the two strings must change together.
    StateGroup interrupted{"Gym interrupted by SitDown", {}};
    for (int k = 0; k < 30; ++k)
        interrupted.states.push_back([k](SceneUnderTest& s) -> RagDoll& {
            RagDoll& figure = into(s, Gym, 10 + 4 * k);
            figure.play(SitDown);
            return figure;
        });
    groups.push_back(interrupted);
    return groups;
}

// Prints a row per group and a column per animation. Every run needs a new scene, because reaching
// a state means simulating from the start, and the plain SceneUnderTest keeps the program's own
// settings. The flush after each row shows progress during a long table.
void stallTable() {
    const struct {
        const char* name;
        const Animation* const* animation;
    } animations[] = {{"SitDown", &SitDown}, {"StandUp", &StandUp}, {"Jump", &Jump}, {"Gym", &Gym}};
    std::fprintf(out, "\nStalls: animations not finished within 1200 frames (stalled/started)\n");
    std::fprintf(out, "%-28s", "starting state");
    for (const auto& animation : animations)
        std::fprintf(out, " %9s", animation.name);
    std::fprintf(out, "\n");
    for (const StateGroup& group : stallGroups()) {
        std::fprintf(out, "%-28s", group.name.c_str());
        for (const auto& animation : animations) {
            // This group is about SitDown alone, so the other columns get a blank of the same
            // width, which keeps the table aligned.
            if (group.name == "Gym interrupted by SitDown" && *animation.animation != SitDown) {
                std::fprintf(out, " %9s", "");
                continue;
            }
            int stalled = 0;
            for (const auto& reach : group.states) {
                SceneUnderTest scene;
                RagDoll& figure = reach(scene);
                // The interrupted Gym has started its SitDown already: go on with it.
                const Outcome outcome = playFrom(scene, figure, *animation.animation, 1200);
                stalled += outcome.finished ? 0 : 1;
            }
            const std::string cell =
                std::to_string(stalled) + "/" + std::to_string(group.states.size());
            std::fprintf(out, " %9s", cell.c_str());
        }
        std::fprintf(out, "\n");
        std::fflush(out);
    }
}

void printBehaviourTable() {
    std::fprintf(out, "\n%s", behaviourTable().c_str());
    std::fflush(out);
}

// `kind` is the row that the state's runs are summed under; the name inside `state` identifies the
// single state in the lists below the table.
struct SweepState {
    std::string kind;
    StartingState state;
};

// Lists the states without running them, in the same order on each call. That order matters: the
// workers in sweep find their share by index into this list. Kinds and names travel as
// tab-separated text, so they must hold no tab or line break.
std::vector<SweepState> sweepStates() {
    std::vector<SweepState> states;
    auto add = [&states](const std::string& kind, const std::string& name,
                         std::function<RagDoll&(SceneUnderTest&)> reach) {
        states.push_back({kind, {name, std::move(reach)}});
    };
    for (const StartingState& state : userStartingStates())
        add("the tests' states", state.name, state.reach);
    for (int presses : {4, 5, 6, 7, 10, 12, 16, 20})
        add("turned with LEFT", "LEFT x" + std::to_string(presses),
            [presses](SceneUnderTest& s) -> RagDoll& { return turnedLeft(s, presses, 180); });
    const struct {
        const char* kind;
        const Animation* const* animation;
        // Sampled at first + k * every for k below count: Walk at frames 7, 16 and so on up to
        // 178, Jump from 150 to 282, SitDown from 2 to 20 and Gym from 10 to 220.
        int first, every, count;
    } phases[] = {{"during Walk", &Walk, 7, 9, 20},
                  {"after Jump", &Jump, 150, 12, 12},
                  {"during ClimbStairs", &ClimbStairs, 7, 9, 20},
                  {"during SitDown", &SitDown, 2, 2, 10},
                  {"during Gym", &Gym, 10, 15, 15}};
    for (const auto& phase : phases)
        for (int k = 0; k < phase.count; ++k) {
            const Animation* const* animation = phase.animation;
            const int frames = phase.first + k * phase.every;
            add(phase.kind, std::string(phase.kind) + " +" + std::to_string(frames),
                [animation, frames](SceneUnderTest& s) -> RagDoll& {
                    return into(s, *animation, frames);
                });
        }
    const BodyPart grabbed[] = {Pelvis, Head, RightLowerArm, LeftLowerLeg, Spine};
    const struct {
        int dx, dy, frames;
    } drags[] = {{0, -200, 20}, {150, -50, 10}, {-120, 80, 30}, {60, -300, 40}, {-250, -150, 15}};
    // Five body parts, five drags and both kinds of grip give 50 states. The lambda copies the
    // drag's numbers, because the array is local to this function.
    for (BodyPart part : grabbed)
        for (const auto& drag : drags)
            for (bool sixDof : {false, true}) {
                const std::string name = "drag part " + std::to_string(part) + " by (" +
                                         std::to_string(drag.dx) + ", " + std::to_string(drag.dy) +
                                         ")" + (sixDof ? " 6dof" : " point");
                add("dragged and let go", name, [=](SceneUnderTest& s) -> RagDoll& {
                    return draggedAndReleased(s, part, sixDof, drag.dx, drag.dy, drag.frames);
                });
            }
    for (const NamedAnimation& played : kBuiltinAnimations)
        for (int frames : {5, 20, 45})
            for (BodyPart part : {Pelvis, Head}) {
                const Animation* const* animation = played.animation;
                add("shot during an animation",
                    std::string("shot at part ") + std::to_string(part) + " during " + played.name +
                        " +" + std::to_string(frames),
                    [=](SceneUnderTest& s) -> RagDoll& {
                        return shotDuring(s, *animation, frames, 3, part);
                    });
            }
    for (int presses : {5, 10, 15})
        for (int stand : {30, 180})
            add("backed with DOWN",
                "DOWN x" + std::to_string(presses) + ", " + std::to_string(stand) + " frames",
                [=](SceneUnderTest& s) -> RagDoll& { return backedWithDown(s, presses, stand); });
    for (const NamedAnimation& played : kBuiltinAnimations)
        for (int frames : {5, 15, 40, 90}) {
            // Copies the address of the animation's variable, so the lambda looks up the animation
            // when it runs, not when the list is built.
            const Animation* const* animation = played.animation;
            add("reset during an animation",
                std::string("space during ") + played.name + " +" + std::to_string(frames),
                [=](SceneUnderTest& s) -> RagDoll& { return resetDuring(s, *animation, frames); });
        }
    for (int gap : {0, 1, 3})
        for (int entry = 0; entry <= 5; ++entry)
            add("spawned into each other",
                "'e' x5 " + std::to_string(gap) + " frames apart, figure " + std::to_string(entry),
                [=](SceneUnderTest& s) -> RagDoll& { return spawnedTogether(s, 5, gap, entry); });
    for (int step = 0; step <= 8; ++step)
        for (float x : {12.f, 20.f, 28.f}) {
            // Step 8 is tried only at x 20, so the nine steps give 25 states instead of 27.
            if (step == 8 && x != 20.f)
                continue;
            add("on a stair step",
                "step " + std::to_string(step) + " at x " + std::to_string(int(x)),
                [=](SceneUnderTest& s) -> RagDoll& { return standingOnStep(s, x, step); });
        }
    for (float x : {-23.f, -21.f, -19.f, -17.f}) {
        add("on the bench", "standing on it at x " + std::to_string(int(x)),
            [=](SceneUnderTest& s) -> RagDoll& { return standingOnBench(s, x); });
        add("on the bench", "sitting on it at x " + std::to_string(int(x)),
            [=](SceneUnderTest& s) -> RagDoll& { return sittingOnBench(s, x); });
    }
    // The seed is part of the name, so a stalled run in the output can be traced back to the call
    // that produced it.
    for (unsigned seed = 1; seed <= 200; ++seed)
        add("random animation starts", "seed " + std::to_string(seed),
            [seed](SceneUnderTest& s) -> RagDoll& { return randomStarts(s, seed); });
    return states;
}

// One run's result as one line of text: kind, state, animation, stall flag, held flag,
// degrees outside, joint, and what waits.
std::string sweepRun(const SweepState& state, int a) {
    SceneUnderTest scene;
    RagDoll& figure = state.state.reach(scene);
    const Animation* animation = *kBuiltinAnimations[a].animation;
    const Outcome outcome = playFrom(scene, figure, animation, 1200);
    // Whether a run counts as stalled depends on the animation too, since a looping one does not
    // finish and is judged by how long it stays in one keyframe.
    const bool stall = stalled(outcome, animation);
    // The contacts and the joint excess are read after the run, so both describe the end pose.
    const std::vector<WaitingAxis> axes = waitingAxes(scene, figure);
    const JointExcess excess = farthestOutsideRange(figure);
    char line[160];
    // The held flag is set only together with the stall flag, so a tally's held count cannot
    // exceed its stalls and "free" cannot go negative. The closing tab makes sure that a run
    // without a stall still has an eighth field, an empty one.
    std::snprintf(line, sizeof line, "%d\t%d\t%.1f\t%d\t", stall ? 1 : 0,
                  stall && heldBySomething(axes) ? 1 : 0, excess.degrees, int(excess.joint));
    return state.kind + "\t" + state.state.name + "\t" + kBuiltinAnimations[a].name + "\t" + line +
           (stall ? describe(axes) : std::string()) + "\n";
}

// Splits the runs over `workers` child processes, each of which sends its results as lines of text
// through a pipe of its own. The parent then reads the pipes, adds up the tallies and prints the
// table and the lists. `workers` must be at least 1.
void sweep(int workers) {
    const std::vector<SweepState> states = sweepStates();
    const int runs = int(states.size()) * kAnimationCount;
    std::vector<int> pipes;
    for (int w = 0; w < workers; ++w) {
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        if (::fork() == 0) {
            ::close(ends[0]);
            FILE* to = fdopen(ends[1], "w");
            // Worker w takes runs w, w + workers and so on, which spreads slow kinds of state over
            // the processes and covers each run exactly once. A run number holds both indices:
            // with six animations, run 13 is state 2 (13 / 6) and animation 1 (13 % 6).
            for (int run = w; run < runs; run += workers)
                std::fputs(sweepRun(states[run / kAnimationCount], run % kAnimationCount).c_str(),
                           to);
            // Closing flushes the last buffered lines into the pipe. It has to come before _Exit,
            // which flushes nothing and so also leaves alone the child's inherited copy of what
            // `out` may hold.
            std::fclose(to);
            std::_Exit(0);
        }
        ::close(ends[1]);
        // The parent has just closed its write end. Without that, the pipe would not report its
        // end after the worker exits, and the reading loop below would wait for ever. Later
        // workers do not inherit that end either.
        pipes.push_back(ends[0]);
    }
    struct Tally {
        // `over20` includes the runs counted in `over45`.
        int runs = 0, stalls = 0, held = 0, over20 = 0, over45 = 0;
        float worst = 0;
    };
    std::vector<std::string> kinds;
    std::vector<Tally> tallies;
    std::vector<std::string> stallLines, outsideLines;
    Tally all;
    // The pipes are drained one after the other. A later worker whose pipe fills up just waits in
    // its write until its turn comes.
    for (int fd : pipes) {
        FILE* from = fdopen(fd, "r");
        char buffer[1024];
        while (std::fgets(buffer, sizeof buffer, from) != nullptr) {
            std::vector<std::string> fields;
            std::string field;
            for (const char* c = buffer; *c != '\0' && *c != '\n'; ++c) {
                if (*c == '\t') {
                    fields.push_back(field);
                    field.clear();
                } else {
                    field += *c;
                }
            }
            fields.push_back(field);
            // A complete line has eight fields: kind, state, animation, stall, held, degrees,
            // joint and what waits. Pieces with fewer are left out before the fields are indexed
            // and converted.
            if (fields.size() < 8)
                continue;
            // `kinds` and `tallies` run in parallel. For a new kind the search ends at
            // kinds.size(), which is also the index of the entries about to be added, so k is
            // right in both cases.
            size_t k = std::find(kinds.begin(), kinds.end(), fields[0]) - kinds.begin();
            if (k == kinds.size()) {
                kinds.push_back(fields[0]);
                tallies.emplace_back();
            }
            const bool stall = fields[3] == "1", held = fields[4] == "1";
            // The value was printed with one decimal, so the limits apply to the rounded number:
            // 20.04 arrives as 20.0 and is not counted, 20.06 arrives as 20.1 and is.
            const float degrees = std::stof(fields[5]);
            // Adds the run to its kind and to the total in one pass. The address of the kind's
            // tally is taken after any emplace_back, which may move the vector's elements.
            for (Tally* tally : {&tallies[k], &all}) {
                tally->runs += 1;
                tally->stalls += stall;
                tally->held += held;
                tally->over20 += degrees > 20;
                tally->over45 += degrees > 45;
                tally->worst = std::max(tally->worst, degrees);
            }
            if (stall)
                stallLines.push_back(fields[1] + ", then " + fields[2] + ": " +
                                     (held ? "held: " : "free: ") + fields[7]);
            if (degrees > 20)
                outsideLines.push_back(fields[1] + ", then " + fields[2] + ": " +
                                       jointName(JointIndex(std::stoi(fields[6]))) + " " +
                                       fields[5] + " degrees outside");
        }
        std::fclose(from);
    }
    // Collects the exited workers until wait reports that no child is left. This must follow the
    // reading: a worker blocked on a full pipe would not exit, and waiting for it first would
    // hang.
    while (::wait(nullptr) > 0) {
    }
    std::fprintf(out,
                 "\nSweep: every animation for 1200 frames from %zu states (a stall: a "
                 "non-looping animation not ended, a looping one 600 frames in one keyframe; held: "
                 "a waiting limb touches the stairs, the bench, another figure or a box; outside: "
                 "the end pose's farthest joint from its range, degrees)\n",
                 states.size());
    std::fprintf(out, "%-28s %6s %7s %6s %6s %11s %11s %8s\n", "kind of state", "runs", "stalls",
                 "held", "free", "outside>20", "outside>45", "worst");
    auto row = [](const std::string& name, const Tally& t) {
        std::fprintf(out, "%-28s %6d %7d %6d %6d %11d %11d %8.1f\n", name.c_str(), t.runs, t.stalls,
                     t.held, t.stalls - t.held, t.over20, t.over45, t.worst);
    };
    for (size_t k = 0; k < kinds.size(); ++k)
        row(kinds[k], tallies[k]);
    row("all", all);
    // Lines arrive in an order that depends on the number of workers; sorting makes the lists of
    // two sweeps comparable.
    std::sort(stallLines.begin(), stallLines.end());
    std::fprintf(out, "Stalls, and what the waiting axes touch:\n");
    for (const std::string& line : stallLines)
        std::fprintf(out, "  %s\n", line.c_str());
    std::sort(outsideLines.begin(), outsideLines.end());
    std::fprintf(out, "Runs that end with a joint more than 20 degrees outside its range:\n");
    for (const std::string& line : outsideLines)
        std::fprintf(out, "  %s\n", line.c_str());
    std::fflush(out);
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything that may build a scene, whose set-up prints the key help.
    muteStandardOutput();
    // --animations FILE, first: the tables of FILE's animations of the built-in names.
    if (argc > 2 && std::strcmp(argv[1], "--animations") == 0) {
        std::string error;
        // The replacement comes before any table is made and before sweep forks, so the worker
        // processes inherit the replaced animations.
        if (!fillSlotsFromFile(argv[2], error)) {
            std::fprintf(stderr, "figure_behaviour: %s\n", error.c_str());
            return 1;
        }
        // Drops the option and its file by moving the program name up to stand just before the
        // mode. From "figure_behaviour --animations F sweep 4" with argc 5, the code below sees
        // "figure_behaviour sweep 4" with argc 3.
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    // Without a mode the first three tables are printed. The sweep is not part of "all" and runs
    // only when it is named.
    const std::string mode = argc > 1 ? argv[1] : "all";
    if (mode == "defaults" || mode == "all") {
        std::fprintf(out,
                     "Per spot: jump turn = heading change (degrees) of a jump in place; walk "
                     "drift and distance over\n20 s of Walk; frames to finish Gym, SitDown on the "
                     "floor and StandUp after it; pelvis height\nafter StandUp.\n");
        for (const Variant* variant : {&kLibrary324, &kDesign278, &kProgram})
            defaultsTable(*variant);
        // A second word "more" adds three variants: two that change one setting at a time, to tell
        // the effect of the split impulse from that of the gyroscopic term, and one with more
        // solver iterations.
        if (argc > 2 && std::strcmp(argv[2], "more") == 0)
            for (const Variant* variant : {&kSplitOffOnly, &kGyroOffOnly, &k324With20})
                defaultsTable(*variant);
    }
    if (mode == "stalls" || mode == "all")
        stallTable();
    if (mode == "table" || mode == "all")
        printBehaviourTable();
    if (mode == "sweep") {
        // sysconf returns -1 when it cannot tell the number of cores, and atoi gives 0 for text
        // that is not a number; the max turns either into one worker.
        const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
        sweep(argc > 2 ? std::max(1, std::atoi(argv[2])) : int(std::max(1L, cores)));
    }
    return 0;
}
