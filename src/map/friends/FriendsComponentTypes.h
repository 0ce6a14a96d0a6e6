#pragma once
// The component types the friends lists' scene data names, each with its
// references as "links" (popups/frame/SceneLinks.h): "AskForLivesView",
// "AskForLivesElement", "TwoFriendsElementControl",
// "LevelFriendsLeaderboardView" (also "fakeFriendsAvatars", a list of sprite
// names) and "FBFriendListElement".
namespace Zintar {

struct FriendsComponentTypes {
    static void Register();
};

}  // namespace Zintar
