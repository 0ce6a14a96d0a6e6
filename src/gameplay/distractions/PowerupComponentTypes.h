#pragma once
// The power-up side's components as template descriptions name them:
//   "Powerup": "powerType" (its kind's number), "weight", "duration", and the child paths of its
//              parts "bodyR", "shadowR", "glitter" (each child's renderer)
//   "PickupPoolObject": "pickupType" ("mystery", "mysteryPremium", "currency"), "stayDuration"
//   "Pibbo": "runSpeed"; "DistractingFriend": "runSpeed"; "DuskoTutorialZPositioner": no settings.
// and the friend's state behaviour "DuskoStateMachine": "theDanceTrigger", "numberOfVariations".
// A kind number outside the known kinds refuses the template.
namespace Zintar {

class PowerupComponentTypes {
public:
    static void Register();
};

}  // namespace Zintar
