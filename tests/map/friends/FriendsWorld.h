#pragma once
// The inbox's world with what the friends lists add: the player's social
// state (player id "me"), the reachability check (online unless a test says
// otherwise) and the login signals.
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "../messages/InboxWorld.h"
#include "contracts/social/SocialNetworkSignals.h"
#include "server/reachability/NetworkCheck.h"
#include "social/state/SocialStateModel.h"

namespace Zintar::testing {

struct FriendsWorld : InboxWorld {
    std::shared_ptr<SocialStateModel> social;
    std::shared_ptr<NetworkCheck> reachability = std::make_shared<NetworkCheck>();

    void TearDown() override {
        NetworkCheck::ResetForTests();
        InboxWorld::TearDown();
    }
    void StartFriends() {
        Start();
        social = std::make_shared<SocialStateModel>(db, statesSignal);
        social->Init();
        ASSERT_TRUE(social->SetPlayerId("me"));
        reachability->OnProbeResult(true);
        auto& b = context.injectionBinder();
        b.Bind<ISocialNetworkService>().ToValue(std::static_pointer_cast<ISocialNetworkService>(network));
        b.Bind<SocialStateModel>().ToValue(social);
        b.Bind<NetworkCheck>().ToValue(reachability);
        Signal<SocialNetworkLoginCompletedSignal>();
    }
    // Replaces the friends' rows (id and name; the name is the id capitalised).
    void Friends(const std::vector<std::string>& ids) {
        Sql(Local(), "DELETE FROM relationship_state");
        for (const auto& id : ids) {
            std::string name = id;
            name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
            Friend(id, name, "");
        }
        sharedSignal->Dispatch({"relationship_state"});
    }
    // A view joined before its first enable, as under a popup's root.
    template <class V>
    V* JoinedView(const char* name, engine::SceneObject** made = nullptr) {
        auto* object = engine::SceneObject::Create(name);
        object->SetActive(false);
        auto* view = object->AddComponent<V>();
        context.AddView(*view);
        if (made) *made = object;
        return view;
    }
};

}  // namespace Zintar::testing
