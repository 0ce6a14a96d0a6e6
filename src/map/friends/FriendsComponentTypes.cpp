/*
 * Registers the factories that build the friends lists' components from scene data. Each factory
 * makes the component, hands the settings to its sceneLinks and returns it as the base type.
 */
#include "map/friends/FriendsComponentTypes.h"

#include <memory>
#include <string>
#include <vector>

#include "map/friends/AskForLivesView.h"
#include "map/friends/LevelFriendsLeaderboardView.h"
#include "platform/engine/ResourceFiles.h"

namespace Zintar {

namespace {

// T needs a default constructor, a sceneLinks member with Read, and engine::Component as a base,
// or the return does not convert.
template <class T>
std::shared_ptr<engine::Component> Linked(const engine::ComponentSettings& s) {
    auto component = std::make_shared<T>();
    component->sceneLinks.Read(s);
    return component;
}

}  // namespace

void FriendsComponentTypes::Register() {
    using engine::ComponentTypes;
    ComponentTypes::Register("AskForLivesView", Linked<AskForLivesView>);
    ComponentTypes::Register("AskForLivesElement", Linked<AskForLivesElement>);
    ComponentTypes::Register("TwoFriendsElementControl", Linked<TwoFriendsElementControl>);
    ComponentTypes::Register("FBFriendListElement", Linked<FBFriendListElement>);
    // Not built through Linked because it also reads sprite names. If the key cannot be read the
    // list stays empty, and AddFakeFriendsToList leaves the template's picture on its rows.
    ComponentTypes::Register("LevelFriendsLeaderboardView", [](const engine::ComponentSettings& s) {
        auto view = std::make_shared<LevelFriendsLeaderboardView>();
        view->sceneLinks.Read(s);
        std::vector<std::string> avatars;
        if (s.Read("fakeFriendsAvatars", avatars))
            for (const auto& name : avatars) view->fakeFriendsAvatars.push_back(std::make_shared<engine::Sprite>(name, nullptr));
        return std::shared_ptr<engine::Component>(view);
    });
}

}  // namespace Zintar
