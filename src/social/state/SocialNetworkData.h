#pragma once
// One social network account of a friend: the network and the friend's id
// on it. JSON {"type": <member name>, "id": ...}; a type given by number is
// read too, and an unknown one reads as NoNetwork.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "contracts/social/SocialNetwork.h"

namespace Zintar {

struct SocialNetworkData {
    SocialNetwork type = SocialNetwork::NoNetwork;
    std::string id;
};

void to_json(nlohmann::json& json, const SocialNetworkData& data);
void from_json(const nlohmann::json& json, SocialNetworkData& data);

}  // namespace Zintar
