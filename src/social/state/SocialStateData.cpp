#include "social/state/SocialStateData.h"

#include <nlohmann/json.hpp>

namespace Zintar {

void to_json(nlohmann::json& json, const SocialStateData& data) { json = nlohmann::json{{"facebookId", data.facebookId}}; }

void from_json(const nlohmann::json& json, SocialStateData& data) {
    SocialStateData read;
    if (json.contains("facebookId") && !json.at("facebookId").is_null()) json.at("facebookId").get_to(read.facebookId);
    data = std::move(read);
}

}  // namespace Zintar
