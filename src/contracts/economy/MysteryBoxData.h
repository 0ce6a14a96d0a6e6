#pragma once
// An opened mystery box: what it gave and which reward item was drawn.
#include <string>
#include <utility>

#include "contracts/economy/GameElementData.h"

namespace Zintar {

class MysteryBoxData {
public:
    GameElementList rewards;
    std::string rewardItemId;

    MysteryBoxData() = default;
    MysteryBoxData(GameElementList rewards, std::string rewardItemId)
        : rewards(std::move(rewards)), rewardItemId(std::move(rewardItemId)) {}
};

}  // namespace Zintar
