/*
 * Text, equality and JSON forms of one store and product id pair.
 */
#include "economy/catalogue/IAPData.h"

#include <nlohmann/json.hpp>

#include "economy/catalogue/RecordJson.h"
#include "platform/engine/TextFormat.h"

namespace Zintar {

std::string IAPData::ToString() const {
    // The qualifier is needed because the member ToString hides the free function for StoreType.
    return engine::TextFormat::Format("[IAPData: Store={0}, iapId={1}]", Zintar::ToString(store), iapId);
}

bool operator==(const IAPData& left, const IAPData& right) {
    return left.store == right.store && left.iapId == right.iapId;
}

void to_json(nlohmann::json& json, const IAPData& data) {
    // Stored as a number, so renumbering StoreType changes what existing rows mean.
    json = nlohmann::json{{"store", static_cast<int>(data.store)}, {"iapId", data.iapId}};
}

void from_json(const nlohmann::json& json, IAPData& data) {
    RecordJson::RequireObject(json, "IAPData");
    RecordJson::Read(json, "store", data.store);
    RecordJson::Read(json, "iapId", data.iapId);
}

}  // namespace Zintar
