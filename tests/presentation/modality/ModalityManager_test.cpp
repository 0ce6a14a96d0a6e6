// The popup manager over real handles and views: one current popup, the
// stack and the queue with their promotion order, the mask and its taps,
// failed opens, and closing everything.
#include "PopupWorld.h"

#include "contracts/presentation/NullModalityManager.h"

namespace Zintar::testing {
namespace {

// Popups A, B and C close at once; Slow stays in its closing state until the test finishes it;
// NoView can be instantiated but fails to open.
struct ModalityManagerTest : PopupWorld {
    ModalityManagerTest() {
        Popup("Popups/A", "A");
        Popup("Popups/B", "B");
        Popup("Popups/C", "C");
        Popup("Popups/Slow", "Slow", true);
        NoViewTemplate("Popups/NoView", "NoView");
    }
};

TEST_F(ModalityManagerTest, APopupOnAnEmptyScreenShowsTheMaskUntilItCloses) {
    EXPECT_EQ(manager->ModalsParent(), popups);
    EXPECT_FALSE(manager->IsModalPresent());
    EXPECT_EQ(manager->ModalName(), "");
    auto a = Handle("Popups/A");
    // Add gives back the handle it was given. The first flag asks for opening now instead of
    // queueing; the second says whether the popup that gets covered stays visible.
    EXPECT_EQ(manager->Add(a, true, false), a);
    EXPECT_TRUE(MaskShown());
    EXPECT_TRUE(manager->IsModalPresent());
    EXPECT_EQ(manager->ModalName(), "A");
    ASSERT_TRUE(Shown(a));
    EXPECT_EQ(a->View()->sceneObject().transform().parent(), &popups->transform());
    a->Close();
    EXPECT_FALSE(MaskShown());
    EXPECT_FALSE(manager->IsModalPresent());
    EXPECT_EQ(a->View(), nullptr);  // released by the manager
}

// The popup that opens on the empty screen decides about the mask. B asks for one by default, but
// it comes on top of A and so does not switch it on.
TEST_F(ModalityManagerTest, ANonMaskedFirstPopupKeepsTheMaskHiddenForPopupsOverIt) {
    manager->Add(Handle("Popups/A", IModalMaskType::NonMasked), true, false);
    EXPECT_FALSE(MaskShown());
    manager->Add(Handle("Popups/B"), true, false);
    EXPECT_FALSE(MaskShown());
}

// The flag passed with a popup concerns the one directly under it. B keeps A visible, C hides B,
// and A is not touched again when C arrives. The stack lists the covered popups from the oldest to
// the newest and leaves out the current one.
TEST_F(ModalityManagerTest, StackingKeepsThePopupBehindShownOverridingHidesIt) {
    auto p1 = Handle("Popups/A"), p2 = Handle("Popups/B"), p3 = Handle("Popups/C");
    manager->Add(p1, true, false);
    manager->Add(p2, true, true);
    EXPECT_TRUE(Shown(p1));
    manager->Add(p3, true, false);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(Shown(p1));
    EXPECT_FALSE(Shown(p2));
    EXPECT_EQ(manager->ModalName(), "C");

    // Closing the current popup takes the newest entry off the stack and shows it again, so C
    // gives way to B and B to A. The mask stays on until the last one is gone.
    p3->Close();
    EXPECT_EQ(manager->ModalName(), "B");
    EXPECT_TRUE(Shown(p2));
    p2->Close();
    EXPECT_EQ(manager->ModalName(), "A");
    EXPECT_TRUE(manager->SustainedModals().empty());
    EXPECT_TRUE(MaskShown());
}

TEST_F(ModalityManagerTest, TheQueueIsUsedOnlyWhileAPopupIsCurrentAndOpensFirstInFirstOut) {
    auto a = Handle("Popups/A"), b = Handle("Popups/B"), c = Handle("Popups/C");
    manager->Add(a, false, false);
    EXPECT_EQ(manager->ModalName(), "A");  // empty screen: opened at once
    manager->Add(b, false, false);
    manager->Add(c, false, false);
    EXPECT_EQ(manager->QueueModals().size(), 2u);
    // A waiting handle has no view yet: its popup is instantiated when its turn comes, not when it
    // is queued.
    EXPECT_EQ(b->View(), nullptr);
    a->Close();
    EXPECT_EQ(manager->ModalName(), "B");
    // The mask has to stay on while one popup replaces another, and goes off when the queue has
    // run out.
    EXPECT_TRUE(MaskShown());
    b->Close();
    EXPECT_EQ(manager->ModalName(), "C");
    c->Close();
    EXPECT_FALSE(manager->IsModalPresent());
    EXPECT_FALSE(MaskShown());
}

TEST_F(ModalityManagerTest, AMissingTemplateOverAPopupBringsThatPopupBack) {
    auto a = Handle("Popups/A");
    manager->Add(a, true, false);
    // A is already hidden and on the stack when the open of the missing template fails. The
    // failure reaches the manager as a completed close, so A is promoted just as after a normal
    // close.
    manager->Add(Handle("Popups/Missing"), true, false);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "AppModalHandle: Open prefab Popups/Missing not found"));
    EXPECT_EQ(manager->ModalName(), "A");
    EXPECT_TRUE(Shown(a));
    EXPECT_TRUE(manager->SustainedModals().empty());
    EXPECT_TRUE(MaskShown());
}

