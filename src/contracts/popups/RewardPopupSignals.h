#pragma once
// Signals of the mystery-box, unlock, gate, reward-notice and daily-reward popups.
#include <memory>
#include <string>

#include "platform/ioc/Signal.h"

namespace Zintar {

class LevelStation;

struct ModalMysteryBoxOpen final : ioc::Signal<> {};
struct ModalMysteryBoxRewardStarted final : ioc::Signal<> {};
struct ModalMysteryBoxRewardInFinished final : ioc::Signal<> {};
struct ModalMysteryBoxRewardOutFinished final : ioc::Signal<> {};
// The reward schedule id.
struct ModalMysteryBoxPrizeListStarted final : ioc::Signal<std::string> {};
struct ModalMysteryBoxPrizeListInFinished final : ioc::Signal<> {};
struct ModalMysteryBoxPrizeListOutFinished final : ioc::Signal<> {};
struct MysteryBoxIsOpenFinished final : ioc::Signal<> {};
struct MysteryBoxTutorialBought final : ioc::Signal<> {};
struct UnlocGiftBoxAnimOpenFinished final : ioc::Signal<> {};
// Open the pre-level popup afterwards, gift group id, station, unlock item id.
struct UnlockPopupModalStarted final : ioc::Signal<bool, std::string, std::shared_ptr<LevelStation>, std::string> {};
struct UnlockPopupAnimationOutFinished final : ioc::Signal<> {};
// The group id of the gift.
struct NewStuffUnlocked final : ioc::Signal<std::string> {};
// The gate station, the actual level, the level before the gate.
struct GatePanelModalStarted final : ioc::Signal<std::shared_ptr<LevelStation>, int, int> {};
struct GatePanelAnimationInFinished final : ioc::Signal<> {};
struct GatePanelAnimationOutFinished final : ioc::Signal<> {};
struct RewardNotificationPopupModalStarted final : ioc::Signal<> {};
struct RewardNotificationPopupAnimationOutFinished final : ioc::Signal<> {};
struct DailyRewardModalStarted final : ioc::Signal<> {};
struct DailyRewardAnimationOutFinished final : ioc::Signal<> {};

}  // namespace Zintar
