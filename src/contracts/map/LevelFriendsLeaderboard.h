#pragma once
// The friends' scores of one level as the pre-level popup and the level end
// screen reach them: the map's friends table derives from this base, and the
// popups only ask it to show the level at an index of the "Default" level list.
#include "platform/engine/Component.h"

namespace Zintar {

class LevelFriendsLeaderboardBase : public engine::Component {
public:
    // The player's and friends' scores of the level when logged in to the
    // social network, else the panel that invites to connect.
    virtual void CheckLoginAndShowleaderboard(int levelIndex) = 0;
};

}  // namespace Zintar