// With nothing on the stack or in the queue to promote, the failed open has to leave no current
// popup and no mask behind.
TEST_F(ModalityManagerTest, AMissingTemplateOnAnEmptyScreenLeavesItEmpty) {
    manager->Add(Handle("Popups/Missing"), true, false);
    EXPECT_FALSE(manager->IsModalPresent());
    EXPECT_FALSE(MaskShown());
}

TEST_F(ModalityManagerTest, AQueuedPopupThatFailsIsDroppedAndTheNextOneOpens) {
    auto a = Handle("Popups/A"), c = Handle("Popups/C");
    manager->Add(a, true, false);
    manager->Add(Handle("Popups/NoView"), false, false);
    manager->Add(c, false, false);
    // One call runs the whole chain: A closes, the popup without a view is promoted and fails, and
    // its completion promotes C. The manager must therefore cope with a completion that arrives
    // while it is still opening a popup.
    a->Close();
    EXPECT_EQ(manager->ModalName(), "C");
    EXPECT_TRUE(manager->QueueModals().empty());
    c->Close();
    EXPECT_FALSE(MaskShown());
}

TEST_F(ModalityManagerTest, APopupClosedWhileOnTheStackLeavesTheFrontAlone) {
    auto a = Handle("Popups/A"), b = Handle("Popups/B");
    manager->Add(a, true, true);
    manager->Add(b, true, true);
    // A is not the current popup here, so its close just takes it off the stack and releases it.
    // When B closes later, nothing is left to come back.
    a->Close();
    EXPECT_EQ(manager->ModalName(), "B");
    EXPECT_TRUE(manager->SustainedModals().empty());
    EXPECT_EQ(a->View(), nullptr);
    b->Close();
    EXPECT_FALSE(MaskShown());
}

TEST_F(ModalityManagerTest, CloseAllModalsClosesTheCurrentOneAndEmptiesTheLists) {
    // With no popup on the screen the call must do nothing.
    manager->CloseAllModals();
    EXPECT_FALSE(manager->IsModalPresent());

    auto a = Handle("Popups/A"), b = Handle("Popups/B");
    manager->Add(a, true, false);
    manager->Add(b, true, false);
    // B's close completes inside the call, so A leaves the stack and becomes current before the
    // lists are emptied. That is why A survives a call that closes everything.
    manager->CloseAllModals();  // b closes at once, a is promoted
    EXPECT_EQ(manager->ModalName(), "A");
    EXPECT_TRUE(manager->SustainedModals().empty());

    auto slow = Handle("Popups/Slow"), c = Handle("Popups/C");
    manager->Add(slow, true, false);
    manager->Add(c, false, false);
    // This time the current popup's close is still pending when the lists are emptied. A on the
    // stack and C in the queue are dropped first, so nothing remains to be promoted later.
    manager->CloseAllModals();  // the slow view is still closing
    EXPECT_TRUE(manager->SustainedModals().empty());
    EXPECT_TRUE(manager->QueueModals().empty());
    // The listed popups are neither closed nor released.
    EXPECT_NE(a->View(), nullptr);
    // The cast holds because the Slow template is built with this view class. Finishing the close
    // now finds both lists empty and leaves the screen free, and C has never been opened.
    static_cast<SlowCloseView*>(slow->View())->FinishClose();
    EXPECT_FALSE(manager->IsModalPresent());
    EXPECT_FALSE(MaskShown());
    EXPECT_EQ(c->View(), nullptr);
}

