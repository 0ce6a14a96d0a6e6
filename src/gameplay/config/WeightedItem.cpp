/*
 * Turns one weighted entry into a two-key JSON object and back; lists of entries convert element
 * by element through these functions.
 */
#include "gameplay/config/WeightedItem.h"

#include "gameplay/config/ConfigJson.h"

namespace Zintar {

void to_json(nlohmann::json& json, const WeightedItem& item) {
    json = nlohmann::json{{"itemId", item.itemId}, {"weight", item.weight}};
}

void from_json(const nlohmann::json& json, WeightedItem& item) {
    configjson::RequireObject(json, "WeightedItem");
    // Without a "weight" key the entry gets 0, not the weight `item` had before.
    WeightedItem read;
    configjson::Read(json, "itemId", read.itemId);
    configjson::Read(json, "weight", read.weight);
    item = std::move(read);
}

}  // namespace Zintar
