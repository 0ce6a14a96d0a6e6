#pragma once
// The catalogue, the inventory and the item groups over the test's own
// database, made in the order the injector makes them.
#include <memory>

#include "../catalogue/CatalogueFixture.h"
#include "economy/catalogue/IAPConfigModel.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "economy/groups/ItemGroupConfigModel.h"
#include "economy/state/InventoryStateModel.h"

namespace zintar::testing {

class GroupModelsTest : public CatalogueTest {
protected:
    // Models over the rows written so far.
    void StartGroupModels() {
        iap = std::make_shared<Zintar::IAPConfigModel>(db, configsSignal);
        iap->Init();
        items = std::make_shared<Zintar::ItemConfigModel>(db, configsSignal, iap);
        items->Init();
        inventory = std::make_shared<Zintar::InventoryStateModel>(db, statesSignal, items);
        inventory->Init();
        groups = std::make_shared<Zintar::ItemGroupConfigModel>(db, configsSignal, items, inventory);
        groups->Init();
    }

    std::shared_ptr<Zintar::IAPConfigModel> iap;
    std::shared_ptr<Zintar::ItemConfigModel> items;
    std::shared_ptr<Zintar::InventoryStateModel> inventory;
    std::shared_ptr<Zintar::ItemGroupConfigModel> groups;
};

}  // namespace zintar::testing
