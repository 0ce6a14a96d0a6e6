/*
 * Converts an in-app product row to log text and to and from JSON. The nested iapData list holds
 * one product id per store, and each element is converted by the JSON functions of IAPData. The
 * JSON carries all nine fields of the row, while the log text shows six.
 */
#include "economy/catalogue/IAPConfigData.h"

#include <nlohmann/json.hpp>

#include "data/util/ICollectionExtensions.h"
#include "economy/catalogue/RecordJson.h"
#include "platform/engine/TextFormat.h"

namespace Zintar {

// Leaves out isSubscription, store and iapId, so two rows that differ only in those give the same
// text.
std::string IAPConfigData::ToLogString() const {
    return engine::TextFormat::Format(
        "IAPConfigData: Id:{0}, Name:{1}, Description:{2}, IapData:{3}, Consumable:{4}, NoAdsIAP:{5}", id, name,
        description, ICollectionExtensions::ArrayString(iapData), consumable, noAdsIap);
}

void to_json(nlohmann::json& json, const IAPConfigData& data) {
    json = nlohmann::json::object();
    json["id"] = data.id;
    json["name"] = data.name;
    json["description"] = data.description;
    json["iapData"] = RecordJson::WriteList(data.iapData);
    json["consumable"] = data.consumable;
    json["noAdsIap"] = data.noAdsIap;
    json["isSubscription"] = data.isSubscription;
    // Plain text at row level, unlike the store inside an iapData element, which is written as a
    // number.
    json["store"] = data.store;
    json["iapId"] = data.iapId;
}

void from_json(const nlohmann::json& json, IAPConfigData& data) {
    RecordJson::RequireObject(json, "IAPConfigData");
    RecordJson::Read(json, "id", data.id);
    RecordJson::Read(json, "name", data.name);
    RecordJson::Read(json, "description", data.description);
    RecordJson::ReadList(json, "iapData", data.iapData);
    RecordJson::Read(json, "consumable", data.consumable);
    RecordJson::Read(json, "noAdsIap", data.noAdsIap);
    RecordJson::Read(json, "isSubscription", data.isSubscription);
    RecordJson::Read(json, "store", data.store);
    RecordJson::Read(json, "iapId", data.iapId);
}

}  // namespace Zintar
