/*
 * Serves item rows by id, by category and by in-app product. An item reaches its product in two
 * steps: Find gives the row, then the row's iapConfigId is looked up in IAPConfigModel, which must
 * be set before that call. List queries build on the index order of GetAllItems, and the field
 * getters share RowOrBlank.
 */
#include "economy/catalogue/ItemConfigModel.h"

#include "foundation/debug/Debugger.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

void ItemConfigModel::Inject(ioc::Injector& in) {
    // This Inject stands in for the base one, so the base has to be called by name to receive its
    // own dependencies.
    SharedRowsConfigModel::Inject(in);
    in.Into(iapConfigModel);
}

void ItemConfigModel::Init() {
    // Checked here because GetIAPConfigData uses the pointer without a test of its own.
    Debugger::Assert(iapConfigModel != nullptr, "ItemConfigModel.Init() - the in-app product model is required");
    SharedRowsConfigModel::Init();
}

const ItemConfigData& ItemConfigModel::RowOrBlank(const std::string& itemId) const {
    // Lives for the whole run, since the list getters return references into it. Through a field
    // getter an unknown id looks like a row of defaults; GetItem tells the two apart by returning
    // null.
    static const ItemConfigData blank;
    const auto* row = Find(itemId);
    return row ? *row : blank;
}

std::shared_ptr<ItemConfigData> ItemConfigModel::GetItem(const std::string& itemId) const {
    return CopyOf(Find(itemId));
}

std::shared_ptr<ItemConfigData> ItemConfigModel::GetItemByIapConfigId(const std::string& iapconfigId) const {
    // Scans in table order and stops at the first match, so later rows naming the same product are
    // not reached.
    for (const auto& row : Rows())
        if (row->iapConfigId == iapconfigId) return CopyOf(row.get());
    return nullptr;
}

std::shared_ptr<ItemConfigData> ItemConfigModel::GetNoAdsItem() const { return GetItemByIapConfigId(NO_ADS_ID); }

std::shared_ptr<IAPConfigData> ItemConfigModel::GetIAPConfigData(const std::string& itemId) const {
    const auto* row = Find(itemId);
    if (row == nullptr) return nullptr;
    return iapConfigModel->GetIAP(row->iapConfigId);
}

std::shared_ptr<IAPConfigData> ItemConfigModel::GetNoAdsIAPItem() const {
    const auto noAds = GetNoAdsItem();
    // Goes back through the item's id, so the row used is the one Find returns for that id.
    return noAds ? GetIAPConfigData(noAds->id) : nullptr;
}

std::vector<ItemConfigModel::Row> ItemConfigModel::GetAllItems() const {
    return SortedBy([](const ItemConfigData& item) { return item.index; });
}

std::vector<ItemConfigModel::Row> ItemConfigModel::GetItemsByCategory(const std::string& category) const {
    std::vector<Row> items;
    // Filters the sorted list, which keeps the index order: indexes 3, 1, 2 with the last in
    // another category give 1, 3.
    for (const auto& row : GetAllItems())
        if (row->category == category) items.push_back(row);
    return items;
}

std::optional<AssetData> ItemConfigModel::GetAsset(const std::string& itemId, const std::string& assetId) const {
    // An asset may have no id; the first test skips it before the optional is dereferenced.
    for (const auto& asset : RowOrBlank(itemId).assets)
        if (asset.id && *asset.id == assetId) return asset;
    return std::nullopt;
}

std::vector<AssetData> ItemConfigModel::GetAssets(const std::string& itemId, AssetType assetType) const {
    std::vector<AssetData> assets;
    for (const auto& asset : RowOrBlank(itemId).assets)
        if (asset.assetType == assetType) assets.push_back(asset);
    return assets;
}

bool ItemConfigModel::IsInAppItem(const ItemConfigData& item) const { return !item.iapConfigId.empty(); }

bool ItemConfigModel::HasAnyCosts(const ItemConfigData& item) const {
    // Looks only at whether the lists have entries, so a cost with amount 0 still counts as a
    // cost.
    return !item.costs.empty() || !item.alternativeCosts.empty();
}

std::shared_ptr<GameElementData> ItemConfigModel::ToGameElement(const ItemConfigData& item) const {
    switch (item.itemType) {
        // The row's own quantity is ignored here, and the amount is 0 whatever it holds.
        case ItemType::PackCost: return GameElementData::CreateCurrency(CurrenciesType::soft, 0);
        case ItemType::Currency:
            // A row with itemTypeKey "SOFT" and quantity 100 gives 100 of currency "SOFT"; the
            // row's id plays no part.
            return std::make_shared<GameElementData>(GameElementType::Currency, item.itemTypeKey, item.quantity);
        case ItemType::Item:
        case ItemType::Reward: break;
    }
    // Item, Reward, and any kind this build does not know: the item itself.
    return GameElementData::CreateItem(item.id, item.quantity);
}

// Each getter does its own lookup, so a caller that needs many fields of one item can take a
// single GetItem copy and check it for null.
std::string ItemConfigModel::GetName(const std::string& itemId) const { return RowOrBlank(itemId).name; }
std::string ItemConfigModel::GetIAPConfigID(const std::string& itemId) const {
    return RowOrBlank(itemId).iapConfigId;
}
int ItemConfigModel::GetQuantity(const std::string& itemId) const { return RowOrBlank(itemId).quantity; }
std::string ItemConfigModel::GetCategory(const std::string& itemId) const { return RowOrBlank(itemId).category; }
int ItemConfigModel::GetIndex(const std::string& itemId) const { return RowOrBlank(itemId).index; }
std::string ItemConfigModel::GetCurrencyKey(const std::string& itemId) const {
    return RowOrBlank(itemId).currencyKey;
}
ItemType ItemConfigModel::GetItemType(const std::string& itemId) const { return RowOrBlank(itemId).itemType; }
std::string ItemConfigModel::GetItemTypeKey(const std::string& itemId) const {
    return RowOrBlank(itemId).itemTypeKey;
}
// This and the list getters below return references and not copies; a caller that keeps the list
// beyond the life of the row has to copy it.
const GameElementList& ItemConfigModel::GetCosts(const std::string& itemId) const { return RowOrBlank(itemId).costs; }
const GameElementList& ItemConfigModel::GetAlternativeCosts(const std::string& itemId) const {
    return RowOrBlank(itemId).alternativeCosts;
}
const GameElementList& ItemConfigModel::GetRestrictions(const std::string& itemId) const {
    return RowOrBlank(itemId).restrictions;
}
const std::vector<AssetData>& ItemConfigModel::GetAssets(const std::string& itemId) const {
    return RowOrBlank(itemId).assets;
}
const std::vector<GenericPropertyData>& ItemConfigModel::GetProperties(const std::string& itemId) const {
    return RowOrBlank(itemId).properties;
}

}  // namespace Zintar
