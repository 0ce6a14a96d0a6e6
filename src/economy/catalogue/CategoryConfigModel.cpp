/*
 * Answers questions about single category fields by resolving an id through Find and falling back
 * to one shared empty row, so the getters need no null check of their own.
 */
#include "economy/catalogue/CategoryConfigModel.h"

namespace Zintar {

const CategoryConfigData& CategoryConfigModel::RowOrBlank(const std::string& id) const {
    // Static because GetRestrictions and GetAssets hand out references into it, which must stay
    // valid after the call returns.
    static const CategoryConfigData blank;
    const auto* row = Find(id);
    return row ? *row : blank;
}

std::string CategoryConfigModel::GetName(const std::string& id) const { return RowOrBlank(id).name; }
int CategoryConfigModel::GetIndex(const std::string& id) const { return RowOrBlank(id).index; }
const GameElementList& CategoryConfigModel::GetRestrictions(const std::string& id) const {
    return RowOrBlank(id).restrictions;
}
const std::vector<AssetData>& CategoryConfigModel::GetAssets(const std::string& id) const {
    return RowOrBlank(id).assets;
}

std::vector<CategoryConfigModel::Row> CategoryConfigModel::GetAllCategories() const {
    return SortedBy([](const CategoryConfigData& category) { return category.index; });
}

}  // namespace Zintar
