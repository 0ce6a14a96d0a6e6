#pragma once
// Whether the level being started is an event level: set by the current-event
// popup's go button, cleared by its close and back handlers and by the map
// screen once it has asked for the event popup.
class EventModeGlobalVars {
public:
    EventModeGlobalVars() = delete;
    // False when the process starts.
    static bool& isLevelEventMode();
    static void ResetForTests();
};
