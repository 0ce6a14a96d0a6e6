#pragma once
// One social-network connection handed to the game server: which network,
// the user as that network knows them, and whether this is the first link of
// that network for the player (the request layer then posts instead of getting).
#include <string>

#include "contracts/social/SocialNetwork.h"

namespace Zintar {

struct SocialConnectData {
    SocialNetwork network = SocialNetwork::NoNetwork;
    std::string email;
    std::string photoUrl;
    std::string userName;
    std::string userId;
    // The network's access token: a secret, never logged.
    std::string userToken;
    bool firstTimeConnect = false;
    bool initiatedByUser = false;
};

// The member name ("NoNetwork", "Facebook", "GameCenter", "PlayServices"), or the number.
std::string ToString(SocialNetwork network);

}  // namespace Zintar
