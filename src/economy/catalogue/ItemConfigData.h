#pragma once
// One row of "item_config": something the player can own, buy or be granted.
//
// Copies are deep: copying a row (its copy constructor, assignment or Clone)
// makes new element records too, so a copy handed out by the catalogue can be
// changed without touching the catalogue.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/models/IConfigData.h"
#include "data/util/GenericPropertyData.h"
#include "economy/catalogue/ItemType.h"
#include "contracts/economy/GameElementData.h"
#include "presentation/assets/AssetData.h"

namespace Zintar {

class ItemConfigData : public ConfigData<ItemConfigData> {
public:
    std::string id;
    std::string name;
    // The "iap_config" row when the item is sold for real money; "" otherwise.
    std::string iapConfigId;
    int quantity = 1;
    // A "category_config" id, compared as text.
    std::string category;
    int index = 1;
    // Carried; no rule reads it.
    std::string currencyKey;
    ItemType itemType = ItemType::Item;
    // Currency: the currency's name ("SOFT", "HARD"); Reward: the reward's id.
    std::string itemTypeKey;
    GameElementList costs;
    GameElementList alternativeCosts;
    GameElementList restrictions;
    std::vector<AssetData> assets;
    std::vector<GenericPropertyData> properties;

    ItemConfigData() = default;
    ItemConfigData(const ItemConfigData& other);
    ItemConfigData& operator=(const ItemConfigData& other);
    ItemConfigData(ItemConfigData&&) noexcept = default;
    ItemConfigData& operator=(ItemConfigData&&) noexcept = default;
    ~ItemConfigData() override = default;

    std::string GetTableName() const override { return "item_config"; }
    std::string GetId() const override { return id; }
    std::string ToLogString() const override;
    bool IsBlob() const override { return false; }
};

void to_json(nlohmann::json& json, const ItemConfigData& data);
void from_json(const nlohmann::json& json, ItemConfigData& data);

}  // namespace Zintar
