// The servo workbench: a panel at the window's right edge, drawn with Dear ImGui, that F11 shows
// and hides. Nothing of ImGui is made before the panel is first shown, and no ImGui function is
// called while it is hidden.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "hud/HudSnapshot.h"
#include "session/InputEvent.h"
#include "workbench/AngleHistory.h"
#include "workbench/JointsView.h"
#include "workbench/KeyframesView.h"

struct ImGuiContext;

// What the panel shows, copied from the stage once a frame that draws it: the pause, the roster,
// the active figure's animation, keyframe and substeps waited and the slow motion as the status
// line has them, and besides them the animations in use and the world's settings.
struct WorkbenchView {
    HudSnapshot status;
    std::vector<std::string> animations;  // the set in use, in its order
    float gravity = 0;                    // along y
    int iterations = 0;
    bool shadows = false;
    bool targetPose = false;
    JointsView joints;  // the active figure's
    KeyframesView keyframes;
    int substeps = 1;  // the most fixed substeps a frame
    // The plot: the axis plotted (an AngleHistory axis number), the axes to choose from, and the
    // active figure's history (null: none).
    int plottedAxis = 0;
    std::vector<int> plotChoices;
    const AngleHistory* history = nullptr;
};

class Workbench {
public:
    Workbench() = default;
    ~Workbench();

    bool shown() const { return visible; }
    // F11: shows or hides the panel. The first show in a window (`inWindow`) makes ImGui's
    // context (its font texture is made by the first frame drawn, in the GL context); without a
    // window (a replay with --no-window) the panel's state follows the keys and no ImGui exists;
    // a panel shown while no frame was drawn gets its context from the first frame that draws it.
    void toggle(bool inWindow = true);
    bool hasContext() const { return context != nullptr; }

    // The widest the panel is, in pixels.
    static constexpr int kWidest = 300;
    // The panel's edges in a window `width` wide whose profiler's lines end at `top`: at the
    // right edge, at most kWidest wide, at most half the window.
    static int leftEdge(int width);
    void setTop(int top) { panelTop = top; }
    int top() const { return panelTop; }
    // Whether the point (x, y) of a window `width` wide lies on the shown panel.
    bool covers(int x, int y, int width) const;

    // A live event of a window `width` wide, while the panel shows: a button pressed over the
    // panel, its release and the wheel turned over it are the panel's (the event's `panel` is
    // set); those and the pointer's moves go to ImGui with the event's modifiers.
    void claim(InputEvent& event, int width);

    // The changes that the last frame's widgets made, as Button and Setting events, first first;
    // false when none is left.
    bool takeChange(InputEvent& change);

    // Draws the panel in a window of width x height; `micros` is the frame's time.
    void draw(const WorkbenchView& view, int width, int height, unsigned int micros);
    // Whether a button's change waits for the next frame to reach ImGui (one carried over, or
    // one that came after the last frame): a paused world must draw that frame too.
    bool awaitsFrame() const { return visible && context != nullptr && changedThisFrame; }

    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    // Where the last frame drew the button or slider of panel control `control` (its centre, in
    // window pixels from the top left), or (-1, -1) when it drew none.
    std::pair<int, int> buttonAt(int control) const;
    // Where the last frame drew the slider of joint control `control` (a target or a force): the
    // point at `fraction` of its width from its left end (0) to its right end (1), on its middle
    // line; (-1, -1) when it drew none.
    std::pair<int, int> sliderAt(int control, float fraction) const;
    // Where the last frame drew the Joints section's choice of joint (`joint` -1: the box that
    // opens it) or, while it is open, the entry of joint `joint`; (-1, -1) when it drew none.
    std::pair<int, int> jointChoiceAt(int joint) const;

private:
    void feed(const InputEvent& event);
    // ImGui::Button, noting where it stands.
    bool button(const char* label, int control);
    void build(const WorkbenchView& view, int width, int height);
    void figures(const WorkbenchView& view);
    void animations(const WorkbenchView& view);
    void world(const WorkbenchView& view);
    // The Joints section (JointsSection.cpp): the joint chosen, its axes' sliders, its force.
    void joints(const WorkbenchView& view);
    // ImGui::SliderFloat for joint control `control`, noting where it stands (a hidden label: the
    // item is the slider alone).
    bool slider(const char* label, int control, float& value, float lowest, float highest,
                const char* format, int flags);
    void keyframes(const KeyframesView& view);  // KeyframesSection.cpp
    // The plot's section (PlotSection.cpp): the choice of axis and its angle against its target.
    void plot(const WorkbenchView& view);
    // Notes where the last item stands as the place of panel control `control`.
    void noteItem(int control);
    void press(int control);
    void set(int control, float value);
    void render();

    // Makes this panel's context ImGui's current one (each stage has its own).
    void useContext() const;
    // The panel's ImGui context, once a window can show it.
    void createContext();

    bool visible = false;
    ImGuiContext* context = nullptr;
    bool rendererReady = false;
    int panelTop = 0;
    // ImGui 1.86 reads the buttons once a frame: a second change of a button within one frame
    // (a press and its release) would be lost, so it waits for the next frame, one change at most.
    int buttons = 0;          // the buttons as ImGui gets them this frame (bit per button)
    int carriedButtons = -1;  // the buttons for the next frame, or -1
    bool changedThisFrame = false;
    // The mouse buttons whose press the panel took: their releases are its too.
    int takenButtons = 0;
    std::deque<InputEvent> changes;
    std::vector<std::pair<int, int>> buttonCentres;
    // The Joints section: the joint it shows, and where its sliders stand (left, right, middle).
    int shownJoint = 0;
    int posedJointSeen = -1;  // the view's posedJoint as the last frame saw it
    struct SliderPlace {
        int left = -1, right = -1, y = -1;
    };
    std::vector<SliderPlace> sliderPlaces;
    std::vector<std::pair<int, int>> choicePlaces;  // the box, then each joint's entry
    // The kept keyframes the last frame listed: the list scrolls to a new one.
    size_t keptShown = 0;
    std::vector<float> plotAngles, plotTargets;  // the plot's series, kept between frames
};
