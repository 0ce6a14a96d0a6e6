#pragma once
// Signals of the level's HUD and popups, and of the lives and pre-level popups.
// Each popup has a started signal, dispatched by its opener right after adding
// it, and animation-finished signals from its animation relay.
#include <memory>

#include "contracts/gameplay/LevelEndCause.h"
#include "contracts/gameplay/ReasonForRevive.h"
#include "platform/ioc/Signal.h"

namespace Zintar {

class LevelStation;

struct ObjectiveSlideInFinished final : ioc::Signal<> {};
struct ModalPrelevelBoosterStarted final : ioc::Signal<> {};
struct PrelevelBoosterAnimationInFinished final : ioc::Signal<> {};
struct PrelevelBoosterAnimationOutFinished final : ioc::Signal<> {};
// A summon token was obtained in the booster popup.
struct BoosterNotificationAnimStarted final : ioc::Signal<bool> {};
struct BoosterNotificationAnimOutFinished final : ioc::Signal<> {};
// A request to open the pause popup.
struct PausePanelModalOpen final : ioc::Signal<> {};
struct PausePanelModalStarted final : ioc::Signal<> {};
struct PausePanelAnimationInFinished final : ioc::Signal<> {};
struct PausePanelAnimationOutFinished final : ioc::Signal<> {};
// Where it was opened from (the pause popup passes 0).
struct BigCountdownModalStarted final : ioc::Signal<int> {};
// The three arguments of ReviveStart.
struct ReviveModalStarted final : ioc::Signal<ReasonForRevive, float, bool> {};
struct ReviveAnimationInFinished final : ioc::Signal<> {};
struct ReviveAnimationOutFinished final : ioc::Signal<> {};
struct EndScreenModalStarted final : ioc::Signal<LevelEndCause> {};
struct EndScreenAnimationInFinished final : ioc::Signal<> {};
struct EndScreenAnimationOutFinished final : ioc::Signal<> {};
struct OutOfLivesPopupModalStarted final : ioc::Signal<> {};
struct OutOfLivesPopupAnimationOutFinished final : ioc::Signal<> {};
struct GetMoreLivesPopupModalStarted final : ioc::Signal<> {};
struct GetMoreLivesPopupAnimationOutFinished final : ioc::Signal<> {};
struct AskForLivesPopupModalStarted final : ioc::Signal<> {};
struct AskForLivesPopupAnimationOutFinished final : ioc::Signal<> {};
struct EnergyRestoredPopupModalStarted final : ioc::Signal<> {};
struct EnergyRestoredPopupAnimationOutFinished final : ioc::Signal<> {};
// Index of the level in the map's level list.
struct PreLevelPopupModalStarted final : ioc::Signal<int> {};
struct PreLevelPopupAnimationInFinished final : ioc::Signal<> {};
struct PreLevelPopupAnimationOutFinished final : ioc::Signal<> {};
// Open the pre-level popup of this station.
struct OpenPreLevelPopup final : ioc::Signal<std::shared_ptr<LevelStation>> {};

}  // namespace Zintar
