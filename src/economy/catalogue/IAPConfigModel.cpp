/*
 * Looks in-app products up by row id and translates between row ids and the product ids of the
 * running store. Both directions go through GetStoreSpecificIapId, so they agree on which of a
 * row's ids counts.
 */
#include "economy/catalogue/IAPConfigModel.h"

#include "economy/catalogue/StoreInfo.h"
#include "platform/engine/Debug.h"

namespace Zintar {

std::shared_ptr<IAPConfigData> IAPConfigModel::GetIAP(const std::string& id) const { return CopyOf(Find(id)); }

std::string IAPConfigModel::GetName(const std::string& id) const {
    const auto* row = Find(id);
    return row ? row->name : std::string();
}

std::string IAPConfigModel::GetDescription(const std::string& id) const {
    const auto* row = Find(id);
    return row ? row->description : std::string();
}

bool IAPConfigModel::IsSubscription(const std::string& id) const {
    const auto* row = Find(id);
    return row != nullptr && row->isSubscription;
}

bool IAPConfigModel::GetConsumable(const std::string& id) const {
    const auto* row = Find(id);
    return row != nullptr && row->consumable;
}

bool IAPConfigModel::GetNoAdsIAP(const std::string& id) const {
    const auto* row = Find(id);
    return row != nullptr && row->noAdsIap;
}

// Two passes, so an exact store match wins wherever it stands in the list: with {All, "a"} before
// {current store, "b"} the answer is "b". A single pass taking either would return "a".
std::optional<IAPData> IAPConfigModel::GetStoreSpecificIapId(const IAPConfigData& row) const {
    const StoreType current = StoreInfo::CurrentStoreType();
    for (const auto& data : row.iapData)
        if (data.store == current) return data;
    for (const auto& data : row.iapData)
        if (data.store == StoreType::All) return data;
    return std::nullopt;
}

std::string IAPConfigModel::GetIAPId(const IAPConfigData& row) const {
    if (auto data = GetStoreSpecificIapId(row)) return data->iapId;
    engine::Debug::LogError("IAPConfigModel - Cannot find current store iap data for iap id: " + row.id);
    return {};
}

std::string IAPConfigModel::GetIAPId(const std::string& id) const {
    if (const auto* row = Find(id)) return GetIAPId(*row);
    engine::Debug::LogError("IAPConfigModel - Cannot find IAP with id: " + id);
    return {};
}

std::shared_ptr<IAPConfigData> IAPConfigModel::GetIAPByPurchaseId(const std::string& productId) const {
    for (const auto& row : Rows()) {
        // Compares the id chosen for this store and not every id in the list. If "a" is listed for
        // All and "b" for the current store, a search for "a" passes this row by.
        const auto data = GetStoreSpecificIapId(*row);
        if (data && data->iapId == productId) return CopyOf(row.get());
    }
    return nullptr;
}

}  // namespace Zintar
