#pragma once
// What the power-ups read of the level controller and of the player's
// economy without including them (both are built above or beside this
// folder).
//
// Rules:
// - `PowerupHost` is the level controller as the power-up manager sees it.
//   The live controller makes itself current at its creation and clears
//   itself when destroyed; with no current host the manager offers nothing,
//   places nothing and counts nothing (the summoned friend still dances).
// - `IPowerupEconomy` answers the start-up questions of the shop groups and
//   outfits; `PowerupEconomy` is its form over the economy's services.
#include <memory>
#include <string>
#include <vector>

#include "contracts/gameplay/PowerupConfigData.h"

namespace Zintar {

class LevelConfigData;
class Seat;
class MapStateModel;
class ItemServices;
class ItemGroupConfigModel;
class OutfitService;

class PowerupHost {
public:
    virtual ~PowerupHost() = default;

    static PowerupHost* current();
    static void SetCurrent(PowerupHost* host);
    // Clears it only when it is still `host`.
    static void ClearCurrent(PowerupHost* host);

    // The level's row; none before the level is loaded.
    virtual const LevelConfigData* levelConfig() const = 0;
    // The room's seats in order (the start seat is not among them).
    virtual std::vector<Seat*> allSeats() const = 0;
    // The seat the hero sits on or walks to; none.
    virtual const Seat* heroSeat() const = 0;
    // The player wears an outfit in this level (Game.activeOutfit set).
    virtual bool wearsOutfit() const = 0;
    // The controller's analytics counters, by kind name ("INVISIBILITY").
    virtual void PowerLevelForAnalytic(const std::string& kindName, const std::string& itemGroupId) = 0;
    virtual void CountNumberOfPowerUpsSpawn(const std::string& kindName) = 0;
    virtual void CountNumberOfPowerUpsUsed(const std::string& kindName) = 0;
    // Game.numberUsedBoosters += 1.
    virtual void AddUsedBooster() = 0;
};

class IPowerupEconomy {
public:
    using Type = PowerupConfigData::Type;
    virtual ~IPowerupEconomy() = default;
    // MapStateModel.ItemIsUnlocked(group id).
    virtual bool GroupUnlocked(const std::string& groupId) const = 0;
    // Seconds the in-use upgrade of the group adds ("bonusDuration"); 0 below upgrade level 1.
    virtual float UpgradeBonus(const std::string& groupId) const = 0;
    // OutfitService.GetModedPowerDuration(kind): whole seconds.
    virtual int OutfitBonus(Type kind) const = 0;
};

class PowerupEconomy final : public IPowerupEconomy {
public:
    PowerupEconomy(std::shared_ptr<MapStateModel> mapState, std::shared_ptr<ItemServices> items,
                   std::shared_ptr<ItemGroupConfigModel> groups, std::shared_ptr<OutfitService> outfits);

    // A missing service answers as a player without it: locked, no bonus.
    bool GroupUnlocked(const std::string& groupId) const override;
    // The last "bonusDuration" property of the in-use item counts; none, or an unreadable value: 0.
    float UpgradeBonus(const std::string& groupId) const override;
    int OutfitBonus(Type kind) const override;

private:
    std::shared_ptr<MapStateModel> mapState_;
    std::shared_ptr<ItemServices> items_;
    std::shared_ptr<ItemGroupConfigModel> groups_;
    std::shared_ptr<OutfitService> outfits_;
};

}  // namespace Zintar
