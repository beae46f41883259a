/*
 * Keeps joint angle samples in a ring that overwrites the oldest substep once it is full, and
 * unrolls one axis at a time into plain lists in degrees.
 */
#include "workbench/AngleHistory.h"

#include <LinearMath/btScalar.h>

#include <algorithm>
#include <cstddef>

AngleHistory::AngleHistory(int samples)
    : samplesKept(std::max(samples, 1)), ring(size_t(samplesKept) * kAxes) {}

void AngleHistory::add(const Sample (&axes)[kAxes]) {
    std::copy(std::begin(axes), std::end(axes), ring.begin() + std::ptrdiff_t(next) * kAxes);
    next = (next + 1) % samplesKept;
    count = std::min(count + 1, samplesKept);
}

void AngleHistory::clear() {
    count = next = 0;
}

void AngleHistory::series(int axis, std::vector<float>& angles, std::vector<float>& targets) const {
    angles.clear();
    targets.clear();
    if (axis < 0 || axis >= kAxes)
        return;
    // Adding samplesKept keeps the remainder from going negative: with 5 kept, count 3 and next 3
    // give slot 0, while a full ring with next 2 gives slot 2.
    const int oldest = (next - count + samplesKept) % samplesKept;
    for (int i = 0; i < count; ++i) {
        const Sample& sample = ring[size_t((oldest + i) % samplesKept) * kAxes + size_t(axis)];
        angles.push_back(sample.angle * SIMD_DEGS_PER_RAD);
        targets.push_back(sample.target * SIMD_DEGS_PER_RAD);
    }
}
