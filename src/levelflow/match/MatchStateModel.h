#pragma once
// The current match: its status and the currencies earned in it. Earned
// currency goes to the player's balance at once; ending the match stores how
// it ended and announces it on MatchEndSignal.
//
// This is the match as the level controls use it. The level record, the seed
// and the score, the level summary for analytics, the progress and level
// updates, the sync request and saving the match row come with the level
// flow.
#include <cstdint>
#include <memory>

#include "contracts/economy/Currency.h"
#include "contracts/economy/GameElementData.h"
#include "contracts/levelflow/MatchStatus.h"
#include "contracts/levelflow/MatchSignals.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

class CurrencyStateModel;

class MatchStateModel {
public:
    std::shared_ptr<MatchEndSignal> matchEndSignal;
    std::shared_ptr<CurrencyStateModel> currencyStateModel;

    void Inject(ioc::Injector& in);

    // Lost until a match starts, as a fresh match record reads.
    Zintar::MatchStatus MatchStatus() const { return matchStatus_; }
    // A new match: Playing, nothing earned yet.
    void StartMatch();
    // The level moves a started match between Playing and Pause.
    void SetMatchStatus(Zintar::MatchStatus matchStatus) { matchStatus_ = matchStatus; }

    // Adds `amount` of the currency to the player's balance and to this
    // match's earned currencies (summed by currency); true. False, with an
    // error in the engine log and no change anywhere, for a negative amount
    // or when there is no currency state to add it to.
    bool IncreaseCurrencyEarned(Currency currency, std::int32_t amount);
    // The currencies earned in this match, one element per currency.
    const GameElementList& CurrenciesEarned() const { return currenciesEarned_; }

    // Ends a Playing or paused match with the given status and dispatches
    // MatchEndSignal. Any other status logs an error and changes nothing.
    void EndMatch(Zintar::MatchStatus matchStatus);

private:
    Zintar::MatchStatus matchStatus_ = Zintar::MatchStatus::Lost;
    GameElementList currenciesEarned_;
};

}  // namespace Zintar
