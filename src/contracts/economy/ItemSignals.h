#pragma once
// Signals of items, collectibles and restrictions.
#include <memory>
#include <string>

#include "contracts/economy/GameElementData.h"
#include "platform/ioc/Signal.h"

namespace Zintar {

class Costume;

// The one path by which purchases, rewards and boxes grant currencies, items and progress.
struct CollectGameElementsSignal final : ioc::Signal<GameElementList> {};
// The restrictions that failed, in the order of the input.
struct RestrictionsNotMetSignal final : ioc::Signal<GameElementList> {};
struct UpdateItemsSignal final : ioc::Signal<> {};
struct PickedCurrency final : ioc::Signal<> {};
struct PickedMisteryBox final : ioc::Signal<> {};
// The owned quantity of a single-use item changed (group id, item id).
struct SingleUseItemQuantuityChanged final : ioc::Signal<std::string, std::string> {};
struct CostumeWorn final : ioc::Signal<std::shared_ptr<Costume>> {};
struct CostumeRemoved final : ioc::Signal<std::shared_ptr<Costume>> {};

}  // namespace Zintar
