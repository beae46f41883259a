// Cost of the figures: spawns 1, 10, 50 and 100 figures the way a user does (one every half
// second at the spawn point), sets them all walking and prints the mean and 95th-percentile cost
// of one world step, the same world's step cost with the figures' actions removed, the heap
// memory per figure, and the allocations the player makes while it advances.
//
// Run: ./build/tools/figures_bench [figure counts...]   (no window needed)

#include <btBulletDynamicsCommon.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "animation/Animation.h"
#include "ragdoll/RagDoll.h"
#include "scene/RagdollStage.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kMeasuredFrames = 600;

struct StepCost {
    double meanMicros = 0;
    double p95Micros = 0;
};

StepCost measureSteps(RagdollStage& stage, int frames) {
    std::vector<double> micros;
    micros.reserve(frames);
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        stage.advanceWorld(RagdollStage::kMaxFrameMicros);
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    StepCost cost;
    for (double m : micros)
        cost.meanMicros += m;
    cost.meanMicros /= frames;
    std::sort(micros.begin(), micros.end());
    cost.p95Micros = micros[std::min(frames - 1, frames * 95 / 100)];
    return cost;
}

size_t heapInUse() {
    return mallinfo2().uordblks;
}

// The set-up prints the key help; the benchmark's table is all that goes to standard output.
void setUpQuietly(RagdollStage& stage) {
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    stage.setupPhysics();  // spawns the first figure
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(null);
    ::close(saved);
}

void run(int count) {
    RagdollStage stage;
    setUpQuietly(stage);
    size_t heapForFigures = 0;
    while (stage.ragdolls.size() < count) {
        for (int i = 0; i < kFramesPerSecond / 2; ++i)
            stage.advanceWorld(RagdollStage::kMaxFrameMicros);
        const size_t before = heapInUse();
        stage.spawnRagdoll();
        heapForFigures += heapInUse() - before;
    }
    for (int i = 0; i < stage.ragdolls.size(); ++i)
        stage.ragdolls[i]->play(Walk);
    for (int i = 0; i < kFramesPerSecond; ++i)
        stage.advanceWorld(RagdollStage::kMaxFrameMicros);

    const StepCost withActions = measureSteps(stage, kMeasuredFrames);

    // The player on its own: every figure's advance, as the world calls it, counted for heap use.
    const long allocationsBefore = allocations.load();
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kMeasuredFrames; ++frame)
        for (int i = 0; i < stage.ragdolls.size(); ++i)
            stage.ragdolls[i]->updateAction(stage.dynamicsWorld, RagdollStage::kFixedStep);
    const double playerMicros =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count() /
        kMeasuredFrames;
    const long playerAllocations = allocations.load() - allocationsBefore;

    for (int i = 0; i < stage.ragdolls.size(); ++i)
        stage.dynamicsWorld->removeAction(stage.ragdolls[i]);
    const StepCost withoutActions = measureSteps(stage, kMeasuredFrames);

    const int figures = stage.ragdolls.size();
    // The first figure is spawned by the set-up, outside the measured spawns.
    char perFigure[32] = "-";
    if (figures > 1)
        std::snprintf(perFigure, sizeof perFigure, "%.0f", double(heapForFigures) / (figures - 1));
    std::printf("%8d %12.1f %12.1f %14.1f %14.1f %8.3f %12.2f %14s %8ld\n", figures,
                withActions.meanMicros, withActions.p95Micros, withoutActions.meanMicros,
                withoutActions.p95Micros, withActions.meanMicros / withoutActions.meanMicros,
                playerMicros, perFigure, playerAllocations);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> counts = {1, 10, 50, 100};
    if (argc > 1) {
        counts.clear();
        for (int i = 1; i < argc; ++i)
            counts.push_back(std::atoi(argv[i]));
    }
    std::printf(
        "One world step at the fixed 1/60 s with every figure walking, over %d steps;\n"
        "the same world with the figures' actions removed; the player alone per step;\n"
        "heap bytes per spawned figure; heap allocations by the player in those steps.\n\n",
        kMeasuredFrames);
    std::printf("%8s %12s %12s %14s %14s %8s %12s %14s %8s\n", "figures", "mean us", "p95 us",
                "no-action us", "no-action p95", "ratio", "player us", "bytes/figure", "allocs");
    for (int count : counts)
        run(count);
    return 0;
}
