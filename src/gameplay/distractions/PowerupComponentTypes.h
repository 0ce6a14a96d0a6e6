#pragma once
// The power-up side's components as template descriptions name them:
//   "Powerup": "powerType" (its kind's number), "weight", "duration"
//   "PickupPoolObject": "pickupType" ("mystery", "mysteryPremium", "currency"), "stayDuration"
//   "Pibbo": "runSpeed"; "DistractingFriend": "runSpeed"; "DuskoTutorialZPositioner": no settings.
// A kind number outside the known kinds refuses the template.
namespace Zintar {

class PowerupComponentTypes {
public:
    static void Register();
};

}  // namespace Zintar
