// The character selection's tabs and carousels over the shipped catalogue with
// the fixture's costumes: which groups get cells and where, the costume
// previewed when a tab opens, the scroll position, the second opening, the
// first-open tutorial's set-up, the centring, and the call-to-action marks.
#include <gtest/gtest.h>

#include "CharacterWorld.h"
#include "platform/engine/Input.h"

namespace Zintar::testing {
namespace {

// Runs the popup's tabs and carousels through CharacterWorld's helpers: a test adds config rows,
// Open() shows the popup, then click handlers, cell buttons or signals act on it and its lists,
// scroll position, marks and recorded sounds are read back. Rows have to be in place before the
// first opening, because later openings keep the cells already built. Tests share state through
// popup and object, and Taps() empties the recorded sounds as it returns them, so each check sees
// just the sounds since the last call.
struct CharacterCarousel : CharacterWorld {
    // Two more costumes of the first hero before the wizard (groups named
    // as their costume), one of the second hero, and two groups that get no cell.
    void MoreCostumes() {
        // Rows() adds to the catalogue rather than replacing it, so the wizard stays. With prices
        // of 100, 900 and 50, a balance of 100 buys the knight and the witch but not the ninja.
        Rows("item_config",
             nlohmann::json::array({Costume("DuskoKnight", "DuskoCostumes", 1, {{"costs", {Currency("SOFT", 100)}}}),
                                    Costume("DuskoNinja", "DuskoCostumes", 2, {{"costs", {Currency("SOFT", 900)}}}),
                                    Costume("QuilloWitch", "QuilloCostumes", 1, {{"costs", {Currency("SOFT", 50)}}})}));
        // This group is complete except for its assets, so the missing prefab path alone keeps it
        // out. Its index 0 would sort it first, so the knight standing at the first position also
        // shows that a skipped group leaves no gap.
        auto noCell = CostumeGroup("DuskoLost", "DuskoCostumes", 0, {"DuskoKnight"});
        noCell.erase("assets");
        // The rows are deliberately out of index order, so the order of the cells has to come from
        // sorting. DuskoEmpty shares index 1 with the knight but lists no item, which is the
        // second reason for a group to get no cell.
        Rows("item_group_config",
             nlohmann::json::array({CostumeGroup("DuskoNinja", "DuskoCostumes", 2, {"DuskoNinja"}),
                                    CostumeGroup("DuskoKnight", "DuskoCostumes", 1, {"DuskoKnight"}),
                                    CostumeGroup("DuskoEmpty", "DuskoCostumes", 1, {}), noCell,
                                    CostumeGroup("QuilloWitch", "QuilloCostumes", 1, {"QuilloWitch"})}));
    }
    // Both accessors read popup on each call, so they follow it when a test puts a new instance
    // there.
    engine::SceneObject* dusko() const { return popup->charactersContent.Get(); }
    // The second hero's cells live under dancesContent and OnClickHandlerDances opens that tab;
    // OnClickHandlerMogwin opens the first hero's.
    engine::SceneObject* quillo() const { return popup->dancesContent.Get(); }
};

TEST_F(CharacterCarousel, EachGroupGetsOneCellAndTheSocialCostumeWaitsForTheSocialNetwork) {
    Open();
    EXPECT_EQ(Children(dusko()), (std::vector<std::string>{"DuskoCostume_Wizard"})) << "cells are named by costume";
    EXPECT_TRUE(Children(quillo()).empty()) << "the pirate needs the social network, not allowed yet";
    EXPECT_FLOAT_EQ(CellOf("DuskoCostumes").transform().localPosition().x, 550);
    EXPECT_EQ(popup->currentTab, Tabs::DUSKO);
    EXPECT_EQ(popup->currentItemID, "DuskoCostume_Wizard") << "the costume worn from the start";
    EXPECT_EQ(popup->currentGroupItemID, "DuskoCostumes");
    EXPECT_TRUE(BuyParts().empty()) << "worn: no buy part";
    EXPECT_TRUE(CellOf("DuskoCostumes").spotLight->enabled());
    EXPECT_TRUE(CellOf("DuskoCostumes").charachterButton->sceneObject().activeSelf());
    EXPECT_EQ(CellOf("DuskoCostumes").silhouetteHolder->transform().childCount(), 0) << "the rows name no picture";
    EXPECT_EQ(opened, 1);

    // A new popup object (the next map visit) with the social network allowed.
    engine::PlayerPrefs::SetInt("isSocialNetworkAllowed", 1);
    engine::Destroy(object);
    Frame();
    object = engine::Instantiate(*engine::Resources::LoadTemplate("Test/CharacterSelectionPopup"));
    popup = object->GetComponent<ModalPopupCharacterSelection>();
    Frame();
    Reopen();
    EXPECT_EQ(Children(quillo()), (std::vector<std::string>{"QuilloCostume_Pirate"}));
    // With no costume to pick in this tab the earlier preview stays, yet the tab itself still
    // switches: the contents swap, and the open tab shows its inactive button in place of the
    // clickable one.
    popup->OnClickHandlerDances();
    EXPECT_EQ(popup->currentItemID, "DuskoCostume_Wizard") << "nothing of the second hero in use or of index 1";
    EXPECT_TRUE(quillo()->activeSelf());
    EXPECT_FALSE(dusko()->activeSelf());
    EXPECT_TRUE(popup->quillaButtonInactive->activeSelf());
    EXPECT_FALSE(popup->quillaButton->sceneObject().activeSelf());
    EXPECT_TRUE(popup->duskoButton->sceneObject().activeSelf());
}

TEST_F(CharacterCarousel, TheGamesRegisteredLayoutJoinsTheContextAndBuildsItsCarousels) {
    // The path has to change before Open(), so that the popup comes from the game's own template.
    templatePath = PopupPaths::CharacterSelection;
    MoreCostumes();
    Open();
    EXPECT_TRUE(popup->registeredWithContext());
    EXPECT_EQ(Children(dusko()), (std::vector<std::string>{"DuskoKnight", "DuskoNinja", "DuskoCostume_Wizard"}));
    // Invoking the button's event, not a popup method, checks the wiring between cell and popup.
    // The ninja is not owned and has no old price here, so the plain buy part shows.
    CellOf("DuskoNinja").charachterButton->onClick.Invoke();
    EXPECT_EQ(popup->currentItemID, "DuskoNinja") << "the cell's button reaches the popup";
    EXPECT_EQ(BuyParts(), (std::vector<std::string>{"Buy"}));
}

TEST_F(CharacterCarousel, CellsFollowTheGroupIndexesAndSpreadAlongTheContent) {
    MoreCostumes();
    Open();
    EXPECT_EQ(Children(dusko()), (std::vector<std::string>{"DuskoKnight", "DuskoNinja", "DuskoCostume_Wizard"}));
    EXPECT_EQ(Children(quillo()), (std::vector<std::string>{"QuilloWitch"}));
    // A cell's x is 550 plus its zero-based place times (w + 150). The content ends 550 after the
    // last cell's width: with w = 100 the cells would stand at 550, 800 and 1050, and the content
    // would be 1700 wide.
    const float w = CharacterSelectionLayout::CellWidth;
    EXPECT_FLOAT_EQ(CellOf("DuskoKnight").transform().localPosition().x, 550);
    EXPECT_FLOAT_EQ(CellOf("DuskoNinja").transform().localPosition().x, 550 + w + 150);
    EXPECT_FLOAT_EQ(CellOf("DuskoCostumes").transform().localPosition().x, 550 + 2 * (w + 150));
    EXPECT_FLOAT_EQ(dusko()->GetComponent<engine::RectTransform>()->sizeDelta().x, w + 550 + 2 * (w + 150) + 550);
    EXPECT_TRUE(log.Contains(ModalPopupCharacterSelection::NoPrefabPathError));
    EXPECT_TRUE(log.Contains(std::string(ModalPopupCharacterSelection::NoItemsError) + "DuskoEmpty"));
    // Cell() returns null for a group that was skipped, so a caller has to check the pointer.
    EXPECT_EQ(popup->Cell("DuskoLost", true), nullptr);
}

TEST_F(CharacterCarousel, ATabPreviewsItsCostumeInUseElseTheLastOfIndexOneAndScrollsToTheWornFirstHeroCell) {
    MoreCostumes();
    Open();
    // The wizard, worn, is the third of three cells.
    EXPECT_EQ(popup->currentItemID, "DuskoCostume_Wizard");
    // Opening sets the scroll position directly; the preview it makes must not start a centring.
    EXPECT_TRUE(centred.empty()) << ::testing::PrintToString(centred);
    // The value is the cell's zero-based place over the number of cells, 2 / 3, so even the last
    // cell does not reach 1.
    EXPECT_FLOAT_EQ(popup->scrollView->horizontalNormalizedPosition, 2.0f / 3);
    popup->OnClickHandlerDances();
    EXPECT_EQ(popup->currentItemID, "QuilloWitch") << "index 1, nothing in use";
    EXPECT_FLOAT_EQ(popup->scrollNormalizedPosition.x, 2.0f / 3) << "the first hero's list decides in both tabs";

    // The first cell worn: below 0.15, so the start.
    ASSERT_TRUE(inventory->IncreaseQuantity("DuskoKnight", 1));
    ASSERT_TRUE(inventory->SetItemUnUsed("DuskoCostume_Wizard"));
    ASSERT_TRUE(inventory->SetItemInUse("DuskoKnight"));
    popup->OnClickHandlerMogwin();
    EXPECT_EQ(popup->currentItemID, "DuskoKnight");
    EXPECT_FLOAT_EQ(popup->scrollNormalizedPosition.x, 0);
    // Nothing of the first hero worn: the start too.
    ASSERT_TRUE(inventory->SetItemUnUsed("DuskoKnight"));
    popup->OnClickHandlerDances();
    EXPECT_FLOAT_EQ(popup->scrollNormalizedPosition.x, 0);
    // Three tab clicks give three sounds, while the analytics count four entries because the
    // opening itself also enters a tab.
    EXPECT_EQ(Taps(), (std::vector<std::string>{"menu-tap", "menu-tap", "menu-tap"}));
    EXPECT_EQ(analytics->entered, std::vector<std::string>(4, "KX7 KX7 CHARACTER_SELECT MAP")) << "one per tab opened";
}

TEST_F(CharacterCarousel, ASecondOpeningKeepsTheCellsAndTheTabLastShownAndAnnouncesItselfTwoFramesLater) {
    MoreCostumes();
    Open();
    popup->OnClickHandlerDances();
    popup->OnClickHandlerClose();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popup->ModalView()->IsOpen());
    // One sound belongs to the tab click; a close through its handler plays its sound twice.
    EXPECT_EQ(Taps(), (std::vector<std::string>{"menu-tap", "menu-close", "menu-close"}));

