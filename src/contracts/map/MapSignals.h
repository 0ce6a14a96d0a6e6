#pragma once
// Signals of the map screen, its tutorial and its messages.
#include <memory>

#include "platform/ioc/Signal.h"

namespace Zintar {

class LevelStation;

// The gate bought with currency.
struct GateUnlockWithCurrencySignal final : ioc::Signal<std::shared_ptr<LevelStation>> {};
struct RestorePurchaseClicked final : ioc::Signal<> {};
struct TutorialMapAnimInFinised final : ioc::Signal<> {};
struct TutorialMapAnimOutFinised final : ioc::Signal<> {};
struct FinishTutorialMapStep final : ioc::Signal<> {};
struct RefreshMessagesUI final : ioc::Signal<> {};

}  // namespace Zintar
