#pragma once
// One day tile of the daily reward popup: the looks of a day (plain, today,
// next, collected) and the kind of its reward (coins, hards, item, cash,
// collectible) with the amount, shown by switching the tile's named children.
//
// The children are found by name among the object's direct children when the
// tile is created; a child the template lacks is simply left alone, so a
// partial tile never fails.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"

namespace Zintar {

class DailyRewardTicket final : public engine::CopyableComponent<DailyRewardTicket> {
public:
    DailyRewardTicket() = default;
    DailyRewardTicket(const DailyRewardTicket& other);

    engine::Ref<engine::SceneObject> BG_White_Top;
    engine::Ref<engine::SceneObject> TODAY;
    engine::Ref<engine::SceneObject> BG_Orange;
    engine::Ref<engine::SceneObject> BG_Pink;
    engine::Ref<engine::SceneObject> BG_Green;
    engine::Ref<engine::SceneObject> DAY;
    engine::Ref<engine::SceneObject> Mska;
    engine::Ref<engine::SceneObject> COINS;
    engine::Ref<engine::SceneObject> HARDS;
    engine::Ref<engine::SceneObject> ITEM;
    engine::Ref<engine::Text> PRICE;
    engine::Ref<engine::SceneObject> Gray_Overlay;
    engine::Ref<engine::SceneObject> Checkmark;
    engine::Ref<engine::SceneObject> CASH;
    engine::Ref<engine::SceneObject> STATE;

    // Looks of the tile.
    void Reset();
    void SetToDayReward();
    void SetNextDayReward();
    void SetCollectedReward();

    // Kind of reward, with its amount written into "PRICE".
    void SetHardsReward(std::int32_t amount);
    void SetCoinsReward(std::int32_t amount);
    void SetItemReward(std::int32_t amount);
    void SetCashReward(std::int32_t amount);
    void SetCollectibleReward(std::int32_t amount);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnCreate() override;

private:
    void ShowAmount(std::int32_t amount);
    // Shows the given one of the four icons COINS, HARDS, ITEM and CASH and hides the other three.
    void ShowIcon(const engine::Ref<engine::SceneObject>& icon);
};

}  // namespace Zintar
