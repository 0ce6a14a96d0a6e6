#pragma once
// Something lying on a seat for the hero to collect: the base of the pooled
// mystery boxes and of the power-ups. A lying pickup and its seat point at
// each other (`seat`, Seat::pickup); Kill removes a pickup at once where the
// kind supports it.
#include <string>

#include "contracts/gameplay/LevelActors.h"
#include "gameplay/room/Seat.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Zintar {

class Pickup : public engine::CopyableComponent<Pickup>, public ISeatPickup {
public:
    engine::Ref<Seat> seat;
    // Used by the power-ups.
    bool isBlinking = false;
    // Seconds a pooled pickup stays on its seat.
    float stayDuration = 2.0f;
    // "mystery", "mysteryPremium" or "currency" for pooled pickups.
    std::string pickupType;

    // The base only logs "PICK KILL" as an error: the power-ups are removed by their manager.
    void Kill() override;
    // How the hero tells what it collects.
    std::string pickupTypeName() const override { return pickupType; }
};

}  // namespace Zintar
