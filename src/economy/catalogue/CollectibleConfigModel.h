#pragma once
// The collectibles of "collectible_config".
//
// A lookup of an id that names no row answers "" or an empty list without a
// log line: collectible ids come from the tables.
#include <string>
#include <vector>

#include "economy/catalogue/CollectibleConfigData.h"
#include "economy/catalogue/SharedRowsConfigModel.h"

namespace Zintar {

class CollectibleConfigModel : public SharedRowsConfigModel<CollectibleConfigData> {
public:
    using SharedRowsConfigModel::SharedRowsConfigModel;

    std::string GetName(const std::string& id) const;
    // The row's own lists.
    const std::vector<AssetData>& GetAssets(const std::string& id) const;
    const std::vector<GenericPropertyData>& GetProperies(const std::string& id) const;
    // The model's own rows ascending by id (ordinal; equal ids keep table order).
    std::vector<Row> GetAllCollectible() const;

private:
    const CollectibleConfigData& RowOrBlank(const std::string& id) const;
};

}  // namespace Zintar
