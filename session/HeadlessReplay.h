#pragma once

class SessionApplication;
class SessionPlatform;
class SessionReplay;

// Plays the whole replay as fast as it goes, without a display or a GL context: the frames step
// the world and place the camera and draw nothing. Says the replay's summary on standard error;
// returns the replay's checkStatus when `check` is set (ending at the first difference), else 0.
int replayWithoutWindow(SessionApplication& application, SessionPlatform& platform,
                        SessionReplay& replay, bool check);
