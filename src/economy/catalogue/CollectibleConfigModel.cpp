/*
 * Looks collectibles up by id, with an empty row standing in for an id that is not found, and
 * lists them in id order.
 */
#include "economy/catalogue/CollectibleConfigModel.h"

namespace Zintar {

const CollectibleConfigData& CollectibleConfigModel::RowOrBlank(const std::string& id) const {
    static const CollectibleConfigData blank;
    const auto* row = Find(id);
    return row ? *row : blank;
}

std::string CollectibleConfigModel::GetName(const std::string& id) const { return RowOrBlank(id).name; }
const std::vector<AssetData>& CollectibleConfigModel::GetAssets(const std::string& id) const {
    return RowOrBlank(id).assets;
}
const std::vector<GenericPropertyData>& CollectibleConfigModel::GetProperies(const std::string& id) const {
    return RowOrBlank(id).properties;
}

std::vector<CollectibleConfigModel::Row> CollectibleConfigModel::GetAllCollectible() const {
    // Ids sort as text and not by number: "c10" comes before "c2".
    return SortedBy([](const CollectibleConfigData& collectible) { return collectible.id; });
}

}  // namespace Zintar
