#pragma once
// One running countdown of the ticker service.
#include <string>

#include "platform/engine/YieldInstruction.h"

namespace Zintar {

class TickerObject {
public:
    // The loop that drives it; empty before it starts and after it stops.
    engine::RoutineHandle routine;
    // The clock reading of the previous step as date-and-time text; "0" before the first step.
    std::string lastSystemTime = "0";
    // Set to end the loop at its next step.
    bool stop = false;
    // Whole minutes and the seconds part of the remaining time, for display.
    float minutes = 0;
    float seconds = 0;
    // Remaining seconds.
    float timeLeft = 0;
    // The remaining time as "{0:0}:{1:00}" of minutes and seconds.
    std::string timerCounter;
};

}  // namespace Zintar
