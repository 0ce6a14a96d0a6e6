#pragma once
// The hero's run-time state in a level, created and kept by the hero. The
// seats and the patron are the level's Seat and Patron components.
#include "data/records/WidgetRefs.h"

class HeroData {
public:
    enum class State { HYBERNATED = 0, SITTING = 1, WALKING = 2, FEEDING = 3, STANDING = 4, FAILED = 5, WON = 6 };

    State state = State::HYBERNATED;
    // Where the hero starts from and returns to.
    engine::Ref<engine::Component> startSeat;
    // Where the hero is, or is walking to.
    engine::Ref<engine::Component> seat;
    // Whom the hero eats from; none when not feeding.
    engine::Ref<engine::Component> patron;
    // Whether the eating animation was started for the current meal.
    bool eatingAnimTriggered = false;
};
