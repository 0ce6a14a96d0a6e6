#pragma once
// The social network of a login.

namespace Zintar {

enum class SocialNetwork : int {
    NoNetwork = 0,
    Facebook = 1,
    GameCenter = 2,
    PlayServices = 3,
};

}  // namespace Zintar
