#pragma once
// Grants game elements (on CollectGameElementsSignal): each element, in list
// order, goes to the model that owns its kind.
//
// Currency: the balances grow by it. Item: an item the catalogue lists as a
// currency pack credits that item's own currency and quantity (the element's
// value is not used); any other id goes to the inventory, which refuses an
// id the catalogue lacks. State: the progress entry grows by it, or it is
// appended. The models keep copies, never the payload's own elements.
#include <memory>

#include "economy/catalogue/ItemConfigModel.h"
#include "contracts/economy/GameElementData.h"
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

    void Inject(ioc::Injector& in) override;
    void Execute() override;

private:
    void Collect(const GameElementData& element);
};

}  // namespace Zintar
