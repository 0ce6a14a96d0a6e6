#pragma once
// Signals of the shop, the buy notification and the character selection.
#include <memory>
#include <string>

#include "contracts/economy/BuyItemResultCode.h"
#include "platform/ioc/Signal.h"
#include "contracts/popups/ShopTabs.h"

namespace Zintar {

class ItemConfigData;

// The forced tab and the insufficient-currency type.
struct ShopModalStarted final : ioc::Signal<ShopTabs, std::string> {};
struct ShopPopupAnimationInFinished final : ioc::Signal<> {};
struct ShopPopupAnimationOutFinished final : ioc::Signal<> {};
struct ShopOpenedSignal final : ioc::Signal<> {};
struct ShopClosedSignal final : ioc::Signal<> {};
struct PowerupUpgradedFirstTimeInShop final : ioc::Signal<> {};
// Result code, group id, currency type.
struct BuyNotificationPopupStarted final : ioc::Signal<BuyItemResultCode, std::string, std::string> {};
struct BuyNotificationPopupAnimationInFinished final : ioc::Signal<> {};
// Result code and insufficient-currency type.
struct BuyNotificationPopupAnimationOutFinished final : ioc::Signal<BuyItemResultCode, std::string> {};
struct CharacterSelectionModalStarted final : ioc::Signal<> {};
struct CharacterSelectionPopupAnimationInFinished final : ioc::Signal<> {};
struct CharacterSelectionPopupAnimationOutFinished final : ioc::Signal<> {};
struct CharacterSelectionOpenedSignal final : ioc::Signal<> {};
struct CharacterSelectionClosedSignal final : ioc::Signal<> {};
// The worn costume's hero was switched (GameDefinitions::selectedCheater holds it):
// the map shows that hero's pin and icon.
struct CharacterSelectionHeroSwitched final : ioc::Signal<> {};
// The item and its group id (or its item id from the carousel).
struct CharacterSelectionShowBig final : ioc::Signal<std::shared_ptr<ItemConfigData>, std::string> {};
// The item id of the cell at the carousel's centre.
struct CharacterSelectionNewElementInCenter final : ioc::Signal<std::string> {};
struct ModalYearBookStarted final : ioc::Signal<> {};
struct ModalYearBookOutFinished final : ioc::Signal<> {};
struct ModalSelectHeroPopupStarted final : ioc::Signal<> {};
struct ModalSelectHeroPopupAnimationOutFinished final : ioc::Signal<> {};

}  // namespace Zintar
