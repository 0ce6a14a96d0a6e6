/*
 * Keeps the balances by testing a change, announcing it, applying it to the row, raising the
 * update and saving. Increases are tested for the 32-bit range, decreases for cover, kind and
 * sign. Listeners run in the middle of a change and may alter the balances, so the test that
 * matters is repeated after the announcing signal. List forms work element by element without
 * rolling back, so earlier elements stay applied when a later one is refused. Callers that need
 * all or nothing ask CanIncrease or SufficientCurrencyTotals first.
 */
#include "economy/state/CurrencyStateModel.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "contracts/economy/GameElementListExtensions.h"
#include "platform/engine/TextFormat.h"

namespace Zintar {

void CurrencyStateModel::Inject(ioc::Injector& in) {
    StateModel::Inject(in);
    in.Into(currencyDecreasingSignal);
    in.Into(currencyIncreasingSignal);
    in.Into(updateCurrencySignal);
    in.Into(insufficientCurrencySignal);
}

// Hands out a pointer to the model's own row, not a copy, so changes through it are changes to the
// balances. Fetch it again after a dispatch that may have reloaded the row.
CurrencyStateData* CurrencyStateModel::Row(const char* operation) {
    if (data_) return &*data_;
    logger.LogError("CurrencyStateModel", std::string(operation) +
                                              " refused: the currency row could not be read, no balance is known");
    return nullptr;
}

const CurrencyStateData* CurrencyStateModel::Row(const char* operation) const {
    // Casting const away changes nothing here, because the other overload only reads the row and
    // logs.
    return const_cast<CurrencyStateModel*>(this)->Row(operation);
}

bool CurrencyStateModel::Present(const std::shared_ptr<GameElementData>& element, const char* operation) const {
    if (element) return true;
    logger.LogError("CurrencyStateModel", std::string(operation) + " refused: the element is absent");
    return false;
}

void CurrencyStateModel::RaiseUpdate(const CurrencyStateData& row) const {
    // Listeners get a copy: the model's own row never leaves it.
    if (updateCurrencySignal) updateCurrencySignal->Dispatch(std::make_shared<CurrencyStateData>(row));
}

// The signal carries a copy of the whole row, not the key that was missing or the amount asked
// for.
void CurrencyStateModel::RaiseInsufficient(const CurrencyStateData& row) const {
    if (insufficientCurrencySignal) insufficientCurrencySignal->Dispatch(std::make_shared<CurrencyStateData>(row));
}

int CurrencyStateModel::GetIndex(const std::string& key) const {
    // An unreadable row gives -1 without a log entry, the same answer as an unknown key; callers
    // that must tell them apart ask Row first.
    if (!data_) return -1;
    return GameElementListExtensions::GetIndex(data_->currencies, key);
}

int CurrencyStateModel::GetIndex(const std::shared_ptr<GameElementData>& element) const {
    if (!Present(element, "GetIndex")) return -1;
    return GetIndex(element->key);
}

std::shared_ptr<GameElementData> CurrencyStateModel::GetCurrency(Currency currency) const {
    const int index = GetIndex(ToString(currency));
    if (index < 0) return nullptr;
    // An index of 0 or more proves that the row is there, so it is not tested again. The clone
    // keeps callers from changing a balance without a signal or a save.
    return data_->currencies[static_cast<std::size_t>(index)]->Clone();
}

std::shared_ptr<GameElementData> CurrencyStateModel::GetCurrency(CurrenciesType currency) const {
    const int index = GetIndex(ToString(currency));
    if (index < 0) return nullptr;
    return data_->currencies[static_cast<std::size_t>(index)]->Clone();
}

std::int32_t CurrencyStateModel::GetCurrencyAmount(Currency currency) const {
    return GetCurrencyAmount(ToString(currency));
}

std::int32_t CurrencyStateModel::GetCurrencyAmount(CurrenciesType currency) const {
    return GetCurrencyAmount(ToString(currency));
}

std::int32_t CurrencyStateModel::GetCurrencyAmount(const std::string& key) const {
    const int index = GetIndex(key);
    // 0 stands for an absent entry and for an unreadable row as well as for a balance that is
    // really 0.
    if (index < 0) return 0;
    return data_->currencies[static_cast<std::size_t>(index)]->value;
}

bool CurrencyStateModel::FitsBalance(const CurrencyStateData& row, const GameElementData& amount) const {
    // The entry the addition lands on: the first of the same kind and key.
    std::int64_t balance = 0;
    // Kind and key are both compared here, unlike in GetIndex. With no match the balance stays 0,
    // as the increase would then append a new entry.
    for (const auto& entry : row.currencies) {
        if (entry && entry->type == amount.type && entry->key == amount.key) {
            balance = entry->value;
            break;
        }
    }
    // Summed in 64 bits so that the test itself cannot overflow: 2000000000 + 200000000 gives
    // 2200000000, above the limit of 2147483647, and is refused.
    const std::int64_t sum = balance + amount.value;
    if (sum >= std::numeric_limits<std::int32_t>::min() && sum <= std::numeric_limits<std::int32_t>::max()) return true;
    // A wrapped balance would turn a fortune into a debt.
    logger.LogError("CurrencyStateModel", engine::TextFormat::Format("IncreaseCurrency refused: {0} + {1} leaves the "
                                                                     "range of the balance {2}",
                                                                     balance, amount.value, amount.key));
    return false;
}

// Adds up the amounts per entry before testing, since each could fit alone while together they do
// not: with a balance of 2147483600, two amounts of 30 pass one by one, but their total of 60 is
// refused.
bool CurrencyStateModel::CanIncrease(const GameElementList& amounts) const {
    const CurrencyStateData* row = Row("IncreaseCurrency");
    if (!row) return false;
    // The sums per entry they land on (kind and key), tested as one amount each.
    std::vector<GameElementData> totals;
    for (const auto& amount : amounts) {
        if (!Present(amount, "IncreaseCurrency")) return false;
        auto it = std::find_if(totals.begin(), totals.end(), [&](const GameElementData& total) {
            return total.type == amount->type && total.key == amount->key;
        });
        if (it == totals.end()) {
            // The first amount of a kind and key is copied, so later additions go to the copy and
            // not to the caller's element.
            totals.push_back(*amount);
            continue;
        }
        const std::int64_t sum = std::int64_t{it->value} + amount->value;
        if (sum > std::numeric_limits<std::int32_t>::max() || sum < std::numeric_limits<std::int32_t>::min()) {
            logger.LogError("CurrencyStateModel", "IncreaseCurrency refused: the amounts of " + amount->key +
                                                      " together leave the range of a balance");
            return false;
        }
        // The narrowing loses nothing, because the sum was just held to the 32-bit range.
        it->value = static_cast<std::int32_t>(sum);
    }
    return std::all_of(totals.begin(), totals.end(),
                       [&](const GameElementData& total) { return FitsBalance(*row, total); });
}

bool CurrencyStateModel::IncreaseCurrency(const std::shared_ptr<GameElementData>& amount) {
    if (!Present(amount, "IncreaseCurrency")) return false;
    const CurrencyStateData* before = Row("IncreaseCurrency");
    // Tested before the signal goes out, so an amount that is already known not to fit is never
    // announced.
    if (!before || !FitsBalance(*before, *amount)) return false;
    if (currencyIncreasingSignal) currencyIncreasingSignal->Dispatch(amount);
    // Re-read the row: a listener may have reloaded it. A copy goes into the
    // list, so the caller's element never becomes a balance.
    CurrencyStateData* row = Row("IncreaseCurrency");
    // Tested a second time because a listener may have raised the balance since the first test.
    if (!row || !FitsBalance(*row, *amount)) return false;
    GameElementListExtensions::Increase(row->currencies, amount->Clone());
    // Listeners see the new balance before it is saved, and they are told even if the save then
    // fails.
    RaiseUpdate(*row);
    return Save();
}

bool CurrencyStateModel::IncreaseCurrency(Currency currency, std::int32_t value) {
    return IncreaseCurrency(GameElementData::CreateCurrency(currency, value));
}

bool CurrencyStateModel::IncreaseCurrency(CurrenciesType currency, std::int32_t value) {
    return IncreaseCurrency(GameElementData::CreateCurrency(currency, value));
}

bool CurrencyStateModel::IncreaseCurrency(const GameElementList& amounts) {
    bool allApplied = true;
    for (const auto& amount : amounts) {
        if (!amount) {
            // Called only for its error log; the result is already known to be false.
            Present(amount, "IncreaseCurrency");
            allApplied = false;
            continue;
        }
        // Tested here so that a refusal counts against the list's result, and skipped afterwards
        // so that it is logged once. With no row the single form below does the refusing.
        if (data_ && !FitsBalance(*data_, *amount)) {
            allApplied = false;
            continue;
        }
        IncreaseCurrency(amount);
    }
    // Runs for an empty list too, so the list form always ends in a save.
    const bool saved = Save();
    return allApplied && saved;
}

bool CurrencyStateModel::TakeAmount(CurrencyStateData& row, const std::shared_ptr<GameElementData>& amount) {
    // A negative amount gets past this test, as a balance of 100 is at least -5, so the sign is
    // tested separately further down.
    if (!SufficientCurrency(amount)) return false;
    const int index = GameElementListExtensions::GetIndex(row.currencies, amount->key);
    if (index < 0) return false;
    // Holding the shared pointer keeps the element alive while the listeners of the decreasing
    // signal run.
    const std::shared_ptr<GameElementData> entry = row.currencies[static_cast<std::size_t>(index)];
    // The subtraction refuses another kind and a negative amount; such a
    // decrease does not take place, so it is not announced.
    if (entry->type != amount->type || amount->value < 0) {
        *entry - *amount;  // logs why it refuses, changes nothing
        return false;
    }
    if (currencyDecreasingSignal) currencyDecreasingSignal->Dispatch(amount);
    // With 100 held and 60 asked, a listener that spends 50 leaves 50: the decrease is refused
    // although it was announced, and no update is raised for it.
    if (entry->value < amount->value) {
        *entry - *amount;  // a listener spent the balance meanwhile: refused, with its error
        return false;
    }
    *entry - *amount;
    // Raised after the subtraction so that the copy shows the new balance. Saving is left to the
    // caller.
    RaiseUpdate(row);
    return true;
}

bool CurrencyStateModel::DecreaseCurrency(const std::shared_ptr<GameElementData>& amount) {
    if (!Present(amount, "DecreaseCurrency")) return false;
    CurrencyStateData* row = Row("DecreaseCurrency");
    // Without a row there is nothing to write, so this refusal leaves before the save.
    if (!row) return false;
    const bool taken = TakeAmount(*row, amount);
    // Saved whether or not anything was taken.
    const bool saved = Save();
    return taken && saved;
}

bool CurrencyStateModel::DecreaseCurrency(Currency currency, std::int32_t value) {
    return DecreaseCurrency(GameElementData::CreateCurrency(currency, value));
}

bool CurrencyStateModel::DecreaseCurrency(CurrenciesType currency, std::int32_t value) {
    return DecreaseCurrency(GameElementData::CreateCurrency(currency, value));
}

bool CurrencyStateModel::DecreaseCurrency(const GameElementList& amounts) {
    bool allTaken = true;
    for (const auto& amount : amounts) {
        CurrencyStateData* row = nullptr;
        // The row is fetched anew for each element, because the signals and the save of the one
        // before may have replaced it.
        if (!Present(amount, "DecreaseCurrency") || !(row = Row("DecreaseCurrency"))) {
            allTaken = false;
            continue;
        }
        // A refused element does not stop the loop: with 100 held, costs of 60, 60 and 40 take the
        // first and the third and answer false.
        if (!TakeAmount(*row, amount)) allTaken = false;
        Save();
    }
    const bool saved = Save();
    return allTaken && saved;
}

bool CurrencyStateModel::SufficientCurrency(const std::shared_ptr<GameElementData>& amount) {
    if (!Present(amount, "SufficientCurrency")) return false;
    const CurrencyStateData* row = Row("SufficientCurrency");
    if (!row) return false;
    const int index = GameElementListExtensions::GetIndex(row->currencies, amount->key);
    // A missing entry is insufficient even for an amount of 0, and it is the one case that raises
    // the signal; a balance that is merely too small answers false silently.
    if (index < 0) {
        RaiseInsufficient(*row);
        return false;
    }
    return row->currencies[static_cast<std::size_t>(index)]->value >= amount->value;
}

bool CurrencyStateModel::SufficientCurrency(Currency currency, std::int32_t value) {
    return SufficientCurrency(GameElementData::CreateCurrency(currency, value));
}

bool CurrencyStateModel::SufficientCurrency(CurrenciesType currency, std::int32_t value) {
    return SufficientCurrency(GameElementData::CreateCurrency(currency, value));
}

bool CurrencyStateModel::SufficientCurrency(const GameElementList& amounts) {
    for (const auto& amount : amounts) {
        if (!SufficientCurrency(amount)) return false;
    }
    return true;
}

bool CurrencyStateModel::SufficientCurrencyTotals(const GameElementList& amounts) {
    // Per key, in the order of first appearance; 64-bit sums cannot overflow
    // for any list that fits in memory.
    std::vector<std::pair<std::string, std::int64_t>> totals;
    for (const auto& amount : amounts) {
        if (!Present(amount, "SufficientCurrencyTotals")) return false;
        // Grouped by key alone, matching the lookup below, so amounts of different kinds under one
        // key are added together.
        auto it = std::find_if(totals.begin(), totals.end(),
                               [&amount](const auto& total) { return total.first == amount->key; });
        if (it == totals.end()) totals.emplace_back(amount->key, amount->value);
        else
            it->second += amount->value;
    }
    // Answered before the row is looked at, so an empty price is covered even when the row could
    // not be read.
    if (totals.empty()) return true;
    const CurrencyStateData* row = Row("SufficientCurrencyTotals");
    if (!row) return false;
    for (const auto& [key, total] : totals) {
        const int index = GameElementListExtensions::GetIndex(row->currencies, key);
        if (index < 0) {
            RaiseInsufficient(*row);
            return false;
        }
        // Costs of 60 and 60 under one key make a total of 120, which a balance of 100 does not
        // cover.
        if (row->currencies[static_cast<std::size_t>(index)]->value < total) return false;
    }
    return true;
}

bool CurrencyStateModel::VerifyRestriction(const std::shared_ptr<GameElementData>& restriction) const {
    if (!Present(restriction, "VerifyRestriction")) return false;
    // Needed because the amount of an unreadable row reads as 0, which would let a threshold of 0
    // hold with no balance known.
    if (!Row("VerifyRestriction")) return false;
    return GetCurrencyAmount(restriction->key) >= restriction->value;
}

}  // namespace Zintar