    // The reopening is spelled out step by step so that frames can be counted from the signal:
    // after one the count is still 1, after the second it is 2.
    object->SetActive(true);
    popup->ModalView()->Open();
    Frame();
    Signal<CharacterSelectionModalStarted>()->Dispatch();
    EXPECT_EQ(popup->currentTab, Tabs::QUILLO);
    EXPECT_EQ(Children(dusko()).size(), 3u) << "not built again";
    Frame();
    EXPECT_EQ(opened, 1);
    Frame();
    EXPECT_EQ(opened, 2);
    Frames(3);
    EXPECT_EQ(opened, 2) << "once per opening";

    EXPECT_TRUE(back->Press());
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(popup->ModalView()->IsOpen());

    Reopen();
    // Drops the sounds of the back press and the reopening, so the last check sees the escape's
    // alone.
    Taps();
    engine::Input::PressKey(engine::KeyCode::Escape);
    Frame();
    EXPECT_EQ(closed, 3) << "escape closes at once";
    EXPECT_FALSE(popup->ModalView()->IsOpen());
    EXPECT_EQ(Taps(), (std::vector<std::string>{"menu-close", "menu-close"}));
}

TEST_F(CharacterCarousel, TheFirstOpenTutorialLetsOnlyTheSecondCellsAndTheBuyPartReact) {
    MoreCostumes();
    Open();
    // The lock applies just while this flag is unset, so the checks below would mean nothing
    // without it.
    ASSERT_FALSE(mapState->IsTutorialFirstOpenCharacterSelectionShown());
    EXPECT_FALSE(CellOf("DuskoKnight").charachterButton->interactable);
    EXPECT_TRUE(CellOf("DuskoNinja").charachterButton->interactable);
    EXPECT_FALSE(CellOf("DuskoCostumes").charachterButton->interactable);
    // The false argument looks in the second hero's list. Being second is judged within each list,
    // so a list of one cell has nothing to tap.
    EXPECT_FALSE(CellOf("QuilloWitch", false).charachterButton->interactable) << "the only Quillo cell is the first";
    EXPECT_FALSE(popup->closeButton->interactable);
    EXPECT_FALSE(popup->plusCurrencyButton->interactable);
    EXPECT_FALSE(popup->duskoButton->interactable);
    EXPECT_TRUE(popup->tutorialHand->active) << "pulsing";
    // The first hero's tab is the one shown, so with scrollContent on the other list a drag leaves
    // the visible cells where they are.
    EXPECT_EQ(popup->scrollContent.Get(), quillo()) << "the hidden list is scrolled";
}

TEST_F(CharacterCarousel, OwningTheCostumePackEndsTheTutorialAtTheFirstOpening) {
    Rows("item_config", nlohmann::json::array({Costume("AllCostumesUnlockCost", "", 1, {{"itemType", 3}})}));
    // Start() comes first because the grant needs the inventory, and the grant comes before Open()
    // because the opening decides whether the tutorial runs.
    Start();
    ASSERT_TRUE(inventory->IncreaseQuantity("AllCostumesUnlockCost", 1));
    Open();
    EXPECT_TRUE(mapState->IsTutorialFirstOpenCharacterSelectionShown());
    EXPECT_FALSE(popup->tutorialHand->sceneObject().activeSelf());
    EXPECT_TRUE(popup->closeButton->interactable);
    EXPECT_TRUE(CellOf("DuskoCostumes").charachterButton->interactable);
    // The close button and the cells are free at once, but the tab buttons are released by a
    // preview, so one has to happen before they are checked.
    CellOf("DuskoCostumes").charachterButton->onClick.Invoke();
    EXPECT_TRUE(popup->duskoButton->interactable) << "the next preview frees the tabs";
    EXPECT_TRUE(popup->quillaButton->interactable);
}

TEST_F(CharacterCarousel, ATappedCellIsPreviewedAndCentredAndTheCentreMarksItWithoutCentringAgain) {
    MoreCostumes();
    Start();
    mapState->SetTutorialFirstOpenCharacterSelectionShown();
    Open();
    // Fixed positions give the centring a known target, x = 5, and a distance to travel.
    popup->centerSnapElement->transform().SetLocalPosition({5, 0, 0});
    dusko()->transform().SetLocalPosition({-1, 0, 0});
    popup->OnCharacterSelectionModalStarted();
    // Three frames outlast the opening's two-frame announcement, so nothing of it mixes with the
    // sounds checked below.
    Frames(3);
    Taps();

    CellOf("DuskoKnight").charachterButton->onClick.Invoke();
    EXPECT_EQ(popup->currentItemID, "DuskoKnight");
    EXPECT_EQ(popup->currentGroupItemID, "DuskoKnight");
    EXPECT_TRUE(popup->Centring());
    EXPECT_EQ(Taps(), (std::vector<std::string>{"menu-tap"}));

    // The drag suspends the centring but keeps its aim, so letting go carries on towards the same
    // cell.
    popup->DragStarted();
    EXPECT_FALSE(popup->Centring()) << "a drag stops the centring";
    popup->DragFinished();
    EXPECT_TRUE(popup->Centring());

    // A generous upper bound for the movement to settle; the exact duration is not tested.
    Frames(800);
    EXPECT_FALSE(popup->Centring()) << "at rest in the centre";
    // The cell comes to rest 0.15 left of the snap element, so its own x is about 4.85, within
    // 0.05.
    const float cellX = CellOf("DuskoKnight").transform().position().x + 0.15f;
    EXPECT_NEAR(cellX, 5, 0.05f);
    EXPECT_TRUE(CellOf("DuskoKnight").checkmark->enabled()) << "the centre trigger named it";
    EXPECT_FALSE(CellOf("DuskoNinja").checkmark->enabled());
    EXPECT_EQ(Taps(), (std::vector<std::string>{"menu-close"}));
    EXPECT_EQ(popup->lastInCenter, "DuskoKnight");

    // A cell reported at the centre during a drag becomes the preview and aim, without centring.
    popup->DragStarted();
    // Dispatched by hand in place of the centre trigger. Starting a centring here would pull the
    // list against the drag still going on.
    Signal<CharacterSelectionNewElementInCenter>()->Dispatch("DuskoNinja");
    EXPECT_EQ(popup->currentItemID, "DuskoNinja");
    EXPECT_TRUE(CellOf("DuskoNinja").checkmark->enabled());
    EXPECT_FALSE(CellOf("DuskoKnight").checkmark->enabled());
    EXPECT_FALSE(popup->Centring());
}

TEST_F(CharacterCarousel, MarksShowTheCostumesBuyableNowAndTheOtherHerosTabWhileItHasOne) {
    MoreCostumes();
    Open();
    EXPECT_FALSE(Mark(CellOf("DuskoKnight").sceneObject()));
    EXPECT_FALSE(Mark(popup->quillaButton->sceneObject()));

    // A mark needs a costume that is not owned and a balance that covers its price. The balance
    // starts at 0, so nothing was marked before this.
    Give(100);
    // The marks are worked out again on this signal.
    Signal<CurrencyStateChanged>()->Dispatch();
    EXPECT_TRUE(Mark(CellOf("DuskoKnight").sceneObject())) << "100 coins buy the knight";
    EXPECT_FALSE(Mark(CellOf("DuskoNinja").sceneObject())) << "the ninja costs 900";
    EXPECT_FALSE(Mark(CellOf("DuskoCostumes").sceneObject())) << "owned";
    EXPECT_TRUE(Mark(CellOf("QuilloWitch", false).sceneObject()));
    EXPECT_TRUE(Mark(popup->quillaButton->sceneObject())) << "the other hero has one";
    EXPECT_FALSE(Mark(popup->duskoButton->sceneObject())) << "the tab shown has no mark";

    popup->OnClickHandlerDances();
    EXPECT_TRUE(Mark(popup->duskoButton->sceneObject()));
    EXPECT_FALSE(Mark(popup->quillaButton->sceneObject()));

    // This leaves 100 - 60 = 40, below the knight's 100, so the first hero has nothing left to buy
    // and its tab loses the mark. The enum is qualified because plain Currency is the fixture's
    // helper for a cost row.
    ASSERT_TRUE(currencies->DecreaseCurrency(Zintar::Currency::SOFT, 60));
    Signal<CurrencyStateChanged>()->Dispatch();
    EXPECT_FALSE(Mark(CellOf("DuskoKnight").sceneObject()));
    EXPECT_FALSE(Mark(popup->duskoButton->sceneObject())) << "cleared with the balance";
    EXPECT_EQ(popup->softCurrency->text, "40");
}

}  // namespace
}  // namespace Zintar::testing
