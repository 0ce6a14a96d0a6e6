/*
 * Holds three process-wide values and hands out references, so callers read and assign the same
 * variables through the accessors.
 */
#include "contracts/popups/ShopFlags.h"

namespace Zintar {

namespace {
bool reload = false;
bool refresh = false;
// Built on first call, so other files' static initialisers already find "MAP".
std::string& From() {
    static std::string from = "MAP";
    return from;
}
}  // namespace

bool& ModalPopupShopFlags::reloadShop() { return reload; }
bool& ModalPopupShopFlags::refreshAfterPurchasesRestored() { return refresh; }
std::string& ModalPopupShopFlags::ShopOpenedFrom() { return From(); }

void ModalPopupShopFlags::ResetForTests() {
    reload = false;
    refresh = false;
    From() = "MAP";
}

}  // namespace Zintar
