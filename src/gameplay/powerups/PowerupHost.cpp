/*
 * Holds the pointer to the current level controller and answers the power-ups' questions about
 * unlocks and bonus time from the economy's services. The host pointer is not owned, so a
 * controller must clear itself before it goes.
 */
#include "gameplay/powerups/PowerupHost.h"

#include <stdexcept>

#include "data/util/GenericPropertyData.h"
#include "economy/catalogue/ItemConfigData.h"
#include "economy/groups/ItemGroupConfigModel.h"
#include "economy/items/ItemServices.h"
#include "economy/levels/MapStateModel.h"
#include "economy/outfits/OutfitService.h"

namespace Zintar {

namespace {
PowerupHost*& Current() {
    static PowerupHost* host = nullptr;
    return host;
}
}  // namespace

PowerupHost* PowerupHost::current() { return Current(); }
void PowerupHost::SetCurrent(PowerupHost* host) { Current() = host; }
void PowerupHost::ClearCurrent(PowerupHost* host) {
    // A controller destroyed after its successor has registered must not remove the successor.
    if (Current() == host) Current() = nullptr;
}

PowerupEconomy::PowerupEconomy(std::shared_ptr<MapStateModel> mapState, std::shared_ptr<ItemServices> items,
                               std::shared_ptr<ItemGroupConfigModel> groups, std::shared_ptr<OutfitService> outfits)
    : mapState_(std::move(mapState)), items_(std::move(items)), groups_(std::move(groups)), outfits_(std::move(outfits)) {}

bool PowerupEconomy::GroupUnlocked(const std::string& groupId) const {
    return mapState_ && mapState_->ItemIsUnlocked(groupId);
}

// Every missing link, from service to group to item in use, ends in a bonus of 0.
float PowerupEconomy::UpgradeBonus(const std::string& groupId) const {
    if (!items_ || !groups_) return 0;
    auto group = groups_->GetGroup(groupId);
    if (!group || items_->GetLevelOfItem(*group) < 1) return 0;
    auto inUse = items_->GetInUsePower(*group);
    if (!inUse) return 0;
    float bonus = 0;
    for (const auto& property : inUse->properties) {
        if (property.id != "bonusDuration") continue;
        try {
            // The loop goes on after a match, so a later entry overwrites an earlier one, even
            // with 0. stof reads a leading number ("2.5s" gives 2.5) and throws if there is none
            // or it is out of range.
            bonus = property.value ? std::stof(*property.value) : 0.0f;
        } catch (const std::exception&) {
            bonus = 0;
        }
    }
    return bonus;
}

int PowerupEconomy::OutfitBonus(Type kind) const { return outfits_ ? outfits_->GetModedPowerDuration(kind) : 0; }

}  // namespace Zintar
