#pragma once
// The shop popup's process-wide flags (ModalPopupShop's statics), written by
// the corridor, its HUD, the save-game checker and the shop, and consumed by
// the next shop start: rebuild the rows, refresh after a purchases restore,
// and where the shop was opened from (analytics; "MAP" again when it closes).
// ResetForTests puts all three back to their initial values.
#include <string>

namespace Zintar {

struct ModalPopupShopFlags {
    static bool& reloadShop();
    static bool& refreshAfterPurchasesRestored();
    // "MAP" when the process starts.
    static std::string& ShopOpenedFrom();
    static void ResetForTests();
};

}  // namespace Zintar
