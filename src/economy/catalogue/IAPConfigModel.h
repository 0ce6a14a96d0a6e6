#pragma once
// The in-app products of "iap_config": the catalogue names a product by its
// row id, and this model turns that id into the product id of the running
// store.
//
// An id that names no row answers an empty name and description and false
// flags, without a log line (callers pass ids taken from the tables).
#include <memory>
#include <optional>
#include <string>

#include "economy/catalogue/IAPConfigData.h"
#include "economy/catalogue/SharedRowsConfigModel.h"

namespace Zintar {

class IAPConfigModel : public SharedRowsConfigModel<IAPConfigData> {
public:
    using SharedRowsConfigModel::SharedRowsConfigModel;

    // A copy of the row with that id; null when absent.
    std::shared_ptr<IAPConfigData> GetIAP(const std::string& id) const;
    std::string GetName(const std::string& id) const;
    std::string GetDescription(const std::string& id) const;
    bool IsSubscription(const std::string& id) const;
    bool GetConsumable(const std::string& id) const;
    bool GetNoAdsIAP(const std::string& id) const;

    // The row's first product id for the current store; else its first one
    // for All; else none.
    std::optional<IAPData> GetStoreSpecificIapId(const IAPConfigData& row) const;
    // The current store's product id of the row; "" and an error when the
    // row has none for this store or for All.
    std::string GetIAPId(const IAPConfigData& row) const;
    // As above for the row with that id; "" and an error when there is no row.
    std::string GetIAPId(const std::string& id) const;
    // A copy of the first row, in table order, whose current-store product id
    // is `productId`; null when none (rows without one never match).
    std::shared_ptr<IAPConfigData> GetIAPByPurchaseId(const std::string& productId) const;
};

}  // namespace Zintar
