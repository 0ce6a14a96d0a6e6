#pragma once
// The shop's tabs (the shop's ShopTabs).

namespace Zintar {

enum class ShopTabs : int {
    NONE = 0,
    UPGRADES = 1,
    FREE_STUFF = 2,
    STORE = 3,
};

}  // namespace Zintar
