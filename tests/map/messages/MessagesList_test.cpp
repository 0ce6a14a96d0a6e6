// The inbox's messages list on a real database: which requests become rows
// and how they read, the Sent requests marked Received, a gift accepted for
// one life (never twice), an ask answered with one gift (never a second open
// one), the tick boxes, the read-message popup and the prizes tab's scroll.
#include <gtest/gtest.h>

#include "InboxWorld.h"
#include "popups/frame/PopupFrame.h"

namespace Zintar::testing {
namespace {

using Messages = InboxWorld;

// Eight stored requests cover the choice. r1, r2 and r8 are asks or gifts to "me" that are Sent or
// Received, so they become rows. r3 is Claimed, r4 is Expired, r5 is addressed to cy, and r6 and
// r7 are an invite and a failed request, so none of those is shown.
TEST_F(Messages, RowsAreTheOpenAsksAndGiftsToThePlayerAndEverySentRequestToThePlayerIsMarkedReceived) {
    Request("r1", "ann", "me", RequestType::askFor, RequestStatus::Sent);
    Request("r2", "bob", "me", RequestType::gift, RequestStatus::Received);
    Request("r3", "ann", "me", RequestType::gift, RequestStatus::Claimed);
    Request("r4", "ann", "me", RequestType::askFor, RequestStatus::Expired);
    Request("r5", "ann", "cy", RequestType::gift, RequestStatus::Sent);
    Request("r6", "ann", "me", RequestType::invite, RequestStatus::Sent);
    Request("r7", "bob", "me", RequestType::failed, RequestStatus::Sent);
    Request("r8", "zed", "me", RequestType::gift, RequestStatus::Sent);
    Start();
    std::vector<std::size_t> received;
    // The listener stores the size of each list it is handed, so the later comparison with a
    // single 0 checks two things at once: one dispatch, and an empty list in it.
    Signal<RequestReceivedSignal>()->AddListener([&](const auto& list) { received.push_back(list.size()); });
    // The button is switched on and the scroll moved off the top first. Otherwise the checks after
    // Show() would pass even if building the list reset neither.
    list->sendButtonEnabled.Get()->SetActive(true);
    list->scrollRect.Get()->verticalNormalizedPosition = 0.3f;

    // The capture has to exist before Show(), because the missing name of zed is logged while the
    // rows are built.
    engine::LogCapture log;
    Show();
    Frame();
    // zed has no known name, yet r8 still gets its row, with empty text. The other two texts show
    // that asks and gifts are worded differently.
    EXPECT_EQ(Shown(), (std::vector<std::pair<std::string, std::string>>{
                           {"r1", "Ann asks you to send a life!"}, {"r2", "Bob sent you a life!"}, {"r8", ""}}));
    EXPECT_TRUE(log.Contains("Cannot get FriendName zed"));
    // Addresses and avatars are kept by row index. bob and zed have no picture address and hold an
    // empty string in their place, so index 1 still means r2 in both lists.
    EXPECT_EQ(list->imageUrls, (std::vector<std::string>{"http://127.0.0.1:1/ann.png", "", ""}));
    ASSERT_EQ(list->imageObjects.size(), 3u);
    EXPECT_EQ(list->imageObjects[1].Get(), Row("r2")->avatar.Get());
    EXPECT_EQ(Row("r1")->senderId, "ann");

    const struct {
        const char* id;
        RequestStatus status;
    } statuses[] = {{"r1", RequestStatus::Received}, {"r2", RequestStatus::Received}, {"r3", RequestStatus::Claimed},
                    {"r4", RequestStatus::Expired},  {"r5", RequestStatus::Sent},     {"r6", RequestStatus::Received},
                    {"r7", RequestStatus::Received}, {"r8", RequestStatus::Received}};
    // The marking is wider than the rows: r6 and r7 go from Sent to Received although they are not
    // shown. r5 stays Sent because its receiver is cy, and the settled r3 and r4 keep their
    // status.
    for (const auto& s : statuses) EXPECT_EQ(StoredStatus(s.id), s.status) << s.id;
    EXPECT_EQ(received, std::vector<std::size_t>{0}) << "one recount, with no list";
    EXPECT_TRUE(SendButtonHidden());
    EXPECT_EQ(list->scrollRect.Get()->verticalNormalizedPosition, 1.0f);

    // A second build replaces the rows: nothing left over from the first.
    Show();
    Frame();
    EXPECT_EQ(Shown().size(), 3u);
}

// The player starts with 4 lives and is full at 5, so the first gift fills the count and the later
// ones test the limit.
TEST_F(Messages, AcceptingAGiftClaimsItChargesOneLifeUnlessFullAndRemovesItsRowOnce) {
    Request("g1", "ann", "me", RequestType::gift, RequestStatus::Received);
    Request("g2", "bob", "me", RequestType::gift, RequestStatus::Sent);
    Request("a1", "bob", "me", RequestType::askFor, RequestStatus::Received);
    Start(4);
    auto refreshes = Count<RefreshMessagesUI>();
    Show();

    Row("g1")->OnClickHandlerAcceptEnergy();
    EXPECT_EQ(StoredStatus("g1"), RequestStatus::Claimed);
    EXPECT_EQ(Lives(), 5);
    EXPECT_EQ(sync->syncs, 1);
    EXPECT_EQ(*refreshes, 1);
    // The row is looked up again before a frame has run, so the list must drop it during the click
    // itself.
    EXPECT_EQ(Row("g1"), nullptr) << "out of the list at once";
    Frame();
    EXPECT_EQ(Shown(), (std::vector<std::pair<std::string, std::string>>{{"g2", "Bob sent you a life!"},
                                                                          {"a1", "Bob asks you to send a life!"}}));

    // A late second tap on the same request (or a stale row) grants nothing.
    ASSERT_TRUE(service->IsEnergyFull());
    // Going back from 5 to 4 makes room for a life. At full lives a wrongly repeated grant would
    // not show in the count.
    service->ConsumeEnergy(1);
    // The row of g1 is gone, so the call goes to the list by request id. The request is already
    // Claimed, and that leaves the count at 4.
    list->AcceptEnergy("g1");
    EXPECT_EQ(Lives(), 4);
    // The total rises from 1 to 2 over the consumed life and the repeated accept taken together.
    EXPECT_EQ(sync->syncs, 2);

    // Full lives: the gift is still claimed, and no life is added.
    service->ChargeEnergy(1, false);
    Row("g2")->OnClickHandlerAcceptEnergy();
    EXPECT_EQ(StoredStatus("g2"), RequestStatus::Claimed);
    EXPECT_EQ(Lives(), 5);
    EXPECT_EQ(StoredStatus("a1"), RequestStatus::Received);
    Frame();
    // Both gifts are claimed by now, which leaves the ask a1 as the single row.
    EXPECT_EQ(Shown().size(), 1u);
}

// Two asks differ in one point: bob already holds the open gift "old" from the player, and ann
// holds none. Both asks must be closed, but a new gift goes to ann alone.
TEST_F(Messages, AnsweringAnAskClaimsItAndSendsOneGiftUnlessTheFriendHasAnOpenGiftFromThePlayer) {
    Request("a1", "ann", "me", RequestType::askFor, RequestStatus::Received);
    Request("a2", "bob", "me", RequestType::askFor, RequestStatus::Received);
    Request("old", "me", "bob", RequestType::gift, RequestStatus::Received);
    Start();
    Show();
    // Counts stored gifts from the player to one friend whatever their status. "old" is therefore
    // included, and bob's count is 1 before and after his ask is answered, while ann's goes from 0
    // to 1.
    auto gifts = [&](const std::string& to) {
        int n = 0;
        for (const auto& row : StoredRequests())
            if (row.sender == "me" && row.receiver == to && row.type == RequestType::gift) ++n;
        return n;
    };

    Row("a1")->OnClickHandlerSendEnergy();
    EXPECT_EQ(StoredStatus("a1"), RequestStatus::Claimed);
    EXPECT_EQ(gifts("ann"), 1);
    Row("a2")->OnClickHandlerSendEnergy();
    EXPECT_EQ(StoredStatus("a2"), RequestStatus::Claimed);
    EXPECT_EQ(gifts("bob"), 1) << "bob still holds the open gift";
    // One sync follows each of the two answers, including the one that sent no new gift.
    EXPECT_EQ(sync->syncs, 2);
    EXPECT_TRUE(list->messageElementsList.empty());

    // Calls the list directly, since the row left with the first answer. The stored Claimed status
    // is what stops a second gift.
    list->SendEnergy("a1", "ann");
    EXPECT_EQ(gifts("ann"), 1) << "a claimed ask is not answered twice";
    EXPECT_EQ(Lives(), 3) << "answering gives no life";
}

// The box and the rows drive each other, so the test changes one side at a time and checks that a
// change does not bounce back.
TEST_F(Messages, TheSelectAllBoxFollowsTheRowsAndSetsThemWithoutUntickingOnItsOwn) {
    Start();
    Show();
    list->selectAllToggle.Get()->SetIsOn(true);
    list->SetAllToggleCheck();
    EXPECT_FALSE(list->selectAllToggle.Get()->isOn()) << "no rows: the box stays off";

    Request("a1", "ann", "me", RequestType::askFor, RequestStatus::Received);
    Request("g1", "bob", "me", RequestType::gift, RequestStatus::Received);
    Request("g2", "ann", "me", RequestType::gift, RequestStatus::Received);
    // These requests are stored after Start(), so a request_state signal is dispatched before the
    // list is built again.
    sharedSignal->Dispatch({"request_state"});
    Show();
    list->selectAllToggle.Get()->SetIsOn(true);
    for (const char* id : {"a1", "g1", "g2"}) EXPECT_TRUE(Row(id)->ticked()) << id;

    // Unticking one of three rows clears the box. If that change were handled like a player's
    // click on the box, a1 and g2 would lose their ticks too.
    Row("g1")->toggle.Get()->SetIsOn(false);
    EXPECT_FALSE(list->selectAllToggle.Get()->isOn());
    EXPECT_TRUE(Row("a1")->ticked() && Row("g2")->ticked()) << "the box's change does not reach the rows";
    // With g1 back, three of three rows are ticked, and the box follows without being touched.
    Row("g1")->toggle.Get()->SetIsOn(true);
    EXPECT_TRUE(list->selectAllToggle.Get()->isOn());

    list->selectAllToggle.Get()->SetIsOn(false);
    for (const char* id : {"a1", "g1", "g2"}) EXPECT_FALSE(Row(id)->ticked()) << id;
    // Switched on beforehand so that the hidden state checked below has to come from the two calls
    // that follow.
    list->sendButtonDisabled.Get()->SetActive(true);
    list->OnClickHandlerSend();
    list->CheckSendButton(1);
    EXPECT_TRUE(SendButtonHidden());
    EXPECT_EQ(StoredStatus("g1"), RequestStatus::Received) << "the send button sends nothing";
}

TEST_F(Messages, ARowOpensTheReadMessagePopupOnTopOfTheInbox) {
    Request("a1", "ann", "me", RequestType::askFor, RequestStatus::Received);
    Start();
    Show();
    // Counting has to begin before the click, or the popup's started signal would be missed.
    auto started = Count<ReadMessagePopupModalStarted>();
    Taps();
    Row("a1")->OnClickHandlerOpenMessage();
    ASSERT_EQ(modality->added.size(), 1u);
    EXPECT_EQ(modality->added[0].path, PopupPaths::ReadMessage);
    EXPECT_EQ(modality->added[0].mask, IModalMaskType::Masked);
    EXPECT_TRUE(modality->added[0].overriding);
    EXPECT_TRUE(modality->added[0].stacking);
    EXPECT_EQ(*started, 1);
    EXPECT_EQ(Taps(), std::vector<std::string>{"menu-tap"});

    // A row that lost its list does nothing.
    auto* row = Row("a1");
    row->messagesListView = nullptr;
    row->OnClickHandlerOpenMessage();
    row->OnClickHandlerSendEnergy();
    // The size is still 1 from the first click, so the second open added no popup, and the
    // unchanged status shows that the send did not reach the request either.
    EXPECT_EQ(modality->added.size(), 1u);
    EXPECT_EQ(StoredStatus("a1"), RequestStatus::Received);
}

TEST_F(Messages, APictureGoesToTheAvatarOfItsIndexInTheNewestBuild) {
    Request("a1", "ann", "me", RequestType::askFor, RequestStatus::Received);
    Request("g1", "bob", "me", RequestType::gift, RequestStatus::Received);
    Start();
    Show();
    // A sprite without a texture is enough, because the checks compare which sprite object an
    // avatar holds.
    auto sprite = std::make_shared<engine::Sprite>("pic", nullptr);
    // Rows keep the order a1, g1, so index 1 is g1's avatar and a1's stays empty.
    list->PictureLoaderCallback(sprite, 1);
    EXPECT_EQ(Row("g1")->avatar.Get()->sprite, sprite);
    EXPECT_EQ(Row("a1")->avatar.Get()->sprite, nullptr);
    // Two rows make 0 and 1 the valid indexes; -1 and 2 lie just outside on either side.
    for (int index : {-1, 2}) list->PictureLoaderCallback(sprite, index);  // outside the list: ignored
    list->PictureLoaderCallback(nullptr, 1);
    EXPECT_EQ(Row("g1")->avatar.Get()->sprite, sprite) << "a failed picture leaves the avatar";

    // Removing a1 does not renumber the pictures: until the next build index 0 still stands for
    // the removed avatar, and a late picture for it must do no harm.
    Row("a1")->OnClickHandlerSendEnergy();
    Frame();
    list->PictureLoaderCallback(sprite, 0);  // its avatar is gone with its row
    Show();
    list->PictureLoaderCallback(sprite, 0);
    EXPECT_EQ(Row("g1")->avatar.Get()->sprite, sprite) << "index 0 of the rebuild is bob's new row";
}

TEST_F(Messages, ThePrizesTabIsEmptiedAndItsScrollResetOnceOnTheNextFrame) {
    Start();
    // Put under the prizes parent by hand, so the later child count of 0 proves that ShowPrizes()
    // clears what it finds there.
    Child(*list->parentPrizes.Get(), "Leftover");
    auto* scroll = list->scrollRect.Get();
    list->ShowPrizes();
    Frame();
    EXPECT_EQ(list->parentPrizes.Get()->transform().childCount(), 0);
    EXPECT_TRUE(list->prizeElementsList.empty());

    scroll->verticalNormalizedPosition = 0.4f;
    // A moving scroll makes the reset visible: without clearing the velocity, the content would
    // drift away from the top once inertia is back.
    scroll->velocity = {0, 3};
    // The reset takes two steps. Inertia goes off at once, and the next frame moves the scroll to
    // the top, clears the velocity and turns inertia on again.
    list->CheckPrizesScroll();
    EXPECT_FALSE(scroll->inertia);
    EXPECT_EQ(scroll->verticalNormalizedPosition, 0.4f) << "not before the next frame";
    Frame();
    EXPECT_TRUE(scroll->inertia);
    EXPECT_EQ(scroll->verticalNormalizedPosition, 1.0f);
    EXPECT_EQ(scroll->velocity.y, 0.0f);

    // No ShowPrizes() came in between, so the check has nothing left to do and the player's
    // position of 0.4 survives.
    scroll->verticalNormalizedPosition = 0.4f;
    list->CheckPrizesScroll();
    Frame();
    EXPECT_EQ(scroll->verticalNormalizedPosition, 0.4f) << "once per build";
    // A new build moves the scroll to the top at once and also makes the next CheckPrizesScroll()
    // work again, as the following lines show.
    list->ShowPrizes();
    EXPECT_EQ(scroll->verticalNormalizedPosition, 1.0f);
    scroll->verticalNormalizedPosition = 0.4f;
    list->CheckPrizesScroll();
    Frame();
    EXPECT_EQ(scroll->verticalNormalizedPosition, 1.0f);
}

}  // namespace
}  // namespace Zintar::testing
