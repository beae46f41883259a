/*
 * Runs the ImGui panel at the window's right edge and turns its use into events. Mouse input goes
 * through claim, which marks what belongs to the panel and passes it to feed; feed holds it for
 * ImGui until draw builds and renders the next frame. A widget used in that frame does not alter
 * the world itself: it queues a change through press or set, and takeChange hands the changes out
 * in order. ImGui's current context is global, so feed, draw and the destructor select the panel's
 * own before they touch it.
 */
#include "workbench/Workbench.h"

#include <GL/gl.h>
#include <backends/imgui_impl_opengl2.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/InputCodes.h"
#include "session/PanelControls.h"

namespace {

// GLUT's buttons (left, middle, right) as ImGui numbers them (left, right, middle).
int imguiButton(int button) {
    switch (button) {
        case input::kLeftButton:
            return 0;
        case input::kRightButton:
            return 1;
        case input::kMiddleButton:
            return 2;
        default:
            return -1;
    }
}

// Feeds ImGui's OpenGL2 renderer with the texture matrix and texture coordinates it expects: the
// scene leaves a scaled texture matrix and may leave texgen on, and the renderer sets neither.
class PlainTexturing {
public:
    // The texgen flags are read before the body turns texgen off, which lets the destructor put
    // them back.
    PlainTexturing() : genS(glIsEnabled(GL_TEXTURE_GEN_S)), genT(glIsEnabled(GL_TEXTURE_GEN_T)) {
        glMatrixMode(GL_TEXTURE);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    }
    ~PlainTexturing() {
        glMatrixMode(GL_TEXTURE);
        glPopMatrix();
        // Modelview is left selected, as after the constructor, whatever mode was current before.
        glMatrixMode(GL_MODELVIEW);
        if (genS)
            glEnable(GL_TEXTURE_GEN_S);
        if (genT)
            glEnable(GL_TEXTURE_GEN_T);
    }
    // A copy's destructor would pop the texture matrix a second time.
    PlainTexturing(const PlainTexturing&) = delete;
    PlainTexturing& operator=(const PlainTexturing&) = delete;

private:
    GLboolean genS, genT;
};

}  // namespace

Workbench::~Workbench() {
    if (context == nullptr)
        return;
    // The renderer's shutdown works on the current context, so this one is selected first and
    // destroyed last.
    useContext();
    if (rendererReady)
        ImGui_ImplOpenGL2_Shutdown();
    ImGui::DestroyContext(context);
}

void Workbench::useContext() const {
    ImGui::SetCurrentContext(context);
}

void Workbench::toggle(bool inWindow) {
    visible = !visible;
    takenButtons = 0;
    // Without a window the panel is only marked visible, which is enough for claim; draw makes the
    // context when it first needs it.
    if (visible && inWindow)
        createContext();
}

void Workbench::createContext() {
    if (context != nullptr)
        return;
    IMGUI_CHECKVERSION();
    context = ImGui::CreateContext();
    useContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the panel's place is the program's, nothing is kept
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    // Opaque: the scene does not show through the panel's text.
    ImGui::GetStyle().Colors[ImGuiCol_WindowBg].w = 1.f;
}

int Workbench::leftEdge(int width) {
    // The panel takes at most half the window: at a width of 640 its edge is never left of 320.
    return width - std::min(kWidest, width / 2);
}

bool Workbench::covers(int x, int y, int width) const {
    return visible && x >= leftEdge(width) && x < width && y >= panelTop;
}

void Workbench::claim(InputEvent& event, int width) {
    if (!visible)
        return;
    const int* v = event.values;
    switch (event.kind) {
        case InputEvent::Kind::Mouse: {
            // A button from 0 to 30 has its own bit in takenButtons (button 2 has 4). Other
            // numbers get 0, since shifting by them could be undefined, and their release is
            // judged by where it happens.
            const int bit = v[0] >= 0 && v[0] < 31 ? 1 << v[0] : 0;
            if (v[1] == input::kPressed) {
                event.panel = covers(v[2], v[3], width);
                if (event.panel)
                    takenButtons |= bit;
            } else {
                // A release goes where its press went: a button pressed on the panel and let go
                // over the scene is still the panel's, and one pressed on the scene stays the
                // scene's even if it ends over the panel.
                event.panel = (takenButtons & bit) != 0 || (bit == 0 && covers(v[2], v[3], width));
                takenButtons &= ~bit;
            }
            // The claim above does not depend on the context, so events are marked the same way
            // when the panel has never been drawn.
            if (event.panel && context != nullptr)
                feed(event);
            break;
        }
        case InputEvent::Kind::Motion:
        case InputEvent::Kind::PassiveMotion:
            // Motion is fed wherever the pointer is, so a slider's drag goes on outside the panel.
            // It is not claimed: event.panel stays as it came.
            if (context != nullptr)
                feed(event);
            break;
        default:
            break;
    }
}

// Gives the oldest change, one a call; with nothing queued it returns false and leaves change
// untouched.
bool Workbench::takeChange(InputEvent& change) {
    if (changes.empty())
        return false;
    change = changes.front();
    changes.pop_front();
    return true;
}

