// The inbox popup over the real messages list (a real database, request
// models and lives) and the read-message popup: each start rebuilds both
// lists and opens the messages tab, the tab looks, the prizes tab's one
// scroll reset per opening, and the closes by button, back button and the
// out animation's end.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../../map/messages/InboxWorld.h"
#include "platform/engine/AnimatorController.h"
#include "popups/frame/PopupFrame.h"
#include "popups/inbox/ModalPopupMessage.h"
#include "popups/inbox/ModalPopupReadMessage.h"

namespace Zintar::testing {
namespace {

// Drives the inbox popup through its signals and click handlers and reads the outcome from the
// scene, the animator and the recorded sounds. A test calls Start, then MakeInbox, which joins the
// popup to the context while inactive, shares the fixture list's objects with it, and only then
// activates and opens it. Dispatching MessagesPopupModalStarted stands for one opening, and Frame
// lets the work of a frame run before the checks. Trigger and Taps use up what they report, so
// each check sees only what happened since the last one.
std::shared_ptr<const engine::AnimatorController> Triggers(const char* name) {
    // Both triggers are declared, but Idle is the one state and has no transition, so nothing in
    // the graph uses up a trigger that the popup sets and Trigger can still read it later.
    nlohmann::json graph = {{"parameters", nlohmann::json::array({{{"name", "AnimationIn"}, {"type", "Trigger"}},
                                                                  {{"name", "AnimationOut"}, {"type", "Trigger"}}})},
                            {"defaultState", "Idle"},
                            {"states", nlohmann::json::array({{{"name", "Idle"}}})}};
    return engine::AnimatorController::FromJson(name, graph);
}

struct Inbox : InboxWorld {
    // Null until MakeInbox has run; the scene object owns the component.
    ModalPopupMessage* popup = nullptr;

