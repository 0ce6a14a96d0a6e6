#pragma once
// The player's currency balances, kept in memory for now: one currency
// element per currency, created at the first earning.
//
// Only earning and reading are here. Spending, the currency signals and
// saving the balances in the player's state row come with the economy.
#include <memory>

#include "economy/core/Currency.h"
#include "economy/core/GameElementData.h"

namespace Zintar {

class CurrencyStateModel {
public:
    // A copy of the balance (a Currency element keyed by the member's name);
    // value 0 when nothing of it has been earned yet. Changing the copy
    // changes nothing here.
    std::shared_ptr<GameElementData> GetCurrency(Currency currency) const;

    // Adds the amount to the balance of its key. The amount is copied, so the
    // caller may keep and change its own element. Refused, with an error in
    // the engine log and no change, for an absent element, an element that is
    // not a currency, one without a key, or a negative value.
    bool IncreaseCurrency(const std::shared_ptr<GameElementData>& amount);

    // The balances, in the order the currencies were first earned.
    const GameElementList& Balances() const { return balances_; }

private:
    GameElementList balances_;
};

}  // namespace Zintar