void Workbench::press(int control) {
    InputEvent change;
    change.kind = InputEvent::Kind::Button;
    change.values[0] = control;
    changes.push_back(change);
}

void Workbench::set(int control, float value) {
    InputEvent change;
    change.kind = InputEvent::Kind::Setting;
    change.values[0] = control;
    change.setting = value;
    changes.push_back(change);
}

void Workbench::feed(const InputEvent& event) {
    useContext();
    ImGuiIO& io = ImGui::GetIO();
    const int* v = event.values;
    if (InputEvent::carriesModifiers(event.kind)) {
        io.KeyShift = (event.modifiers & input::kShift) != 0;
        io.KeyCtrl = (event.modifiers & input::kCtrl) != 0;
        io.KeyAlt = (event.modifiers & input::kAlt) != 0;
    }
    switch (event.kind) {
        case InputEvent::Kind::Mouse: {
            io.MousePos = ImVec2(float(v[2]), float(v[3]));
            const bool pressed = v[1] == input::kPressed;
            if (v[0] == input::kWheelUpButton || v[0] == input::kWheelUpButton + 1) {
                // Only the press counts, or each notch would scroll twice. Notches between two
                // frames add up: two up and one down give 1.
                if (pressed)
                    io.MouseWheel += v[0] == input::kWheelUpButton ? 1.f : -1.f;
                break;
            }
            const int button = imguiButton(v[0]);
            if (button < 0)
                break;
            // This mask is in ImGui's numbering, unlike takenButtons. With left held (1), pressing
            // right gives 3, and then releasing left gives 2.
            const int next = pressed ? buttons | (1 << button) : buttons & ~(1 << button);
            if (changedThisFrame) {
                // The design has no queue of events; this one change waits for the next frame,
                // as ImGui would lose it otherwise.
                carriedButtons = next;
                break;
            }
            buttons = next;
            changedThisFrame = true;
            break;
        }
        case InputEvent::Kind::Motion:
        case InputEvent::Kind::PassiveMotion:
            io.MousePos = ImVec2(float(v[0]), float(v[1]));
            break;
        default:
            break;
    }
}

void Workbench::draw(const WorkbenchView& view, int width, int height, unsigned int micros) {
    // Returning here leaves the fed button states as they are, so they wait for the next frame
    // that is drawn.
    if (!visible || width <= 0 || height <= 0)
        return;
    // Shown while nothing was drawn (a replay's frames played without drawing): made now.
    createContext();
    useContext();
    ImGuiIO& io = ImGui::GetIO();
    if (!rendererReady)
        rendererReady = ImGui_ImplOpenGL2_Init();
    io.DisplaySize = ImVec2(float(width), float(height));
    // ImGui needs a time step above zero, so 0 microseconds counts as 1; 20000 become 0.02 s.
    io.DeltaTime = std::max(float(micros), 1.f) / 1e6f;
    // Set before NewFrame, which compares the buttons with the last frame's to find clicks and
    // releases.
    for (int button = 0; button < 3; ++button)
        io.MouseDown[button] = (buttons & (1 << button)) != 0;
    ImGui_ImplOpenGL2_NewFrame();
    ImGui::NewFrame();
    build(view, width, height);
    ImGui::Render();
    render();
    changedThisFrame = false;
    // The held-back state takes effect for the next frame and counts as that frame's change. A
    // press and release fed before one draw thus show as down in this frame and up in the next.
    if (carriedButtons >= 0) {
        buttons = carriedButtons;
        carriedButtons = -1;
        changedThisFrame = true;
    }
}

void Workbench::build(const WorkbenchView& view, int width, int height) {
    const int left = leftEdge(width);
    ImGui::SetNextWindowPos(ImVec2(float(left), float(panelTop)));
    ImGui::SetNextWindowSize(ImVec2(float(width - left), float(std::max(height - panelTop, 1))));
    constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                        ImGuiWindowFlags_NoCollapse |
                                        ImGuiWindowFlags_NoSavedSettings;
    // Cleared before each layout, so a control in a collapsed section reports {-1, -1} and not the
    // place it had earlier.
    buttonCentres.assign(panel_control::kAllCount, {-1, -1});
    sliderPlaces.assign(panel_control::kAllCount, {});
    ImGui::Begin("Servo workbench", nullptr, kFlags);
    if (ImGui::CollapsingHeader("Figures", ImGuiTreeNodeFlags_DefaultOpen))
        figures(view);
    if (ImGui::CollapsingHeader("Animations", ImGuiTreeNodeFlags_DefaultOpen))
        animations(view);
    if (ImGui::CollapsingHeader("Joints", ImGuiTreeNodeFlags_DefaultOpen))
        joints(view);
    if (ImGui::CollapsingHeader("World", ImGuiTreeNodeFlags_DefaultOpen))
        world(view);
    if (ImGui::CollapsingHeader("Keyframes", ImGuiTreeNodeFlags_DefaultOpen))
        keyframes(view.keyframes);
    if (ImGui::CollapsingHeader("Plot", ImGuiTreeNodeFlags_DefaultOpen))
        plot(view);
    // ImGui wants End for every Begin, whatever Begin returned.
    ImGui::End();
}

