#pragma once
// Finds the outfit the player has in use when a level starts, dresses the
// hero in it and sums its effects for the level controller and the power-up
// manager. One instance for the process, bound in the game context.
#include <memory>

#include "economy/catalogue/ItemConfigModel.h"
#include "economy/outfits/OutfitConfigModel.h"
#include "economy/state/InventoryStateModel.h"
#include "contracts/gameplay/HeroLook.h"
#include "contracts/gameplay/PowerupConfigData.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

class OutfitService {
public:
    std::shared_ptr<OutfitConfigModel> outfitConfigModel;
    std::shared_ptr<InventoryStateModel> inventoryStateModel;
    std::shared_ptr<ItemConfigModel> itemConfigModel;

    // The outfit row found by the last GetActiveOutfit (a copy), or null.
    std::shared_ptr<OutfitConfigData> activeOutfit;

    void Inject(ioc::Injector& in);

    // The outfit of the last item in use whose catalogue row has the property
    // "isOutfit"; null when there is none, or when no outfit row names that
    // item (reported).
    std::shared_ptr<OutfitConfigData> GetActiveOutfit();
    // Puts the active outfit's visual on the hero; nothing without one. An
    // outfit without its asset or template, or a hero without the children
    // "visual/Outfit", leaves the hero in its own visual (reported).
    void WearOutfit(HeroLook* hero);

    // Sums of the whole parts of the active outfit's effect values; 0
    // without an active outfit.
    int GetModedPowerDuration(PowerupConfigData::Type powerType) const;
    int GetModedGameTime() const;
    int GetModedHugerTime() const;
    int GetModedRevive() const { return 0; }
    int GetModedDoubleGold() const { return 0; }

private:
    template <class Matches>
    int Sum(Matches matches) const;
};

}  // namespace Zintar