TEST_F(ModalityManagerTest, ATapOnTheMaskClosesOnlyAPopupThatAsksForIt) {
    auto masked = Handle("Popups/A");
    manager->Add(masked, true, false);
    ASSERT_TRUE(MaskShown());
    // The tap does reach the mask, as the result shows, but a popup of the plain masked type stays
    // open.
    EXPECT_TRUE(engine::UiPointer::Tap(*mask));
    EXPECT_EQ(manager->ModalName(), "A");

    auto outside = Handle("Popups/B", IModalMaskType::CloseOnOutSideTap);
    manager->Add(outside, true, true);
    // The mask type of the current popup counts, not that of the one under it: B closes on the
    // tap, and A comes back although it would have ignored the same tap.
    engine::UiPointer::Tap(*mask);
    EXPECT_EQ(manager->ModalName(), "A");
    EXPECT_EQ(outside->View(), nullptr);
}

TEST_F(ModalityManagerTest, APopupMovedBehindWhileClosingIsNotKeptOnTheStack) {
    auto a = Handle("Popups/A"), slow = Handle("Popups/Slow"), b = Handle("Popups/B");
    manager->Add(a, true, false);
    manager->Add(slow, true, false);
    slow->Close();  // closing, waiting for its presentation
    // Add moves the closing popup behind, which completes its close in the middle of the call and
    // promotes A. A must then be moved behind as well before B opens. Starting from a stack of A
    // with Slow in front, the result is A alone on the stack under B.
    manager->Add(b, true, false);
    // The slow popup's close completed when it was moved behind; a came back
    // and was moved behind in its turn.
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(manager->ModalName(), "B");
    b->Close();
    EXPECT_EQ(manager->ModalName(), "A");
    a->Close();
    EXPECT_FALSE(manager->IsModalPresent());
}

TEST_F(ModalityManagerTest, ANullHandleIsRefused) {
    EXPECT_THROW(manager->Add(nullptr, true, false), std::invalid_argument);
}

// Without the canvas the popups and mask pointers stay null, so MaskShown(), which reads the mask,
// must not be called in these tests.
struct NoCanvasTest : PopupWorld {
    NoCanvasTest() : PopupWorld(false) {}
};

TEST_F(NoCanvasTest, WithoutACanvasTheErrorIsLoggedAndPopupsStillOpen) {
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "cannot find parent canvas in scene"));
    // The template is added here because this fixture derives straight from PopupWorld and has
    // none of the popups registered above.
    Popup("Popups/A", "A");
    auto a = Handle("Popups/A");
    manager->Add(a, true, false);
    EXPECT_EQ(manager->ModalName(), "A");
    a->Close();
    EXPECT_FALSE(manager->IsModalPresent());
}

// Add hands the handle back without opening it, so its view stays null, while the manager still
// reports a popup as present. Code that waits for a free screen will therefore not go ahead with
// this manager.
TEST(NullModalityManagerTest, TheScreenAlwaysCountsAsTaken) {
    NullModalityManager manager;
    auto h = std::make_shared<AppModalHandle<>>("Popups/A");
    EXPECT_EQ(manager.Add(h, true, false), h);
    EXPECT_TRUE(manager.IsModalPresent());
    EXPECT_EQ(manager.ModalName(), "NullModal");
    EXPECT_EQ(h->View(), nullptr);
}

}  // namespace
}  // namespace Zintar::testing
