#pragma once
// Runs on every CurrencyIncreasingSignal, before the balance grows (see
// CurrencyChangeCommand for what it holds).
#include "economy/state/CurrencyChangeCommand.h"

namespace Zintar {

class CurrencyIncreasingCommand final : public CurrencyChangeCommand {};

}  // namespace Zintar
