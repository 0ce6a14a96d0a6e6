// The ask-for-lives list as scene data builds it: the registered types read
// their references as paths below their objects, also in the rows copied
// from the row template, so a logged-in build lays the friends out.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FriendsWorld.h"
#include "kernel/ioc/IContextView.h"
#include "map/friends/AskForLivesView.h"
#include "map/friends/FriendsComponentTypes.h"
#include "map/friends/LevelFriendsLeaderboardView.h"
#include "platform/engine/MediaComponentTypes.h"
#include "platform/engine/ResourceFiles.h"

namespace Zintar::testing {
namespace {

// Checks that the ask-for-lives view finds its parts when it is built from a JSON description
// instead of by hand. The test registers the component types, stores the description as a template
// and copies it under a root that carries the injection context. The view then builds its rows
// from the row template inside that copy, so links have to hold through two rounds of copying. A
// last step creates the leaderboard component straight from its settings.
class ContextHolder final : public engine::CopyableComponent<ContextHolder>, public IContextView {
public:
    // Borrowed from the fixture and not freed here; a copy of the holder points at the same
    // context.
    ioc::Context* held = nullptr;
    ContextHolder() = default;
    ContextHolder(const ContextHolder& other) : CopyableComponent(other), held(other.held) {}
    ioc::Context* context() const override { return held; }
};

using FriendsTemplate = FriendsWorld;

TEST_F(FriendsTemplate, TheAskForLivesTemplateLinksItsSlotsByPathInEveryRowCopy) {
    StartFriends();
    Signal<AskForLivesPopupAnimationOutFinished>();
    network->loggedIn = true;
    // A third friend makes the number odd, so the second row has a free place for the invite tile.
    Friend("cy", "Cy", "");
    sharedSignal->Dispatch({"relationship_state"});
    // Both sets are registered before the template is copied, because the description names its
    // components by type string.
    engine::MediaComponentTypes::Register();
    FriendsComponentTypes::Register();
    // The paths start at the slot's own object, so one text serves both the left and the right
    // slot.
    const char* slot = R"({"type": "AskForLivesElement", "settings": {"links": {"name": "Name", "toggle": "Tick"}}})";
    auto description = nlohmann::json::parse(R"({
        "name": "AskForLives",
        "components": [{"type": "AskForLivesView", "settings": {"links": {
            "parent": "Rows", "rowTemplate": "Row", "connectedPanel": "Connected", "notConnectedPanel": "NotConnected",
            "selectAllToggle": "SelectAll", "sendButtonEnabled": "SendOn", "sendButtonDisabled": "SendOff",
            "prefabFBInviteFriends": "InviteTile", "prefabFBInviteElement": "InviteRow"}}}],
        "children": [
            {"name": "Rows"}, {"name": "Connected"}, {"name": "NotConnected"}, {"name": "SendOn"}, {"name": "SendOff"},
            {"name": "SelectAll", "components": [{"type": "Toggle"}]},
            {"name": "InviteTile", "active": false}, {"name": "InviteRow", "active": false},
            {"name": "Row", "active": false,
             "components": [{"type": "TwoFriendsElementControl",
                             "settings": {"links": {"friend1": "Left", "friend2": "Right"}}}],
             "children": [{"name": "Left"}, {"name": "Right", "position": [1, 0]}]}]})");
    // Index 8 is the "Row" entry, counted from zero after "Rows" to "InviteRow"; an entry added
    // before it would shift this number.
    for (auto& cell : description["children"][8]["children"]) {
        cell["components"] = nlohmann::json::array({nlohmann::json::parse(slot)});
        cell["children"] = nlohmann::json::parse(
            R"([{"name": "Name", "components": [{"type": "Text"}]}, {"name": "Tick", "components": [{"type": "Toggle"}]}])");
    }
    engine::ResourceFiles::AddTemplate("Test/AskForLives", description);

    auto* root = engine::SceneObject::Create("GameRoot");
    // The root holds the context before the copy is made below it, so the view has it above from
    // the start.
    root->AddComponent<ContextHolder>()->held = &context;
    auto* copy = engine::Instantiate(*engine::ResourceFiles::LoadTemplate("Test/AskForLives"), &root->transform());
    Frame();
    auto* view = copy->GetComponent<AskForLivesView>();
    ASSERT_NE(view, nullptr);
    view->CheckLoginAndShowleaderboard();
    Frame();

    std::vector<std::string> names;
    // Each name is read through the slot's own link. Had the links in a copied row still pointed
    // into the template, the slots would share one label and could not give three different names.
    for (const auto& s : view->elementsList) names.push_back(s.Get()->name.Get()->text);
    EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bob", "Cy"}));
    auto& rows = view->parent.Get()->transform();
    // No separate invite row is expected: Ann and Bob fill the first row, and the tile takes the
    // place beside Cy.
    ASSERT_EQ(rows.childCount(), 2);
    EXPECT_EQ(rows.GetChild(1)->childCount(), 3) << "the second row holds its two slots and the invite tile";
    EXPECT_TRUE(view->selectAllToggle.Get()->isOn());
    EXPECT_TRUE(view->sendButtonEnabled.Get()->activeSelf());
    EXPECT_TRUE(view->connectedPanel.Get()->activeSelf());

    // The leaderboard's factory reads its fake friends' avatars by name.
    auto made = engine::ComponentTypes::Create(
        "LevelFriendsLeaderboardView",
        engine::ComponentSettings("LevelFriendsLeaderboardView", {{"fakeFriendsAvatars", {"a", "b"}}}));
    // The component is created without a scene object and made owns it; board is a plain look at
    // it, valid while made lives.
    auto* board = dynamic_cast<LevelFriendsLeaderboardView*>(made.get());
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->fakeFriendsAvatars.size(), 2u);
    EXPECT_EQ(board->fakeFriendsAvatars[1]->name(), "b");
}

}  // namespace
}  // namespace Zintar::testing