bool Workbench::button(const char* label, int control) {
    const bool pressed = ImGui::Button(label);
    // Must directly follow the widget: the rectangle noted is that of the last item ImGui laid
    // out.
    noteItem(control);
    return pressed;
}

void Workbench::noteItem(int control) {
    const ImVec2 low = ImGui::GetItemRectMin(), high = ImGui::GetItemRectMax();
    buttonCentres[size_t(control)] = {int((low.x + high.x) / 2), int((low.y + high.y) / 2)};
}

std::pair<int, int> Workbench::buttonAt(int control) const {
    // A negative control turns into a huge size_t, so this one comparison catches both ends.
    if (size_t(control) >= buttonCentres.size())
        return {-1, -1};
    return buttonCentres[size_t(control)];
}

void Workbench::figures(const WorkbenchView& view) {
    ImGui::Text("figure %d of %d", view.status.activeFigure, view.status.figureCount);
    if (button("previous", panel_control::PreviousFigure))
        press(panel_control::PreviousFigure);
    ImGui::SameLine();
    if (button("next", panel_control::NextFigure))
        press(panel_control::NextFigure);
    ImGui::SameLine();
    if (button("spawn", panel_control::Spawn))
        press(panel_control::Spawn);
    ImGui::SameLine();
    if (button("reset", panel_control::Reset))
        press(panel_control::Reset);
}

void Workbench::animations(const WorkbenchView& view) {
    const HudSnapshot& status = view.status;
    if (status.animation.empty())
        ImGui::TextUnformatted("playing nothing");
    else
        ImGui::Text("%s: keyframe %d of %d, %d substeps", status.animation.c_str(), status.keyframe,
                    status.keyframeCount, status.keyframeSubsteps);
    for (size_t i = 0; i < view.animations.size(); ++i) {
        // Taken once, so that the push and the pop of the colour below always match.
        const bool playing = view.animations[i] == status.animation;
        // Three buttons to a row: 0, 3 and 6 start new lines.
        if (i % 3 != 0)
            ImGui::SameLine();
        // The index goes into the widget's ID, so two animations with the same name stay separate
        // buttons.
        ImGui::PushID(int(i));
        if (playing)
            ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyle().Colors[ImGuiCol_ButtonActive]);
        // The animation is sent counted from 1, so the first button sends 1.
        if (ImGui::Button(view.animations[i].c_str()))
            set(panel_control::Play, float(i + 1));
        if (playing)
            ImGui::PopStyleColor();
        ImGui::PopID();
    }
}

void Workbench::world(const WorkbenchView& view) {
    if (button(view.status.paused ? "resume" : "pause", panel_control::Pause))
        press(panel_control::Pause);
    ImGui::SameLine();
    if (button("step", panel_control::Step))
        press(panel_control::Step);
    ImGui::SameLine();
    if (button(("slow motion " + view.status.slowMotion).c_str(), panel_control::Slower))
        press(panel_control::Slower);
    // The sliders work on local copies; the view's own value changes only by way of the queued
    // event.
    float gravity = view.gravity;
    // No typing into the sliders (CTRL+click): the panel gets no keys, which all go to the world.
    constexpr ImGuiSliderFlags kNoTyping = ImGuiSliderFlags_NoInput;
    if (ImGui::SliderFloat("gravity y", &gravity, -100.f, 100.f, "%.1f", kNoTyping)) {
        // In tenths, so that the recorded value is a short decimal.
        const float tenths = std::round(gravity * 10.f) / 10.f;
        // A drag within the same tenth queues nothing: from -9.8, a slider at -9.83 rounds back to
        // -9.8, while -9.86 sends -9.9.
        if (tenths != view.gravity)
            set(panel_control::Gravity, tenths);
    }
    int iterations = view.iterations;
    if (ImGui::SliderInt("iterations", &iterations, 1, 100, "%d", kNoTyping) &&
        iterations != view.iterations)
        set(panel_control::Iterations, float(iterations));
    int substeps = view.substeps;
    // The slider's upper end comes from the control's own entry, so the two cannot drift apart.
    const int mostSubsteps = int(panel_control::control(panel_control::Substeps).high);
    if (ImGui::SliderInt("substeps", &substeps, 1, mostSubsteps, "%d", kNoTyping) &&
        substeps != view.substeps)
        set(panel_control::Substeps, float(substeps));
    noteItem(panel_control::Substeps);
    bool shadows = view.shadows;
    // The checkbox flips only the local copy. What is queued is a button press without the new
    // state, and the next frame's box again shows what the view says.
    if (ImGui::Checkbox("shadows", &shadows))
        press(panel_control::Shadows);
    bool targetPose = view.targetPose;
    if (ImGui::Checkbox("target pose", &targetPose))
        press(panel_control::TargetPose);
}

void Workbench::render() {
    // Lives to the end of the function, so the scene's texture state comes back only after the
    // panel is drawn.
    PlainTexturing texturing;
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
}
