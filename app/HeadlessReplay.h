#pragma once

class DemoApplication;
class SessionReplay;

// Plays the whole replay as fast as it goes, without a display or a GL context: the frames step
// the world and place the camera and draw nothing. Says the replay's summary on standard error;
// returns 1 when `check` is set and the replay found a difference, else 0.
int replayWithoutWindow(DemoApplication& application, SessionReplay& replay, bool check);