    void SetUp() override {
        InboxWorld::SetUp();
        // The signals are asked for in SetUp, before a test calls Start or joins a popup.
        Signal<MessagesPopupModalStarted>();
        Signal<MessagesPopupAnimationInFinished>();
        Signal<MessagesPopupAnimationOutFinished>();
        Signal<ReadMessagePopupAnimationOutFinished>();
    }
    // The popup joined before its first enable, as under the map's root.
    template <class V>
    V* Joined(const char* name, engine::SceneObject** made = nullptr) {
        auto* object = engine::SceneObject::Create(name);
        // The object stays inactive while its components are added and the view joins the context.
        // The caller must activate it afterwards, once the references are wired.
        object->SetActive(false);
        object->AddComponent<AppModalView>();
        object->AddComponent<engine::Animator>(Triggers(name));
        auto* view = object->AddComponent<V>();
        context.AddView(*view);
        // Optional result for a caller that needs the object itself; the read-message test leaves
        // it out and goes through the view.
        if (made) *made = object;
        return view;
    }
    void MakeInbox() {
        engine::SceneObject* object = nullptr;
        popup = Joined<ModalPopupMessage>("MessagePopup", &object);
        listObject->transform().SetParent(&object->transform(), false);
        popup->messagesListView = list;
        // The popup and the list share these objects: the content that a tab shows is the same
        // object under which the list puts its rows.
        popup->scrollRect = list->scrollRect;
        popup->contentMessage = list->parentMessages;
        popup->contentPrizes = list->parentPrizes;
        popup->tabMessagesEnabled = Child(*object, "TabMessagesOn");
        popup->tabMessagesDisabled = Child(*object, "TabMessagesOff");
        popup->tabPrizesEnabled = Child(*object, "TabPrizesOn");
        popup->tabPrizesDisabled = Child(*object, "TabPrizesOff");
        popup->checkAll = Child(*object, "CheckAll");
        // Activated only after every reference is set, because the first frame already opens the
        // messages tab and needs the contents, the looks and the scroll.
        object->SetActive(true);
        Frame();
        popup->ModalView()->Open();
    }
    // Which content shows, which looks show (messages on/off, prizes on/off), the scroll's content.
    std::string Tabs() const {
        auto shown = [](const engine::Ref<engine::SceneObject>& o) { return o.Get()->activeSelf() ? '1' : '0'; };
        std::string s;
        // Example: "messages 01100 scrolls messages" means the messages content is active,
        // messages-on is hidden, messages-off and prizes-on show, and prizes-off and checkAll are
        // hidden. On the prizes tab the digits become 10010.
        s += popup->contentMessage.Get()->activeSelf() ? "messages " : "prizes ";
        for (const auto* look : {&popup->tabMessagesEnabled, &popup->tabMessagesDisabled, &popup->tabPrizesEnabled,
                                 &popup->tabPrizesDisabled, &popup->checkAll})
            s += shown(*look);
        // A scroll without content gives "scrolls none"; content that is not the messages object
        // is reported as prizes.
        auto* rect = popup->scrollRect.Get()->content.Get();
        auto* content = rect ? &rect->sceneObject() : nullptr;
        s += content == popup->contentMessage.Get() ? " scrolls messages" : content ? " scrolls prizes" : " scrolls none";
        return s;
    }
    bool Trigger(engine::Component& view, const char* name) {
        auto* animator = view.GetComponent<engine::Animator>();
        // A trigger is read like a bool and then cleared. Without the reset, a second close in the
        // same test would pass on the trigger left by the first.
        const bool set = animator->GetBool(name);
        animator->ResetTrigger(name);
        return set;
    }
    std::size_t Rows() const { return list->messageElementsList.size(); }
};

TEST_F(Inbox, EveryStartRebuildsBothListsAndOpensTheMessagesTab) {
    Start();
    // No start signal has been sent yet, so the tab state checked next comes from the popup's
    // first frame alone.
    MakeInbox();
    EXPECT_EQ(Tabs(), "messages 01100 scrolls messages") << "the first frame opens the messages tab";

    Signal<MessagesPopupModalStarted>()->Dispatch();
    Frame();
    EXPECT_TRUE(Trigger(*popup, PopupFrame::AnimationIn));
    EXPECT_EQ(Rows(), 0u);
    EXPECT_EQ(list->parentMessages.Get()->transform().childCount(), 0) << "no open requests: an empty tab";
    EXPECT_EQ(list->parentPrizes.Get()->transform().childCount(), 0);
    EXPECT_TRUE(SendButtonHidden());

    // Empties the recorded sounds, so the check after the click sees just that one tap.
    Taps();
    popup->OnClickHandlerPrizes();
    EXPECT_EQ(Tabs(), "prizes 10010 scrolls prizes");
    EXPECT_EQ(Taps(), std::vector<std::string>{"menu-tap"});

    // The next opening finds a new request and starts on the messages tab again.
    Request("g1", "ann", "me", RequestType::gift, RequestStatus::Sent);
    // Sent after the request is stored and before the next start, which then has to list g1.
    sharedSignal->Dispatch({"request_state"});
    // Placed by hand under the prizes content. It must be gone after the start, which shows that
    // the prizes side is rebuilt as well, even with no prizes to list.
    Child(*list->parentPrizes.Get(), "Stale");
    Signal<MessagesPopupModalStarted>()->Dispatch();
    Frame();
    EXPECT_EQ(Tabs(), "messages 01100 scrolls messages");
    EXPECT_EQ(Rows(), 1u);
    EXPECT_EQ(list->parentPrizes.Get()->transform().childCount(), 0);
    // The request was stored as Sent; being listed by this opening moved it on to Received.
    EXPECT_EQ(StoredStatus("g1"), RequestStatus::Received);
}

TEST_F(Inbox, ThePrizesTabResetsItsScrollToTheTopOncePerOpening) {
    Start();
    MakeInbox();
    Signal<MessagesPopupModalStarted>()->Dispatch();
    auto* scroll = list->scrollRect.Get();
    // 1 is the top of the scroll, so 0.2 is a position that a reset visibly changes.
    scroll->verticalNormalizedPosition = 0.2f;

    popup->OnClickHandlerPrizes();
    Frame();
    EXPECT_EQ(scroll->verticalNormalizedPosition, 1.0f);
    EXPECT_TRUE(scroll->inertia);

    scroll->verticalNormalizedPosition = 0.2f;
    // Leaves the prizes tab and comes back within the same opening, where the one reset has
    // already been spent.
    popup->OnClickHandlerMessages();
    popup->OnClickHandlerPrizes();
    Frame();
    EXPECT_EQ(scroll->verticalNormalizedPosition, 0.2f) << "a later switch keeps the scroll";

    Signal<MessagesPopupModalStarted>()->Dispatch();
    // Written after the start signal, so the 1.0 expected below cannot be a value that the
    // dispatch itself had set.
    scroll->verticalNormalizedPosition = 0.2f;
    popup->OnClickHandlerPrizes();
    Frame();
    EXPECT_EQ(scroll->verticalNormalizedPosition, 1.0f) << "a new opening resets it once more";
}

// Takes both ways of closing through the same steps: sound, out trigger, still open, then closed
// by the signal that the out animation has ended.
TEST_F(Inbox, TheBackButtonAndTheCloseButtonCloseWithTheOutAnimation) {
    Start();
    MakeInbox();
    Signal<MessagesPopupModalStarted>()->Dispatch();
    Frame();
    Taps();
    EXPECT_TRUE(back->Press());
    EXPECT_EQ(Taps(), std::vector<std::string>{"menu-close"});
    EXPECT_TRUE(Trigger(*popup, PopupFrame::AnimationOut));
    EXPECT_TRUE(popup->ModalView()->IsOpen()) << "open until the out animation ends";
    // The end of the in animation may still arrive while the popup is closing, and it must not
    // close it.
    Signal<MessagesPopupAnimationInFinished>()->Dispatch();
    EXPECT_TRUE(popup->ModalView()->IsOpen());
    Signal<MessagesPopupAnimationOutFinished>()->Dispatch();
    EXPECT_FALSE(popup->ModalView()->IsOpen());

    // Opened again so that the close button starts from an open popup, as the back button did.
    popup->ModalView()->Open();
    popup->OnClickHandlerClose();
    EXPECT_EQ(Taps(), std::vector<std::string>{"menu-close"});
    EXPECT_TRUE(Trigger(*popup, PopupFrame::AnimationOut));
    Signal<MessagesPopupAnimationOutFinished>()->Dispatch();
    EXPECT_FALSE(popup->ModalView()->IsOpen());
    Signal<MessagesPopupAnimationOutFinished>()->Dispatch();  // a second end finds it closed

    // Destroyed at once and not at the end of a frame, so the two dispatches below run with the
    // view already gone. They have nothing to check except that they return.
    engine::DestroyImmediate(&popup->sceneObject());
    Signal<MessagesPopupModalStarted>()->Dispatch();  // nobody listens any more
    Signal<MessagesPopupAnimationOutFinished>()->Dispatch();
}

TEST_F(Inbox, TheReadMessagePopupAnimatesInAndOutAndLeavesTheBackButtonToTheInbox) {
    Request("a1", "ann", "me", RequestType::askFor, RequestStatus::Received);
    Start();
    MakeInbox();
    Signal<MessagesPopupModalStarted>()->Dispatch();
    Frame();
    auto* read = Joined<ModalPopupReadMessage>("ReadMessagePopup");
    // Same order as for the inbox: joined first, activated second, opened after a frame.
    read->sceneObject().SetActive(true);
    Frame();
    read->GetComponent<AppModalView>()->Open();

    // The click on the row reaches the read popup within this call; its in trigger is checked
    // without a frame in between.
    list->messageElementsList[0].Get()->OnClickHandlerOpenMessage();
    EXPECT_TRUE(Trigger(*read, PopupFrame::AnimationIn));
    Taps();
    read->OnClickHandlerClose();
    EXPECT_TRUE(Trigger(*read, PopupFrame::AnimationOut));
    // Closing the read popup plays "menu-tap", unlike the inbox, which plays "menu-close".
    EXPECT_EQ(Taps(), std::vector<std::string>{"menu-tap"});
    EXPECT_TRUE(read->GetComponent<AppModalView>()->IsOpen());
    Signal<ReadMessagePopupAnimationOutFinished>()->Dispatch();
    EXPECT_FALSE(read->GetComponent<AppModalView>()->IsOpen());
    EXPECT_TRUE(popup->ModalView()->IsOpen()) << "the inbox stays";

    // Pressed with the read popup already closed; the press must be taken and must start the
    // inbox's out animation.
    EXPECT_TRUE(back->Press());
    EXPECT_TRUE(Trigger(*popup, PopupFrame::AnimationOut)) << "the back button reaches the inbox";
}

}  // namespace
}  // namespace Zintar::testing
