#pragma once
// Grants game elements (on CollectGameElementsSignal): each element, in list
// order, goes to the model that owns its kind.
//
// Currency: the balances grow by it. Item: an item the catalogue lists as a
// currency pack credits that item's own currency and quantity (the element's
// value is not used); any other id goes to the inventory, which refuses an
// id the catalogue lacks. State: the progress entry grows by it, or it is
// appended. The models keep copies, never the payload's own elements.
//
// All or nothing: the whole list is one state transaction, which joins the
// one the dispatcher runs (a purchase's charge and grant, an in-app
// purchase's grant and its record, a reward's payout and its claim). A grant
// a model refuses (an unreadable row, an unknown item, a total that would
// leave 32 bits) fails it, so nothing of the list, nor of the transaction it
// joined, is kept, and the command fails. Currency totals that would leave 32
// bits, and a currency row that cannot be read, are refused before anything
// is written. An absent element is skipped (logged).
#include <memory>

#include "economy/catalogue/ItemConfigModel.h"
#include "contracts/economy/GameElementData.h"
#include "data/db/IGameDB.h"
#include "data/models/SyncSignals.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "economy/state/ProgressStateModel.h"
#include "kernel/ioc/GameCommand.h"

namespace Zintar {

class CollectGameElementsCommand final : public GameCommand {
public:
    GameElementList gameElements;
    std::shared_ptr<InventoryStateModel> inventoryStateModel;
    std::shared_ptr<CurrencyStateModel> currencyStateModel;
    std::shared_ptr<ProgressStateModel> progressStateModel;
    std::shared_ptr<ItemConfigModel> itemConfigModel;
    // Where the grant is made all or nothing (optional: without one the list is
    // collected as it comes and a refusal still fails the command).
    std::shared_ptr<IGameDB> gameDB;
    std::shared_ptr<SyncStatesSignal> syncStatesSignal;

    void Inject(ioc::Injector& in) override;
    void Execute() override;

private:
    // Every element collected; false at the first a model refused.
    bool CollectAll();
    // The currency amount an element credits, or none for other kinds.
    std::shared_ptr<GameElementData> CurrencyOf(const GameElementData& element) const;
    bool Collect(const GameElementData& element);
};

}  // namespace Zintar
