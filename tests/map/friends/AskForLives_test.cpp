// The ask-for-lives friends list on a real database and the real requests
// manager: two friends a row closed by an invite, the player's own id left
// out, the tick boxes and the send button's faces, the asks sent and when the
// popup closes, and the wait for a login.
#include <gtest/gtest.h>

#include "FriendsWorld.h"
#include "map/friends/AskForLivesView.h"
#include "platform/engine/Animator.h"

namespace Zintar::testing {
namespace {

// Builds the ask-for-lives view by hand from scene objects, gives it friends through the database,
// and reads the outcome back as text, button faces and stored requests. SetUp joins the view while
// its object is inactive, fills in its references and then enables it. A test writes friends, has
// the view build its list, changes ticks or sends, and compares. Ticks on single friends reach the
// view through listeners that Show attaches, so tests that change them build the list with Show.
struct AskForLives : FriendsWorld {
    AskForLivesView* view = nullptr;
    engine::SceneObject* object = nullptr;

    static AskForLivesElement* Slot(engine::SceneObject& row, const char* name, float x) {
        auto* slot = Child(row, name);
        slot->transform().SetLocalPosition({x, 0, 0});
        auto* element = slot->AddComponent<AskForLivesElement>();
        element->avatar = Child(*slot, "Avatar")->AddComponent<engine::Image>();
        element->name = Child(*slot, "Name")->AddComponent<engine::Text>();
        element->toggle = Child(*slot, "Tick")->AddComponent<engine::Toggle>();
        return element;
    }
    // Builds (or waits for the login) and wires each slot's tick box to its slot, as the scene does.
    void Show() {
        view->CheckLoginAndShowleaderboard();
        // Runs after the build because the listeners go on the slots that exist now; rows made by
        // a later build are new copies without them.
        for (const auto& slot : view->elementsList) {
            auto* element = slot.Get();
            element->toggle.Get()->onValueChanged.AddListener([element](bool) { element->OnClickHandlerSelectClicked(); });
        }
    }
    void SetUp() override {
        FriendsWorld::SetUp();
        StartFriends();
        Signal<AskForLivesPopupAnimationOutFinished>();
        // Logged in is the normal state here; the login test turns it off before it asks for the
        // list.
        network->loggedIn = true;
        view = JoinedView<AskForLivesView>("AskForLives", &object);
        auto& o = *object;
        view->parent = Child(o, "Rows");
        auto* row = Child(o, "RowTemplate");
        auto* control = row->AddComponent<TwoFriendsElementControl>();
        // Friend1 is created before Friend2, and Layout reads a row's children in that order, so
        // "[Ann,Bob]" also tells who sits in which slot.
        control->friend1 = Slot(*row, "Friend1", -1);
        control->friend2 = Slot(*row, "Friend2", 1);
        // The template stands beside Rows, not under it, so Layout does not count it; being
        // inactive, it is not shown as a row itself.
        row->SetActive(false);
        view->rowTemplate = row;
        view->connectedPanel = Child(o, "Connected");
        view->notConnectedPanel = Child(o, "NotConnected");
        view->selectAllToggle = Child(o, "SelectAll")->AddComponent<engine::Toggle>();
        view->selectAllToggle.Get()->onValueChanged.AddListener([this](bool) { view->OnClickHandlerSelectAll(); });
        view->sendButtonEnabled = Child(o, "SendOn");
        view->sendButtonDisabled = Child(o, "SendOff");
        view->prefabFBInviteElement = Child(o, "InviteRow");
        view->prefabFBInviteElement.Get()->SetActive(false);
        view->prefabFBInviteFriends = Child(o, "InviteTile");
        view->prefabFBInviteFriends.Get()->SetActive(false);
        // Enabled last, so the view's first enable finds the references set above.
        object->SetActive(true);
        Frame();
    }
    // The container as text: each row's shown slots by friend name (the tile as "+"), or "invite".
    std::string Layout() const {
        std::string text;
        auto& rows = view->parent.Get()->transform();
        for (int i = 0; i < rows.childCount(); ++i) {
            auto& row = rows.GetChild(i)->sceneObject();
            if (!text.empty()) text += " ";
            // The row component tells the two kinds apart: copies of the template carry it, the
            // invite row made above does not.
            if (!row.GetComponent<TwoFriendsElementControl>()) {
                text += "invite";
                continue;
            }
            std::string cells;
            for (int c = 0; c < row.transform().childCount(); ++c) {
                auto& cell = row.transform().GetChild(c)->sceneObject();
                // A hidden slot is left out. Cy's row has a hidden second slot and the tile in its
                // place, which reads "[Cy,+]".
                if (!cell.activeSelf()) continue;
                auto* slot = cell.GetComponent<AskForLivesElement>();
                if (!cells.empty()) cells += ",";
                cells += slot ? slot->name.Get()->text : "+";
                if (!slot) { EXPECT_EQ(cell.transform().localPosition().x, 1.0f) << "the tile takes the second slot's place"; }
            }
            text += "[" + cells + "]";
        }
        return text;
    }
    bool SelectAll() const { return view->selectAllToggle.Get()->isOn(); }
    std::string SendFace() const {
        const bool on = view->sendButtonEnabled.Get()->activeSelf(), off = view->sendButtonDisabled.Get()->activeSelf();
        // A face counts when exactly one of the two objects is active; the third answer matches
        // neither expected word, so showing both or none fails the test.
        return on && !off ? "enabled" : off && !on ? "disabled" : "both or neither";
    }
    // Gives null for an id that is not listed, and the callers use the result unchecked, so they
    // ask for friends they have just listed.
    AskForLivesElement* SlotOf(const std::string& id) const {
        for (const auto& slot : view->elementsList)
            if (slot.Get() && slot.Get()->ID == id) return slot.Get();
        return nullptr;
    }
    std::vector<std::string> AskedFriends() const {
        std::vector<std::string> asked;
        for (const auto& row : StoredRequests())
            if (row.sender == "me" && row.type == RequestType::askFor) asked.push_back(row.receiver);
        // Sorted so that the comparison does not depend on the order in which the requests are
        // stored.
        std::sort(asked.begin(), asked.end());
        return asked;
    }
};

TEST_F(AskForLives, FriendsGoTwoToARowAndTheListClosesWithAnInvite) {
    // Three friends leave one place free, which the tile fills. In the second case "me" is dropped
    // and the other four fill two rows, so the invite needs a row of its own. A list holding just
    // "me" must look like an empty one.
    const struct {
        std::vector<std::string> friends;
        const char* layout;
        bool selectAll;
        const char* send;
    } cases[] = {
        {{"ann", "bob", "cy"}, "[Ann,Bob] [Cy,+]", true, "enabled"},
        {{"ann", "me", "bob", "cy", "dee"}, "[Ann,Bob] [Cy,Dee] invite", true, "enabled"},
        {{}, "invite", false, "disabled"},
        {{"me"}, "invite", false, "disabled"},
        {{"ann"}, "[Ann,+]", true, "enabled"},
    };
    // One view is rebuilt for each case, so the step from four friends to none also checks that
    // old rows go away.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        Friends(c.friends);
        view->CheckLoginAndShowleaderboard();
        Frame();  // the last build's rows are gone
        EXPECT_EQ(Layout(), c.layout);
        // An empty list leaves the box off and sending disabled, although no friend is unticked.
        EXPECT_EQ(SelectAll(), c.selectAll);
        EXPECT_EQ(SendFace(), c.send);
        for (const auto& slot : view->elementsList) EXPECT_TRUE(slot.Get()->ticked()) << slot.Get()->ID;
        EXPECT_TRUE(view->connectedPanel.Get()->activeSelf());
        EXPECT_FALSE(view->notConnectedPanel.Get()->activeSelf());
    }
}

TEST_F(AskForLives, TheSelectAllBoxAndTheSendButtonFollowTheFriendsTicks) {
    Friends({"ann", "bob", "cy"});
    Show();
    // This change sets the select-all box from code, and that box has a listener of its own. If
    // its handler passed the new value on, unticking bob would untick ann and cy too.
    SlotOf("bob")->toggle.Get()->SetIsOn(false);
    EXPECT_FALSE(SelectAll());
    EXPECT_TRUE(SlotOf("ann")->ticked() && SlotOf("cy")->ticked()) << "the box's change does not reach the others";
    EXPECT_EQ(SendFace(), "enabled");
    SlotOf("bob")->toggle.Get()->SetIsOn(true);
    EXPECT_TRUE(SelectAll());

    view->selectAllToggle.Get()->SetIsOn(false);
    for (const char* id : {"ann", "bob", "cy"}) EXPECT_FALSE(SlotOf(id)->ticked()) << id;
    EXPECT_EQ(SendFace(), "disabled");
    // One tick of three is enough to send, but not to set the select-all box.
    SlotOf("cy")->toggle.Get()->SetIsOn(true);
    EXPECT_FALSE(SelectAll());
    EXPECT_EQ(SendFace(), "enabled");
    view->selectAllToggle.Get()->SetIsOn(true);
    for (const char* id : {"ann", "bob", "cy"}) EXPECT_TRUE(SlotOf(id)->ticked()) << id;
}

TEST_F(AskForLives, SendAsksTheTickedFriendsAndClosesThePopupWhenNoAskIsNew) {
    Friends({"ann", "bob", "cy"});
    Show();
    auto closes = Count<AskForLivesPopupAnimationOutFinished>();
    SlotOf("bob")->toggle.Get()->SetIsOn(false);

    view->OnClickHandlerSend();
    EXPECT_EQ(AskedFriends(), (std::vector<std::string>{"ann", "cy"}));
    EXPECT_EQ(*closes, 0) << "new asks went out: the player closes the popup";

    // ann and cy are still ticked and already asked, so this send creates nothing new, which is
    // the case that closes the popup.
    view->OnClickHandlerSend();
    EXPECT_EQ(AskedFriends().size(), 2u) << "both asks are still pending";
    EXPECT_EQ(*closes, 1);

    reachability->OnProbeResult(false);
    // bob has no pending ask, so he would be a new one; the count staying at two is therefore due
    // to being offline.
    SlotOf("bob")->toggle.Get()->SetIsOn(true);
    engine::LogCapture log;
    view->OnClickHandlerSend();
    EXPECT_TRUE(log.Contains("Mogwin: No internet connection!!"));
    EXPECT_EQ(AskedFriends().size(), 2u);
    EXPECT_EQ(*closes, 2);
}

TEST_F(AskForLives, LoggedOutTheViewWaitsForOneLoginWhileItIsShown) {
    Friends({"ann", "bob"});
    network->loggedIn = false;
    view->CheckLoginAndShowleaderboard();
    view->CheckLoginAndShowleaderboard();  // listens once, not twice
    EXPECT_FALSE(view->connectedPanel.Get()->activeSelf());
    EXPECT_TRUE(view->notConnectedPanel.Get()->activeSelf());
    EXPECT_EQ(Layout(), "");

    // Set before the signal goes out, so a login check made while handling it already succeeds.
    network->loggedIn = true;
    Signal<SocialNetworkLoginCompletedSignal>()->Dispatch(true, "fb-me");
    EXPECT_EQ(Layout(), "[Ann,Bob] invite");
    EXPECT_TRUE(view->connectedPanel.Get()->activeSelf());

    // Shown again logged out, then hidden when the login arrives: it only stops listening.
    network->loggedIn = false;
    view->CheckLoginAndShowleaderboard();
    object->SetActive(false);
    network->loggedIn = true;
    // cy is the trace to look for: a rebuild at either signal below would give "[Ann,Bob] [Cy,+]".
    // The unchanged layout shows that neither the hidden view nor the one shown again rebuilt its
    // list.
    Friends({"ann", "bob", "cy"});
    Signal<SocialNetworkLoginCompletedSignal>()->Dispatch(true, "fb-me");
    object->SetActive(true);
    Signal<SocialNetworkLoginCompletedSignal>()->Dispatch(true, "fb-me");
    Frame();
    EXPECT_EQ(Layout(), "[Ann,Bob] invite");
}

TEST_F(AskForLives, ThePopupShowsThisListWhenStartedAndClosesAtOnceWhenEveryAskIsPending) {
    Friends({"ann"});
    Request("old", "me", "ann", RequestType::askFor, RequestStatus::Received);
    // Announces the change to the requests table, as Friends does for the relationships.
    sharedSignal->Dispatch({"request_state"});
    Signal<AskForLivesPopupModalStarted>();
    engine::SceneObject* popupObject = nullptr;
    auto* popup = JoinedView<ModalPopupAskForLives>("AskForLivesPopup", &popupObject);
    popupObject->AddComponent<AppModalView>();
    popupObject->AddComponent<engine::Animator>();
    popup->askForLivesView = view;
    // The popup is enabled once its modal view, its animator and its link to the list are in
    // place.
    popupObject->SetActive(true);
    Frame();
    ASSERT_NE(popup->ModalView(), nullptr);
    // Opened first, so that the closed state checked at the end can come from the send and not
    // from a popup that never opened.
    popup->ModalView()->Open();

    Signal<AskForLivesPopupModalStarted>()->Dispatch();
    EXPECT_EQ(Layout(), "[Ann,+]");
    view->OnClickHandlerSend();
    EXPECT_EQ(AskedFriends(), std::vector<std::string>{"ann"}) << "only the old ask";
    EXPECT_FALSE(popup->ModalView()->IsOpen());
}

}  // namespace
}  // namespace Zintar::testing
