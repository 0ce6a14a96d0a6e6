#pragma once
// The player's balances (coins "SOFT", hard currency "HARD", lives "energy")
// in the player-state row "currencyState". Every earning and spending goes
// through here; each change saves the whole row, which marks it for the next
// sync, and raises the currency signals.
//
// Entries are found by key alone (the kind is not compared), first match
// wins. An entry exists only once the row holds it or the first increase of
// its key created it.
//
// Results:
//  - Increases return the save result. They accept any value, negative ones
//    included (a negative increase lowers the balance), except one that would
//    take the balance out of 32 bits: refused with an error, nothing raised
//    or saved (the list form then answers false).
//  - Decreases return false when the decrease was refused (too little, no
//    entry, a negative amount or an amount of another kind); the row is still
//    saved. A decrease that took place returns the save result. Only a
//    decrease that takes place raises the decreasing and update signals.
//  - An absent element, or a model whose row could not be read, is refused
//    with an error in the engine log: false, 0, -1 or none.
#include <cstdint>
#include <memory>
#include <string>

#include "data/models/StateModel.h"
#include "contracts/economy/Currency.h"
#include "contracts/economy/GameElementData.h"
#include "contracts/economy/CurrencySignals.h"
#include "economy/state/CurrencyStateData.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

class CurrencyStateModel final : public StateModel<CurrencyStateData> {
public:
    // Injected. A signal left empty (a model wired by hand) is not raised.
    std::shared_ptr<CurrencyDecreasingSignal> currencyDecreasingSignal;
    std::shared_ptr<CurrencyIncreasingSignal> currencyIncreasingSignal;
    std::shared_ptr<UpdateCurrencySignal> updateCurrencySignal;
    std::shared_ptr<InsufficientCurrencySignal> insufficientCurrencySignal;

    using StateModel::StateModel;

    void Inject(ioc::Injector& in);

    // Index of the first entry with the key; -1 when none.
    int GetIndex(const std::string& key) const;
    int GetIndex(const std::shared_ptr<GameElementData>& element) const;

    // A copy of the entry keyed by the member's name; none when absent.
    std::shared_ptr<GameElementData> GetCurrency(Currency currency) const;
    std::shared_ptr<GameElementData> GetCurrency(CurrenciesType currency) const;
    // The entry's value; 0 when absent ("soft" is not "SOFT").
    std::int32_t GetCurrencyAmount(Currency currency) const;
    std::int32_t GetCurrencyAmount(CurrenciesType currency) const;
    std::int32_t GetCurrencyAmount(const std::string& key) const;

    // Raises CurrencyIncreasingSignal with the amount, adds it (the entry of
    // the same kind and key gains its value, else a copy of it is appended),
    // raises UpdateCurrencySignal and saves.
    bool IncreaseCurrency(const std::shared_ptr<GameElementData>& amount);
    bool IncreaseCurrency(Currency currency, std::int32_t value);
    bool IncreaseCurrency(CurrenciesType currency, std::int32_t value);
    // Each element in order (each saves), then one more save: the last save's
    // result, or false when an element was absent or refused.
    bool IncreaseCurrency(const GameElementList& amounts);
    // Whether every amount of the list could be added: the row can be read, no
    // amount is absent, and each balance plus the sum of the amounts landing on
    // it stays within 32 bits. Changes nothing; a refusal is logged as the
    // increase would log it.
    bool CanIncrease(const GameElementList& amounts) const;

    bool DecreaseCurrency(const std::shared_ptr<GameElementData>& amount);
    bool DecreaseCurrency(Currency currency, std::int32_t value);
    bool DecreaseCurrency(CurrenciesType currency, std::int32_t value);
    // Each element in order, each tested against the balance left by the ones
    // before (each saves), then one more save: false when any element was
    // refused, else the last save's result.
    bool DecreaseCurrency(const GameElementList& amounts);

    // No entry with the key: raises InsufficientCurrencySignal and is false;
    // else whether the entry's value is at least the amount's.
    bool SufficientCurrency(const std::shared_ptr<GameElementData>& amount);
    bool SufficientCurrency(Currency currency, std::int32_t value);
    bool SufficientCurrency(CurrenciesType currency, std::int32_t value);
    // Each element alone against the current balances, stopping at the first
    // that is not sufficient; an empty list is sufficient. Costs "SOFT" 60 and
    // "SOFT" 60 pass against 100: use SufficientCurrencyTotals for a price.
    bool SufficientCurrency(const GameElementList& amounts);
    // A list of costs paid together: sufficient only when, for every key, the
    // balance covers the sum of that key's entries (summed without overflow).
    // Keys are tested in the order they first appear, stopping at the first
    // short one; a key without an entry raises InsufficientCurrencySignal as
    // SufficientCurrency does. An empty list is sufficient.
    bool SufficientCurrencyTotals(const GameElementList& amounts);

    // The balance of the restriction's key is at least its value; the kind is
    // not looked at and no signal is raised (a threshold 0 holds for a key
    // without an entry).
    bool VerifyRestriction(const std::shared_ptr<GameElementData>& restriction) const;

private:
    // The row, or none with an error naming the refused operation.
    CurrencyStateData* Row(const char* operation);
    const CurrencyStateData* Row(const char* operation) const;
    bool Present(const std::shared_ptr<GameElementData>& element, const char* operation) const;
    // Takes the amount when it may be taken; whether it was. Does not save.
    bool TakeAmount(CurrencyStateData& row, const std::shared_ptr<GameElementData>& amount);
    // Whether adding the amount keeps its balance within 32 bits; logs the refusal.
    bool FitsBalance(const CurrencyStateData& row, const GameElementData& amount) const;
    void RaiseUpdate(const CurrencyStateData& row) const;
    void RaiseInsufficient(const CurrencyStateData& row) const;
};

}  // namespace Zintar
