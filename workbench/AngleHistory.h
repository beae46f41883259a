// The last seconds of the active figure's joint axes: each axis's angle and the target its motor
// drives it toward, one sample a world substep, kept in a ring for the workbench's plot.
#pragma once

#include <vector>

#include "rig/RigTypes.h"

class AngleHistory {
public:
    // An axis as a number: joint * 3 + axis (0 X, 1 Y, 2 Z).
    static constexpr int kAxes = JointCount * 3;
    static int axisNumber(JointIndex joint, int axis) { return int(joint) * 3 + axis; }

    struct Sample {
        float angle = 0;   // radians
        float target = 0;  // radians
    };

    // Keeps the last `samples` substeps (at least one).
    explicit AngleHistory(int samples);

    int capacity() const { return samplesKept; }
    // The substeps kept, at most capacity().
    int size() const { return count; }
    // One substep: every axis's sample, by axis number.
    void add(const Sample (&axes)[kAxes]);
    // Forgets every sample (another figure, a reset).
    void clear();
    // The angles and targets of axis `axis`, oldest first, in degrees; empty for no such axis.
    void series(int axis, std::vector<float>& angles, std::vector<float>& targets) const;

private:
    int samplesKept;
    int count = 0;
    int next = 0;              // the slot the next substep takes
    std::vector<Sample> ring;  // samplesKept substeps of kAxes samples
};
