/*
 * Keeps one process-wide flag in a function-local static, handed out by reference.
 */
#include "data/records/EventModeGlobalVars.h"

bool& EventModeGlobalVars::isLevelEventMode() {
    static bool value = false;
    return value;
}

void EventModeGlobalVars::ResetForTests() { isLevelEventMode() = false; }
