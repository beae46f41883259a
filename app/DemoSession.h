#pragma once

#include <functional>

#include "session/SessionApplication.h"

class DemoApplication;
struct InputEvent;

// The framework's application as the session sees it: the events go to its handlers, the frame's
// microseconds to its frameMicros, and the steps of its own handlers read the session's time
// source through its frameClock.
class DemoSession : public SessionApplication {
public:
    explicit DemoSession(DemoApplication& application) : application(&application) {}

    // What builds the application anew (a jump back): it makes a new application as the program
    // starts one, which takes the place of the old one, and returns it; null for none.
    using Rebuild = std::function<DemoApplication*()>;
    void setRebuild(Rebuild build) { rebuilder = std::move(build); }
    DemoApplication& current() const { return *application; }

    void deliverInput(const InputEvent& event) override;
    void setFrameMicros(unsigned int micros) override;
    void stepAndRender() override;
    void drawWithoutStep() override;
    bool paused() const override;
    const btDynamicsWorld* world() const override;
    int windowWidth() const override;
    int windowHeight() const override;
    void resize(int width, int height) override;
    void setDrawsFrames(bool draws) override;
    FrameClock& liveClock() override;
    void useTimeSource(FrameClock& source) override;
    const AnimationSet* animationsInUse() const override;
    void useAnimations(const AnimationSet* set) override;
    void claimInput(InputEvent& event) override;
    bool takePanelChange(InputEvent& change) override;
    void setReplaying(bool replaying) override;
    void pictureNextFrame(const std::string& path) override;
    int framePicturesNotWritten() const override;
    bool showsOverlaysOnly(const InputEvent& event) const override;
    void showPlayback(const std::string& text) override;
    bool drawing() const override;
    void showNotice(const std::string& text) override;
    bool rebuild() override;

private:
    DemoApplication* application;
    Rebuild rebuilder;
};

// Hands the event to the application's handler for its kind.
void deliverInput(DemoApplication& application, const InputEvent& event);
