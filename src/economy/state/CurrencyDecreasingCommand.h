#pragma once
// Runs on every CurrencyDecreasingSignal, before a balance is charged (see
// CurrencyChangeCommand for what it holds).
#include "economy/state/CurrencyChangeCommand.h"

namespace Zintar {

class CurrencyDecreasingCommand final : public CurrencyChangeCommand {};

}  // namespace Zintar
