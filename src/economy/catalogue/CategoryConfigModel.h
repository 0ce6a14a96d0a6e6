#pragma once
// The item categories of "category_config".
//
// A lookup of an id that names no row answers the blank row's field ("", 0,
// an empty list) without a log line: category ids come from the tables.
#include <string>
#include <vector>

#include "economy/catalogue/CategoryConfigData.h"
#include "economy/catalogue/SharedRowsConfigModel.h"

namespace Zintar {

class CategoryConfigModel : public SharedRowsConfigModel<CategoryConfigData> {
public:
    using SharedRowsConfigModel::SharedRowsConfigModel;

    std::string GetName(const std::string& id) const;
    int GetIndex(const std::string& id) const;
    // The row's own lists.
    const GameElementList& GetRestrictions(const std::string& id) const;
    const std::vector<AssetData>& GetAssets(const std::string& id) const;
    // The model's own rows ascending by index (equal indexes keep table order).
    std::vector<Row> GetAllCategories() const;

private:
    const CategoryConfigData& RowOrBlank(const std::string& id) const;
};

}  // namespace Zintar
