#include "levelflow/match/MatchStateModel.h"

#include <string>

#include "economy/state/CurrencyStateModel.h"
#include "contracts/economy/GameElementListExtensions.h"
#include "platform/engine/Debug.h"

namespace Zintar {

void MatchStateModel::Inject(ioc::Injector& in) {
    in.Into(matchEndSignal);
    in.Into(currencyStateModel);
}

void MatchStateModel::StartMatch() {
    matchStatus_ = Zintar::MatchStatus::Playing;
    currenciesEarned_.clear();
}

bool MatchStateModel::IncreaseCurrencyEarned(Currency currency, std::int32_t amount) {
    if (amount < 0) {
        engine::Debug::LogError("MatchStateModel: cannot earn a negative amount (" + std::to_string(amount) +
                                ") of " + ToString(currency));
        return false;
    }
    if (!currencyStateModel) {
        engine::Debug::LogError("MatchStateModel: no currency state to add the earned " + ToString(currency) +
                                " to");
        return false;
    }
    // Two elements: the balance and the match list each keep their own.
    if (!currencyStateModel->IncreaseCurrency(GameElementData::CreateCurrency(currency, amount))) return false;
    GameElementListExtensions::Increase(currenciesEarned_, GameElementData::CreateCurrency(currency, amount));
    return true;
}

void MatchStateModel::EndMatch(Zintar::MatchStatus matchStatus) {
    if (matchStatus_ != Zintar::MatchStatus::Playing && matchStatus_ != Zintar::MatchStatus::Pause) {
        engine::Debug::LogError(
            "Tried to end a match when status isnt Playing or Paused, make sure a match has been started.");
        return;
    }
    matchStatus_ = matchStatus;
    if (matchEndSignal) matchEndSignal->Dispatch();
}

}  // namespace Zintar
