#pragma once
// The friends' scores of one level as the pre-level popup and the level end
// screen reach them: the map's friends table (a scene component of its own
// kind) implements this interface, and the popups only ask it to show the
// level at an index of the "Default" level list.
namespace Zintar {

class LevelFriendsLeaderboardBase {
public:
    virtual ~LevelFriendsLeaderboardBase() = default;
    // The player's and friends' scores of the level when logged in to the
    // social network, else the panel that invites to connect.
    virtual void CheckLoginAndShowleaderboard(int levelIndex) = 0;
};

}  // namespace Zintar
