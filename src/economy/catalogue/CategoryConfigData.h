#pragma once
// One row of "category_config": an item category that items and groups name.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/models/IConfigData.h"
#include "data/util/GenericPropertyData.h"
#include "contracts/economy/GameElementData.h"
#include "presentation/assets/AssetData.h"

namespace Zintar {

// Copies are deep (new element records), as for every catalogue row.
class CategoryConfigData : public ConfigData<CategoryConfigData> {
public:
    // The text that items and groups put in their category.
    std::string id;
    std::string name;
    GameElementList restrictions;
    std::vector<AssetData> assets;
    std::vector<GenericPropertyData> properties;
    int index = 0;

    CategoryConfigData() = default;
    CategoryConfigData(const CategoryConfigData& other);
    CategoryConfigData& operator=(const CategoryConfigData& other);
    CategoryConfigData(CategoryConfigData&&) noexcept = default;
    CategoryConfigData& operator=(CategoryConfigData&&) noexcept = default;
    ~CategoryConfigData() override = default;

    std::string GetTableName() const override { return "category_config"; }
    std::string GetId() const override { return id; }
    std::string ToLogString() const override;
    bool IsBlob() const override { return false; }
};

void to_json(nlohmann::json& json, const CategoryConfigData& data);
void from_json(const nlohmann::json& json, CategoryConfigData& data);

}  // namespace Zintar
