#pragma once
// Signals of the currency state.
#include <memory>

#include "contracts/economy/GameElementData.h"
#include "platform/ioc/Signal.h"

namespace Zintar {

class CurrencyStateData;

// After every increase and every decrease that takes place: the model's own row.
struct UpdateCurrencySignal final : ioc::Signal<std::shared_ptr<CurrencyStateData>> {};
// A sufficiency test found no entry for the key: the model's own row.
struct InsufficientCurrencySignal final : ioc::Signal<std::shared_ptr<CurrencyStateData>> {};
// Before every increase: the amount.
struct CurrencyIncreasingSignal final : ioc::Signal<std::shared_ptr<GameElementData>> {};
// Before every decrease that takes place: the amount.
struct CurrencyDecreasingSignal final : ioc::Signal<std::shared_ptr<GameElementData>> {};
// A balance changed; balance displays refresh.
struct CurrencyStateChanged final : ioc::Signal<> {};

}  // namespace Zintar
