// The popup frame on the real popup manager, object pool, animator and map
// relay: one opening from Add to the pool, the flag pairs the openers use,
// the mask, the back button with plain popups on top, pooled reuse, and the
// pool swap of the map and level scenes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FramePopups.h"
#include "MetaPopupWorld.h"
#include "contracts/popups/MenuPopupSignals.h"
#include "contracts/popups/ShopSignals.h"
#include "popups/frame/PopupFrame.h"

namespace Zintar::testing {
namespace {

using SettingsView = FramedPopup<SettingsPopupModalStarted, SettingsPopupAnimationOutFinished>;
using CharacterView = FramedPopup<CharacterSelectionModalStarted, CharacterSelectionPopupAnimationOutFinished>;
using YearBookView = FramedPopup<ModalYearBookStarted, ModalYearBookOutFinished>;
using RateUsView = PlainPopup<RateUsModalStarted, RateUsAnimationOutFinished>;

struct PopupFrameTest : MetaPopupWorld {
    // The signals are bound first and the templates registered after. The year book and rate-us
    // templates pass an empty in event, so their opening clips end without a signal.
    PopupFrameTest() {
        // Bound before any view is made: a pooled view is injected when the pool creates it.
        BindSignals<SettingsPopupModalStarted, CharacterSelectionModalStarted, ModalYearBookStarted, RateUsModalStarted>();
        Template(PopupPaths::Settings, "SettingsPopup", "AnimEventSettingsPopupAnimationInFinished",
                 "AnimEventSettingsPopupAnimationOutFinished", [](auto& o) { o.template AddComponent<SettingsView>(); });
        Template(PopupPaths::CharacterSelection, "CharacterSelectionPopup", "AnimEventCharacterAnimationInFinished",
                 "AnimEventCharacterAnimationOutFinished", [](auto& o) { o.template AddComponent<CharacterView>(); });
        Template(PopupPaths::YearBook, "AllCharactersPopUp", "", "AnimModalYearBookFadeOutFinished",
                 [](auto& o) { o.template AddComponent<YearBookView>(); });
        Template(PopupPaths::RateUs, "RateUsPopUp", "", "AnimEventRateUsAnimationOutFinished",
                 [](auto& o) { o.template AddComponent<RateUsView>(); });
    }
    // The defaults hide whatever popup is current. Passing true for stacking as well leaves the
    // current one visible underneath.
    std::shared_ptr<AppModalHandle<>> Settings(bool overriding = true, bool stacking = false) {
        return PopupFrame::Open(manager, PopupPaths::Settings, IModalMaskType::Masked, overriding, stacking,
                                Signal<SettingsPopupModalStarted>());
    }
    std::shared_ptr<AppModalHandle<>> Characters() {
        return PopupFrame::Open(manager, PopupPaths::CharacterSelection, IModalMaskType::Masked, true, false,
                                Signal<CharacterSelectionModalStarted>());
    }
    std::shared_ptr<AppModalHandle<>> YearBook() {
        return PopupFrame::Open(manager, PopupPaths::YearBook, IModalMaskType::Masked, true, false,
                                Signal<ModalYearBookStarted>());
    }
    // The mask and stacking are left to the caller, because the tests use this plain popup both
    // alone on the screen and on top of another.
    std::shared_ptr<AppModalHandle<>> RateUs(IModalMaskType mask, bool stacking) {
        return PopupFrame::Open(manager, PopupPaths::RateUs, mask, true, stacking, Signal<RateUsModalStarted>());
    }
    template <class V>
    static V* ViewOf(const std::shared_ptr<AppModalHandle<>>& h) {
        // The handle leads to the modal view, and the test's own view is a sibling component on
        // that object. The result is null for a null handle, for a handle without a view and when
        // the object has no V.
        return h && h->View() ? h->View()->template GetComponent<V>() : nullptr;
    }
    // Plays the popup's out clip to its relay event.
    template <class V>
    static void CloseByAnimation(const std::shared_ptr<AppModalHandle<>>& h) {
        // The popup must still be open with a V on it, as the result is used unchecked. Clip then
        // steps far enough for the out event to come back through the relay and close the modal.
        ViewOf<V>(h)->RequestClose();
        Clip();
    }
};

TEST_F(PopupFrameTest, OneOpeningRunsFromAddThroughBothClipsBackIntoThePool) {
    pool->AddToPool(PopupPaths::Settings, 1);
    // Both counters are attached before the opening, since they miss anything dispatched earlier.
    auto inFinished = Count<SettingsPopupAnimationInFinished>();
    auto outFinished = Count<SettingsPopupAnimationOutFinished>();

    auto handle = Settings();
    auto* view = ViewOf<SettingsView>(handle);
    ASSERT_NE(view, nullptr);
    // Started inside the opener's call: the view taken from the pool heard it.
    EXPECT_EQ(view->starts, 1);
    EXPECT_TRUE(MaskShown());
    EXPECT_TRUE(pool->IsInstanceAllocated(&view->sceneObject()));

    Clip();
    EXPECT_EQ(*inFinished, 1);
    EXPECT_EQ(*outFinished, 0);
    // The open popup is registered with the back button exactly once; after the close below the
    // list must be empty again.
    ASSERT_EQ(back->listeners.size(), 1u);

    CloseByAnimation<SettingsView>(handle);
    EXPECT_EQ(*outFinished, 1);
    EXPECT_FALSE(manager->IsModalPresent());
    EXPECT_FALSE(MaskShown());
    EXPECT_TRUE(back->listeners.empty());
    // The view pointer is still usable after the close because the pool keeps the instance: it is
    // merely inactive and free for the next opening.
    EXPECT_FALSE(pool->IsInstanceAllocated(&view->sceneObject()));
    EXPECT_FALSE(view->sceneObject().activeSelf());
}

TEST_F(PopupFrameTest, APooledPopupOpenedAgainIsTheSameInstanceStartedAfresh) {
    pool->AddToPool(PopupPaths::Settings, 1);
    auto first = Settings();
    auto* view = ViewOf<SettingsView>(first);
    Clip();
    // Leaves a mark on the instance, so that the check for "fresh" below proves that the second
    // start reset it.
    view->content = "changed by the first opening";
    CloseByAnimation<SettingsView>(first);

    auto second = Settings();
    // The handle belongs to one opening and the view to the pool, so the handle differs while the
    // view is the same. Code that keeps an old handle cannot take it for the new opening.
    EXPECT_NE(second, first);
    EXPECT_EQ(ViewOf<SettingsView>(second), view);
    EXPECT_EQ(view->starts, 2);
    EXPECT_EQ(view->content, "fresh");
    Clip();
    EXPECT_TRUE(Shown(second));
}

TEST_F(PopupFrameTest, OverridingOpeningsHideTheCurrentAndClosingReturnsEachAsItWas) {
    auto characters = Characters();
    Clip();
    // Stands for state the player built up in the popup, which must survive being hidden twice
    // over.
    ViewOf<CharacterView>(characters)->content = "scrolled to a costume";

    auto settings = Settings();  // as the shop from character selection
    Clip();
    EXPECT_FALSE(Shown(characters));
    auto yearBook = YearBook();
    Clip();
    EXPECT_FALSE(Shown(settings));
    // The two sustained popups are the character selection and the settings; the year book is the
    // current one and is not in this list.
    ASSERT_EQ(manager->SustainedModals().size(), 2u);

    // Each close uncovers one layer: first the settings return while the character selection stays
    // hidden, then that returns as well.
    CloseByAnimation<YearBookView>(yearBook);
    EXPECT_EQ(manager->Current(), settings);
    EXPECT_TRUE(Shown(settings));
    EXPECT_FALSE(Shown(characters));

    CloseByAnimation<SettingsView>(settings);
    EXPECT_EQ(manager->Current(), characters);
    EXPECT_TRUE(Shown(characters));
    EXPECT_EQ(ViewOf<CharacterView>(characters)->content, "scrolled to a costume");
    // Still one start: coming back into view does not dispatch the started signal again, which is
    // why the content was not reset.
    EXPECT_EQ(ViewOf<CharacterView>(characters)->starts, 1);
}

TEST_F(PopupFrameTest, StackingOpensOnTopOfTheStillVisibleCurrent) {
    auto settings = Settings();
    Clip();
    // Overriding is also true here, so it is the stacking flag that keeps the settings visible.
    auto notice = RateUs(IModalMaskType::Masked, true);
    Clip();
    EXPECT_TRUE(Shown(settings));
    EXPECT_TRUE(Shown(notice));
    EXPECT_EQ(manager->Current(), notice);

    CloseByAnimation<RateUsView>(notice);
    EXPECT_EQ(manager->Current(), settings);
    EXPECT_TRUE(Shown(settings));
    // The mask stays because the masked settings popup below is still open.
    EXPECT_TRUE(MaskShown());
}

TEST_F(PopupFrameTest, TheMaskFollowsThePopupOpenedOnAnEmptyScreen) {
    auto unmasked = RateUs(IModalMaskType::NonMasked, false);
    // Checked without stepping a frame: the popup is shown as soon as the opener returns, while
    // its in clip has yet to play.
    EXPECT_TRUE(Shown(unmasked));
    EXPECT_FALSE(MaskShown());
    Clip();
    CloseByAnimation<RateUsView>(unmasked);

    auto settings = Settings();
    Clip();
    // The unmasked popup on top does not take away the mask that the settings brought, neither on
    // opening nor on closing. The mask goes when the settings close.
    auto above = RateUs(IModalMaskType::NonMasked, true);
    Clip();
    EXPECT_TRUE(MaskShown());
    CloseByAnimation<RateUsView>(above);
    EXPECT_TRUE(MaskShown());
    CloseByAnimation<SettingsView>(settings);
    EXPECT_FALSE(MaskShown());
}

TEST_F(PopupFrameTest, ABackPressPassesOverAPlainPopupToTheListenerBelow) {
    auto settings = Settings();
    Clip();
    auto plain = RateUs(IModalMaskType::Masked, true);
    Clip();
    // Two popups are open but there is one listener, since the plain view does not register for
    // the back button.
    ASSERT_EQ(back->listeners.size(), 1u);

    // Taken before the press, because no pool was filled in this test and the closed instance is
    // destroyed, not kept. No frame may be stepped between the press and the read of its counter.
    auto* below = ViewOf<SettingsView>(settings);
    back->Press();
    EXPECT_EQ(below->presses, 1);  // read before the end of the frame destroys it
    EXPECT_TRUE(Shown(plain));

    // With only the plain popup up the press reaches the scene's own handling.
    CloseByAnimation<RateUsView>(plain);
    Clip();
    auto alone = RateUs(IModalMaskType::Masked, false);
    Clip();
    // Compared with the count just before, so that earlier presses do not matter.
    const int before = back->defaults;
    back->Press();
    EXPECT_EQ(back->defaults, before + 1);
    EXPECT_TRUE(Shown(alone));
}

TEST_F(PopupFrameTest, EveryInstanceHearsTheFinishedSignalAlsoOnesWaitingInThePool) {
    // Two instances are pooled but one is opened, so the other listens while it waits.
    pool->AddToPool(PopupPaths::Settings, 2);
    auto handle = Settings();
    Clip();
    CloseByAnimation<SettingsView>(handle);
    int views = 0, heard = 0;
    // Once closed, both instances sit directly under the kernel object. Children without the
    // settings view, such as the canvas, are skipped. Each of the two heard the signal once, so
    // the sum is 1 + 1 = 2, and the waiting one was kept from closing by its IsOpen check.
    for (int i = 0; i < kernelObject->transform().childCount(); ++i) {
        if (auto* v = kernelObject->transform().GetChild(i)->sceneObject().GetComponent<SettingsView>()) {
            ++views;
            heard += v->heardOut;
            EXPECT_FALSE(v->ModalView()->IsOpen());
        }
    }
    EXPECT_EQ(views, 2);
    EXPECT_EQ(heard, 2);
    EXPECT_FALSE(manager->IsModalPresent());
}

TEST_F(PopupFrameTest, OpeningWithoutATemplateStillDispatchesTheStartedSignal) {
    auto started = Count<SettingsPopupModalStarted>();
    auto handle = PopupFrame::Open(manager, "Prefabs/Popup/Map/Nowhere", IModalMaskType::Masked, true, false,
                                   Signal<SettingsPopupModalStarted>());
    // Listeners of a started signal therefore cannot take it as proof that a popup is on the
    // screen.
    EXPECT_EQ(*started, 1);
    EXPECT_FALSE(manager->IsModalPresent());
    EXPECT_FALSE(MaskShown());
}

// Looks at direct children and at the exact name, so callers have to include the "(Clone)" suffix
// that instances carry.
int Instances(engine::SceneObject& parent, const std::string& name) {
    int n = 0;
    for (int i = 0; i < parent.transform().childCount(); ++i)
        n += parent.transform().GetChild(i)->sceneObject().name() == name ? 1 : 0;
    return n;
}

TEST_F(PopupFrameTest, TheMapAndLevelScenesSwapTheirPooledPopups) {
    // The first entries of the two lists serve as samples, one for each scene.
    const std::string levelPath = GameDefinitions::modalityPopupsForPoolLevel[0];
    const std::string mapPath = GameDefinitions::modalityPopupsForPoolMap[0];
    // A bare modal view is enough for these templates, as the test pools them but does not open
    // them.
    engine::Resources::AddTemplate(levelPath, "PausePanel", [](auto& o) { o.template AddComponent<AppModalView>(); });
    engine::Resources::AddTemplate(mapPath, "PreLevelPopup", [](auto& o) { o.template AddComponent<AppModalView>(); });
    // The settings template is registered by the fixture and is on the map's list.
    pool->AddToPool(levelPath, 1);

    PopupFrame::PreparePoolForMap(*pool);
    // The repeated call checks that preparing twice adds no second copy: the counts below are
    // still 1.
    PopupFrame::PreparePoolForMap(*pool);
    // Removed instances leave the scene with the frame, so one has to pass before the children are
    // counted.
    Frame();
    EXPECT_FALSE(pool->IsInPool(levelPath));
    EXPECT_EQ(Instances(*kernelObject, "PausePanel(Clone)"), 0);
    EXPECT_TRUE(pool->IsInPool(mapPath));
    EXPECT_TRUE(pool->IsInPool(PopupPaths::Settings));
    EXPECT_EQ(Instances(*kernelObject, "PreLevelPopup(Clone)"), 1);
    EXPECT_EQ(Instances(*kernelObject, "SettingsPopup(Clone)"), 1);
    // Paths with no authored template are passed over.
    EXPECT_FALSE(pool->IsInPool(GameDefinitions::modalityPopupsForPoolMap[2]));

    // The level's popup was dropped by the map's preparation, so its return shows that this call
    // pools it anew and does not just remove the map's popups.
    PopupFrame::PreparePoolForLevel(*pool);
    Frame();
    EXPECT_TRUE(pool->IsInPool(levelPath));
    EXPECT_FALSE(pool->IsInPool(mapPath));
    EXPECT_EQ(Instances(*kernelObject, "PreLevelPopup(Clone)"), 0);
    EXPECT_EQ(Instances(*kernelObject, "PausePanel(Clone)"), 1);
}

}  // namespace
}  // namespace Zintar::testing
