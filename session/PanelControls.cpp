#include "session/PanelControls.h"

#include <cmath>

namespace panel_control {
namespace {

const Control kControls[kCount] = {
    {"previous", false, 0, 0, false},      {"next", false, 0, 0, false},
    {"spawn", false, 0, 0, false},         {"reset", false, 0, 0, false},
    {"pause", false, 0, 0, false},         {"step", false, 0, 0, false},
    {"slower", false, 0, 0, false},        {"shadows", false, 0, 0, false},
    {"targetpose", false, 0, 0, false},    {"play", true, 1, 1000, true},
    {"gravity", true, -1000, 1000, false}, {"iterations", true, 1, 1000, true},
    {"substeps", true, 1, 4, true},        {"plot", true, 0, 29, true},
};

}  // namespace

const Control& control(int id) {
    return kControls[id];
}

int find(const std::string& name) {
    for (int id = 0; id < kCount; ++id)
        if (name == kControls[id].name)
            return id;
    return -1;
}

bool takes(int id, double value) {
    const Control& c = kControls[id];
    return c.setting && std::isfinite(value) && value >= c.low && value <= c.high &&
           (!c.whole || std::floor(value) == value);
}

}  // namespace panel_control
