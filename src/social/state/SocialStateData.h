#pragma once
// The player's social identity, the player-state row "socialState": the
// server player id, the name shown in events and leaderboards, the linked
// network ids, the e-mail, the profile picture and free properties. Stored
// as JSON with the field names as keys.
//
// Rules:
// - A new record has empty texts, the picture {id "", String, value ""} and
//   no properties.
// - Reading keeps the default of every key that is missing or null, so a row
//   written by an older client (only "facebookId") still reads.
// - Copies (and Clone) are deep: the picture and each property are values.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "contracts/social/SocialNetwork.h"
#include "data/models/IStateData.h"
#include "data/util/GenericPropertyData.h"
#include "presentation/assets/AssetData.h"

namespace Zintar {

class SocialStateData final : public StateData<SocialStateData> {
public:
    static constexpr const char* StateName = "socialState";

    std::string playerId;
    std::string playerName;
    std::string facebookId;
    std::string facebookName;
    std::string gameCenterId;
    std::string googlePlayId;
    std::string email;
    AssetData profileImage{std::string(), AssetType::String, std::string()};
    std::vector<GenericPropertyData> properties;

    // Facebook: facebookId, GameCenter: gameCenterId, PlayServices: googlePlayId; else "".
    std::string GetNetworkUserId(SocialNetwork network) const;
    // "Facebook", "GameCenter", "PlayServices" (exact case) give that network; anything else NoNetwork.
    static SocialNetwork GetNetworkFromString(const std::string& name);

    std::string GetStateName() const override { return StateName; }
    std::string ToLogString() const override;
};

void to_json(nlohmann::json& json, const SocialStateData& data);
void from_json(const nlohmann::json& json, SocialStateData& data);

}  // namespace Zintar
