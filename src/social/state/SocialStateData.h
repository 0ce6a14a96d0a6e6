#pragma once
// The player's social identity row "socialState", in its least form: the
// social network id last linked to this player. The rest of the row belongs
// to the social features; this record only reads the id.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "data/models/IStateData.h"

namespace Zintar {

class SocialStateData final : public StateData<SocialStateData> {
public:
    // Empty when no social login was ever linked.
    std::string facebookId;

    std::string GetStateName() const override { return "socialState"; }
    std::string ToLogString() const override { return "SocialStateData: FacebookId:" + facebookId; }
};

// JSON: "facebookId"; missing or null reads as empty.
void to_json(nlohmann::json& json, const SocialStateData& data);
void from_json(const nlohmann::json& json, SocialStateData& data);

}  // namespace Zintar
