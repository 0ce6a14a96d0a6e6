/*
 * Turns a network account into JSON and back, taking the network by name or by number and falling
 * back to the defaults for whatever does not fit.
 */
#include "social/state/SocialNetworkData.h"

#include <nlohmann/json.hpp>

#include "contracts/social/SocialConnectData.h"
#include "social/state/SocialStateData.h"

namespace Zintar {

void to_json(nlohmann::json& json, const SocialNetworkData& data) {
    json = nlohmann::json{{"type", ToString(data.type)}, {"id", data.id}};
}

void from_json(const nlohmann::json& json, SocialNetworkData& data) {
    SocialNetworkData read;
    if (json.is_object()) {
        if (auto it = json.find("type"); it != json.end()) {
            if (it->is_string()) read.type = SocialStateData::GetNetworkFromString(it->get<std::string>());
            if (it->is_number_integer()) {
                const auto n = it->get<long long>();
                // The range test comes before the cast: 7 leaves NoNetwork in place.
                if (n >= 0 && n <= 3) read.type = static_cast<SocialNetwork>(n);
            }
        }
        if (auto it = json.find("id"); it != json.end()) {
            // A numeric id is kept as its JSON text, so 1234 becomes "1234".
            if (it->is_string()) read.id = it->get<std::string>();
            else if (it->is_number()) read.id = it->dump();
        }
    }
    // Replaces the whole record, so no old id survives a missing key.
    data = std::move(read);
}

}  // namespace Zintar
