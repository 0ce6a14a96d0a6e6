#pragma once
// Signals of mystery boxes.
#include <memory>

#include "contracts/economy/MysteryBoxData.h"
#include "platform/ioc/Signal.h"

namespace Zintar {

class ItemConfigData;

// Open this box item.
struct OpenMysteryBoxSignal final : ioc::Signal<std::shared_ptr<ItemConfigData>> {};
// A box was granted.
struct MysteryBoxOpenedSignal final : ioc::Signal<std::shared_ptr<MysteryBoxData>> {};
// Grant the same rewards again (after a watched video).
struct DoubleUpMysteryBoxSignal final : ioc::Signal<std::shared_ptr<MysteryBoxData>> {};

}  // namespace Zintar
