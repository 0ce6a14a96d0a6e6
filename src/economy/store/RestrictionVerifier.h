#pragma once
// Tests restrictions (lists of elements the player must meet before buying
// or claiming) against the balances, the inventory and the progress, and
// reports the ones that fail.
//
// Currency: the key's balance (0 without an entry) is at least the value.
// Item: the owned quantity (0 when not owned) is at least the value.
// State: the progress value the key names is at least the value.
#include <memory>

#include "contracts/economy/GameElementData.h"
#include "contracts/economy/ItemSignals.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "economy/state/ProgressStateModel.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

class RestrictionVerifier {
public:
    std::shared_ptr<CurrencyStateModel> currencyStateModel;
    std::shared_ptr<InventoryStateModel> inventoryStateModel;
    std::shared_ptr<ProgressStateModel> progressStateModel;
    std::shared_ptr<RestrictionsNotMetSignal> restrictionsNotMetSignal;

    void Inject(ioc::Injector& in);

    // True when every restriction holds (an empty list holds). Every entry is
    // tested; when some fail, RestrictionsNotMetSignal is raised once with
    // the failed ones, in input order, and the answer is false. An absent
    // entry cannot hold: it is logged and makes the answer false, but is not
    // passed to the signal's listeners.
    bool VerifyRestrictions(const GameElementList& restrictions);

private:
    bool Holds(const std::shared_ptr<GameElementData>& restriction) const;
};

}  // namespace Zintar
