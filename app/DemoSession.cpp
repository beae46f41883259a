/*
 * Passes a session's requests on to the application it currently points to, and turns recorded or
 * live input events into calls of that application's handlers. Nearly all state lives in the
 * application: the time source, the drawing and replay flags and the status text are its fields.
 * For a step, setFrameMicros has to come before stepAndRender, which works with the stored time.
 * rebuild exchanges the application behind the pointer, and later calls reach the new one.
 */
#include "app/DemoSession.h"

#include "app/DemoApplication.h"
#include "app/InputCodes.h"
#include "session/InputEvent.h"

// The leading :: selects the free function at the end of the file; without it the name would find
// this member.
void DemoSession::deliverInput(const InputEvent& event) {
    ::deliverInput(*application, event);
}

void DemoSession::setFrameMicros(unsigned int micros) {
    application->frameMicros = micros;
}

void DemoSession::stepAndRender() {
    application->stepAndRender();
}

void DemoSession::drawWithoutStep() {
    if (application->drawsFrames)
        application->onDisplay();
    else
        application->placeCamera();  // the shots and grabs of the next events aim from it
}

bool DemoSession::paused() const {
    return application->idle;
}

const btDynamicsWorld* DemoSession::world() const {
    return application->dynamicsWorld;
}

int DemoSession::windowWidth() const {
    return application->camera().getScreenWidth();
}

int DemoSession::windowHeight() const {
    return application->camera().getScreenHeight();
}

void DemoSession::resize(int width, int height) {
    application->onReshape(width, height);
}

// The flag is set before the hook runs, so drawingResumed already sees drawing switched on. The
// hook runs on each call with true, even if drawing was on before.
void DemoSession::setDrawsFrames(bool draws) {
    application->drawsFrames = draws;
    if (draws)
        application->drawingResumed();
}

bool DemoSession::drawing() const {
    return application->drawsFrames;
}

void DemoSession::showNotice(const std::string& text) {
    application->showNotice(text);
}

// On failure the current application stays in use. On success only the pointer changes: the old
// object is not deleted here, and the fields set through this class are not copied to the new one.
bool DemoSession::rebuild() {
    if (!rebuilder)
        return false;
    DemoApplication* built = rebuilder();
    if (built == nullptr)
        return false;
    application = built;
    return true;
}

// The clock is a member of the current application, so the reference is good only as long as that
// object; ask again after a rebuild.
FrameClock& DemoSession::liveClock() {
    return application->liveFrameClock();
}

// Only the address is kept, so source must outlive its use by the application.
void DemoSession::useTimeSource(FrameClock& source) {
    application->frameClock = &source;
}

const AnimationSet* DemoSession::animationsInUse() const {
    return application->animationsInUse();
}

void DemoSession::useAnimations(const AnimationSet* set) {
    application->useAnimations(set);
}

void DemoSession::claimInput(InputEvent& event) {
    application->claimInput(event);
}

bool DemoSession::takePanelChange(InputEvent& change) {
    return application->takePanelChange(change);
}

void DemoSession::setReplaying(bool replaying) {
    application->replaying = replaying;
}

void DemoSession::pictureNextFrame(const std::string& path) {
    application->pictures().requestFrame(path);
}

int DemoSession::framePicturesNotWritten() const {
    return application->pictures().framesNotWritten();
}

// True for both the press and the release of F8, whose key code is in values[0].
bool DemoSession::showsOverlaysOnly(const InputEvent& event) const {
    return (event.kind == InputEvent::Kind::Special || event.kind == InputEvent::Kind::SpecialUp) &&
           event.values[0] == input::kKeyF8;
}

void DemoSession::showPlayback(const std::string& text) {
    application->playbackStatus = text;
}

// The kind decides what the values mean. A Mouse event with {2, 0, 320, 240} becomes
// onMouseButton(2, 0, 320, 240), while a Key event with 113 first becomes the character 'q'.
void deliverInput(DemoApplication& application, const InputEvent& event) {
    const int* v = event.values;
    switch (event.kind) {
        case InputEvent::Kind::Key:
            application.onKey(static_cast<unsigned char>(v[0]), v[1], v[2]);
            break;
        case InputEvent::Kind::KeyUp:
            application.onKeyUp(static_cast<unsigned char>(v[0]), v[1], v[2]);
            break;
        case InputEvent::Kind::Special:
            application.onSpecialKey(v[0], v[1], v[2]);
            break;
        case InputEvent::Kind::SpecialUp:
            application.onSpecialKeyUp(v[0], v[1], v[2]);
            break;
        case InputEvent::Kind::Mouse:
            // What the panel took stays there: no grab, no shot, no camera drag.
            if (!event.panel)
                application.onMouseButton(v[0], v[1], v[2], v[3]);
            break;
        case InputEvent::Kind::Motion:
        case InputEvent::Kind::PassiveMotion:
            // Motion with and without a button held shares one handler, so the handler must itself
            // know whether a drag is under way.
            application.onMouseMotion(v[0], v[1]);
            break;
        case InputEvent::Kind::Reshape:
            application.onReshape(v[0], v[1]);
            break;
        case InputEvent::Kind::Button:
        case InputEvent::Kind::Setting:
            application.onPanelControl(v[0], event.setting);
            break;
    }
}
