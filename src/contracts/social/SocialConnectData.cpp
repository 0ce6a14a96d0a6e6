/*
 * Maps a network to its member name; a value that matches no case falls past the switch and is
 * written as its number.
 */
#include "contracts/social/SocialConnectData.h"

namespace Zintar {

std::string ToString(SocialNetwork network) {
    switch (network) {
        case SocialNetwork::NoNetwork: return "NoNetwork";
        case SocialNetwork::Facebook: return "Facebook";
        case SocialNetwork::GameCenter: return "GameCenter";
        case SocialNetwork::PlayServices: return "PlayServices";
    }
    return std::to_string(static_cast<int>(network));
}

}  // namespace Zintar
