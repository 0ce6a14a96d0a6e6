// The select-hero popup over a real inventory: the chosen hero's classic
// costume is the only one of the two in use, owned once; back chooses nothing.
#include <gtest/gtest.h>

#include "../../economy/general/GeneralFixture.h"
#include "../../levelflow/popups/LevelPopupWorld.h"
#include "popups/characters/ModalSelectHeroPopup.h"

namespace Zintar::testing {
namespace {

struct SelectHero : LevelPopupWorldOn<GeneralServicesTest> {
    ModalSelectHeroPopup* view = nullptr;
    void Open() {
        // The two ids put the hero's name in different places, CostumeClassicDusko but
        // CostumeQuilloClassic, so neither can be derived from the other. The rows go in before
        // Start.
        Rows("item_config", nlohmann::json::array({{{"id", "CostumeClassicDusko"}, {"category", "DuskoCostumes"}},
                                                   {{"id", "CostumeQuilloClassic"}, {"category", "QuilloCostumes"}}}));
        Start();
        context.injectionBinder().Bind<InventoryStateModel>().ToValue(inventory);
        (Signal<ModalSelectHeroPopupStarted>(), Signal<ModalSelectHeroPopupAnimationOutFinished>());
        view = Popup<ModalSelectHeroPopup>("SelectHeroPopup");
        view->ModalView()->Open();
        Frame();
        // Sent by hand, after the view has been open for a frame.
        Signal<ModalSelectHeroPopupStarted>()->Dispatch();
    }
};

TEST_F(SelectHero, TheChosenHerosClassicCostumeIsTheOnlyOneInUseAndOwnedOnce) {
    Open();
    // The other hero's costume is owned and worn first, so the choice has something to take off.
    ASSERT_TRUE(inventory->IncreaseQuantity("CostumeClassicDusko", 1));
    ASSERT_TRUE(inventory->SetItemInUse("CostumeClassicDusko"));
    // Vossa in the code goes with the Quillo costume, which the player does not own yet at this
    // point.
    view->OnClickHandlerVossa();
    EXPECT_EQ(GameDefinitions::selectedCheater(), GameDefinitions::Cheaters::VOSSA);
    EXPECT_TRUE(inventory->ItemInUse("CostumeQuilloClassic"));
    EXPECT_FALSE(inventory->ItemInUse("CostumeClassicDusko"));
    EXPECT_EQ(Taps(), (std::vector<std::string>{"menu-tap", "menu-close"}));
    // The closing ends with this signal, which the test sends itself.
    Signal<ModalSelectHeroPopupAnimationOutFinished>()->Dispatch();
    EXPECT_FALSE(view->ModalView()->IsOpen());

    view->ModalView()->Open();
    Frame();
    // Choosing back covers the owned case: the quantity was raised to 1 above and has to stay 1.
    view->OnClickHandlerDusko();
    EXPECT_EQ(inventory->GetQuantity("CostumeClassicDusko"), 1) << "owned already: not added again";
    EXPECT_TRUE(inventory->ItemInUse("CostumeClassicDusko"));
    EXPECT_FALSE(inventory->ItemInUse("CostumeQuilloClassic"));
}

TEST_F(SelectHero, TheBackButtonClosesWithoutAChoice) {
    Open();
    // The selection is global and may still hold the previous test's choice, so a known value is
    // set for the last check.
    GameDefinitions::selectedCheater() = GameDefinitions::Cheaters::DUSKO;
    EXPECT_TRUE(back->Press());
    Signal<ModalSelectHeroPopupAnimationOutFinished>()->Dispatch();
    EXPECT_FALSE(view->ModalView()->IsOpen());
    // Neither costume was given beforehand, so owning one now would mean that closing had made a
    // choice.
    EXPECT_FALSE(inventory->HasItem("CostumeQuilloClassic"));
    EXPECT_FALSE(inventory->HasItem("CostumeClassicDusko"));
    EXPECT_EQ(GameDefinitions::selectedCheater(), GameDefinitions::Cheaters::DUSKO);
}

}  // namespace
}  // namespace Zintar::testing
