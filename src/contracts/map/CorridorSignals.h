#pragma once
// Signals of the corridor of doors.
#include <memory>

#include "contracts/map/UnlockingType.h"
#include "platform/ioc/Signal.h"

namespace Zintar {

class ItemConfigData;

struct LeftCorridorArrowButtonClick final : ioc::Signal<> {};
struct RightCorridorArrowButtonClick final : ioc::Signal<> {};
// Visible, interactable.
struct LeftCorridorArrowButtonChanged final : ioc::Signal<bool, bool> {};
// Visible, interactable.
struct RightCorridorArrowButtonChanged final : ioc::Signal<bool, bool> {};
struct CheckNextDoorTutorialInCorridorStart final : ioc::Signal<> {};
struct CheckNextDoorTutorialInCorridorFinished final : ioc::Signal<> {};
struct TutorialClickOnFirstDoorInCorridorStart final : ioc::Signal<> {};
// The clicked door and the last open door.
struct UnlockDoorModalPopupStarted final : ioc::Signal<std::shared_ptr<ItemConfigData>, std::shared_ptr<ItemConfigData>> {};
struct UnlockDoorModalPopupAnimOutFinished final : ioc::Signal<> {};
// The opened door and how it was opened.
struct CorridorDoorUnlocked final : ioc::Signal<std::shared_ptr<ItemConfigData>, UnlockingType> {};

}  // namespace Zintar
