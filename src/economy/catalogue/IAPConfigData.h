#pragma once
// One row of "iap_config": a product sold for real money, with its product id
// in each app store.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/models/IConfigData.h"
#include "economy/catalogue/IAPData.h"

namespace Zintar {

class IAPConfigData : public ConfigData<IAPConfigData> {
public:
    // The product's id in the game; items name it in their iapConfigId.
    std::string id;
    std::string name;
    std::string description;
    std::vector<IAPData> iapData;
    bool consumable = false;
    // Marks the product that removes ads.
    bool noAdsIap = false;
    bool isSubscription = false;
    // Carried with the row; nothing reads them. Copies keep them, so a row
    // uploaded from a copy loses nothing.
    std::string store;
    std::string iapId;

    std::string GetTableName() const override { return "iap_config"; }
    std::string GetId() const override { return id; }
    // "IAPConfigData: Id:{0}, Name:{1}, Description:{2}, IapData:{3}, Consumable:{4}, NoAdsIAP:{5}"
    std::string ToLogString() const override;
    bool IsBlob() const override { return false; }
    // The table's name on the game server.
    static std::string GetServerTableName() { return "IAP"; }
};

void to_json(nlohmann::json& json, const IAPConfigData& data);
void from_json(const nlohmann::json& json, IAPConfigData& data);

}  // namespace Zintar
