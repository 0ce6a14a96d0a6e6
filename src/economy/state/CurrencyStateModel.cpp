#include "economy/state/CurrencyStateModel.h"

#include "foundation/util/GameElementListExtensions.h"
#include "platform/engine/Debug.h"

namespace Zintar {

std::shared_ptr<GameElementData> CurrencyStateModel::GetCurrency(Currency currency) const {
    const std::string key = ToString(currency);
    const int index = GameElementListExtensions::GetIndex(balances_, key);
    if (index < 0) return GameElementData::CreateCurrency(currency, 0);
    return balances_[static_cast<std::size_t>(index)]->Clone();
}

bool CurrencyStateModel::IncreaseCurrency(const std::shared_ptr<GameElementData>& amount) {
    if (!amount) {
        engine::Debug::LogError("CurrencyStateModel: cannot increase a currency by an absent element");
        return false;
    }
    if (amount->type != GameElementType::Currency || amount->key.empty()) {
        engine::Debug::LogError("CurrencyStateModel: cannot increase a balance by " + amount->ToString() +
                                ", it is not a currency");
        return false;
    }
    if (amount->value < 0) {
        engine::Debug::LogError("CurrencyStateModel: cannot increase a balance by a negative amount, " +
                                amount->ToString());
        return false;
    }
    // A copy: the list keeps the element it appends, and the caller's stays its own.
    GameElementListExtensions::Increase(balances_, amount->Clone());
    return true;
}

}  // namespace Zintar
