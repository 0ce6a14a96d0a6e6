/*
 * Converts an outfit row to and from JSON, with the effects list handled by the conversions of
 * OutfitEffect.
 */
#include "economy/outfits/OutfitConfigData.h"

#include <nlohmann/json.hpp>

namespace Zintar {
namespace {

// A missing key and a null both give an empty string; a value of another type, such as a number,
// throws.
std::string TextOrEmpty(const nlohmann::json& json, const char* key) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) return {};
    return it->get<std::string>();
}

}  // namespace

void to_json(nlohmann::json& json, const OutfitConfigData& data) {
    json = nlohmann::json{{"id", data.id}, {"itemConfigId", data.itemConfigId}, {"effects", data.effects}};
}

void from_json(const nlohmann::json& json, OutfitConfigData& data) {
    // Filled separately and moved in last, so a throw halfway leaves the caller's row unchanged.
    OutfitConfigData read;
    read.id = TextOrEmpty(json, "id");
    read.itemConfigId = TextOrEmpty(json, "itemConfigId");
    if (auto it = json.find("effects"); it != json.end() && !it->is_null())
        read.effects = it->get<std::vector<OutfitEffect>>();
    data = std::move(read);
}

}  // namespace Zintar
