// The shipped catalogue's content as a player meets it through the window,
// started as scripts/play starts it (GameRoad.h): the character selection's
// carousel shows each of Dusko's three costumes, the first-open lesson tops
// the coins up and buys the wizard, and the hero then wears it in a level;
// the shop's store tab shows the starter pack's price, and its BUY goes
// through the simulated store and grants the pack; the map's graduation-cap
// points hand out caps, the third opens the Chemistry door, and the cap of
// level 11 starts the lesson that sends the player back to the corridor.
//
// The player's earlier progress (won levels, caps picked) is written into its
// models before the first click, as a returning player's device holds it;
// everything after is clicks, and what is asserted is what the window draws.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "GameRoad.h"
#include "contracts/presentation/IModalityManager.h"
#include "economy/levels/MapStateModel.h"
#include "economy/outfits/ItemCharacter.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "gameplay/hero/Hero.h"
#include "gameplay/level/Game.h"
#include "map/board/MapUI.h"
#include "map/corridor/DoorsController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "popups/characters/ModalPopupCharacterSelection.h"
#include "popups/shop/ShopListItem.h"

namespace Zintar::testing {
namespace {

class ContentRoad : public GameRoad {
protected:
    void Preset() override { PresetAgeAnswered(); }

    bool PopupOpen() const { return Get<IModalityManager>()->IsModalPresent(); }
    // The start canvas, the player's won levels, then tap to play into the corridor.
    void IntoTheCorridor(int levelsWon) {
        ASSERT_TRUE(WaitUntil([&] { return Shows("Tap to play"); })) << "the start canvas";
        Get<MapStateModel>()->SetTutorialClickOnFirstDoorInCorridorShown();
        for (int i = 1; i <= levelsWon; ++i) MarkLevelWon(std::to_string(i));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(ClickText("Tap to play"));
        ASSERT_TRUE(WaitForScene("CorridorUI"));
        ASSERT_TRUE(FramesUntil([] { return engine::FindObjectOfType<DoorsController>()->tapEnabled(); }, 60));
        Frames(5);
    }
    // Through the first door into its map.
    MapUI* IntoTheMap(int levelsWon) {
        IntoTheCorridor(levelsWon);
        if (HasFatalFailure()) return nullptr;
        Click({width / 2, height / 2});
        EXPECT_TRUE(WaitForScene("MapUI")) << "the first door leads to its map";
        MapUI* map = nullptr;
        EXPECT_TRUE(FramesUntil([&] { return (map = engine::FindObjectOfType<MapUI>()) && !map->allLevels.empty(); }, 60));
        return map;
    }
    // A lesson's message closes on a tap once it has slid in.
    void CloseTheLesson(const std::string& lesson) {
        ASSERT_TRUE(FramesUntil([&] { return Shows(lesson); }, 6 * 60)) << "drawn: " << Drawn();
        Frames(30);
        Click({width * 3 / 4, height * 3 / 4});
        ASSERT_TRUE(FramesUntil([&] { return !Shows(lesson); }, 60)) << "a tap closes the lesson's message";
    }
    // The drawn centre of the picture a cell or preview holds, and whether it shows the costume's colour.
    bool Pictured(const std::string& object, engine::Color32 colour) {
        auto* picture = engine::SceneObject::Find(object);
        if (!picture) return false;
        const auto rect = DrawnRect(*picture);
        if (!rect) return false;
        // Low on the figure's body, away from its face and badges.
        const SDL_Point at{static_cast<int>(rect->x + rect->w * 0.35f), static_cast<int>(rect->y + rect->h * 0.85f)};
        const auto drawn = Pixel(at);
        EXPECT_TRUE(Near(drawn, colour)) << object << ": " << Show(drawn);
        return Near(drawn, colour);
    }
    // The drawn costume cell of the carousel, by its costume.
    std::optional<SDL_FRect> Cell(const std::string& costume) const {
        for (auto* o : engine::Engine::Instance().Objects())
            if (o->activeInHierarchy() && o->name() == costume && o->GetComponent<ItemCharacter>()) return DrawnRect(*o);
        return std::nullopt;
    }
};

const engine::Color32 WizardPurple{70, 40, 150, 255};

// At the character-selection lesson (levels 1 to 7 won) the Hero button opens the carousel:
// Dusko's three costumes stand in it, each with its picture. The lesson lets only the second
// cell react, tops the coins up to its price and BUY gets it; the hero in the next level wears it.
TEST_F(ContentRoad, TheCarouselShowsThreeCostumesTheWizardIsBoughtAndWornInTheLevel) {
    ASSERT_NE(IntoTheMap(7), nullptr);
    ASSERT_FALSE(HasFatalFailure());
    CloseTheLesson("You have enough coins to buy a new outfit. It has special powers!");
    ASSERT_FALSE(HasFatalFailure());
    ClickLabel("Hero");
    ASSERT_TRUE(FramesUntil([&] { return Shows("DUSKO") && Shows("QUILLO"); }, 120)) << "drawn: " << Drawn();
    Frames(60);
    Shot("content-1-carousel.png");
    for (const char* costume : {"CostumeClassicDusko", "DuskoCostume_Wizard", "DuskoCostume_Knight"})
        EXPECT_TRUE(Cell(costume)) << costume << " has a drawn cell";
    EXPECT_TRUE(Pictured("DuskoCostume_WizardScroll", WizardPurple)) << "the wizard's cell shows its picture";
    EXPECT_TRUE(Pictured("DuskoCostume_KnightScroll", {150, 155, 165, 255})) << "and the knight's";
    EXPECT_TRUE(Shows("Classic")) << "the costume worn is previewed first: " << Drawn();

    const auto wizard = Cell("DuskoCostume_Wizard");
    ASSERT_TRUE(wizard);
    Click({static_cast<int>(wizard->x + wizard->w / 2), static_cast<int>(wizard->y + wizard->h / 2)});
    ASSERT_TRUE(FramesUntil([&] { return Shows("A starry cloak and a pointed hat"); }, 120)) << Drawn();
    Frames(60);
    Shot("content-2-wizard.png");
    EXPECT_TRUE(Pictured("DuskoCostume_WizardBig", WizardPurple)) << "the preview shows the wizard";
    EXPECT_TRUE(Shows("+3 s invisibility")) << "its first effect: " << Drawn();
    EXPECT_TRUE(Shows("300")) << "the lesson tops the coins up to the wizard's price: " << Drawn();

    // The buy button, beside the lesson's hand that points at its price.
    auto* popup = engine::FindObjectOfType<ModalPopupCharacterSelection>();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->priceStandard->text, "300");
    const auto buy = DrawnRect(*popup->buyPartStandardBuy);
    ASSERT_TRUE(buy) << "the buy part is drawn";
    Click({static_cast<int>(buy->x + buy->w * 0.85f), static_cast<int>(buy->y + buy->h / 2)});
    ASSERT_TRUE(FramesUntil([&] { return Shows("Purchase successful!"); }, 180)) << "drawn: " << Drawn();
    auto inventory = Get<InventoryStateModel>();
    EXPECT_TRUE(inventory->HasItem("DuskoCostume_Wizard"));
    EXPECT_TRUE(inventory->ItemInUse("DuskoCostume_Wizard")) << "bought and worn";
    EXPECT_FALSE(inventory->ItemInUse("CostumeClassicDusko"));
    Frames(30);
    ClickLabel("OK");
    ASSERT_TRUE(FramesUntil([&] { return !Shows("DUSKO"); }, 120)) << "after the lesson's purchase the popup closes";

    // The next level's pre-level popup, then the level itself: the hero wears the wizard.
    // The pin held for the lesson walks on once the popup closed, and opens the pre-level popup by itself.
    ASSERT_TRUE(FramesUntil([&] { return Shows("Level 8") && Shows("PLAY"); }, 6 * 60)) << "the pre-level popup: " << Drawn();
    Frames(30);
    ClickLabel("PLAY");
    ASSERT_TRUE(WaitForScene("Game", 60));
    engine::Transform* figure = nullptr;
    ASSERT_TRUE(FramesUntil(
        [&] {
            auto* hero = engine::FindObjectOfType<Hero>();
            auto* place = hero ? hero->transform().Find("visual/Outfit") : nullptr;
            figure = place && place->childCount() > 0 ? place->GetChild(0)->Find("Figure") : nullptr;
            return figure != nullptr;
        },
        300))
        << "the wizard's outfit is on the hero";
    ASSERT_TRUE(FramesUntil([] { return Game::game() && Game::game()->state == Game::State::PLAYING; }, 15 * 60))
        << "the briefing ends by itself";
    EXPECT_EQ(Game::game()->gameTimeBonusFromOutfit, 5) << "the wizard's extra seconds";
    EXPECT_TRUE(FramesUntil([&] { return !Shows("Level 8"); }, 5 * 60)) << "the pre-level popup is gone: " << Drawn();
    Shot("content-3-level.png");
    const SDL_Point at = ScreenOf(figure->position());
    bool purple = false;
    for (int dy = 0; dy <= 30 && !purple; dy += 3) purple = Near(Pixel({at.x - 6, at.y + dy}), WizardPurple, 30);
    EXPECT_TRUE(purple) << "the wizard's purple is drawn where the hero stands";
}

// From the shop's store tab (levels 1 to 4 won: the shop lesson): the starter pack draws its
// store price, and its BUY goes through the simulated store and grants the mystery box and coins.
TEST_F(ContentRoad, TheStarterPackShowsItsStorePriceAndBuyingItGrantsThePack) {
    ASSERT_NE(IntoTheMap(4), nullptr);
    ASSERT_FALSE(HasFatalFailure());
    CloseTheLesson("Don\u2019t forget to UPGRADE your powerups!");
    ASSERT_FALSE(HasFatalFailure());
    ClickLabel("Shop");
    ASSERT_TRUE(FramesUntil([&] { return Shows("SHOP"); }, 120)) << "drawn: " << Drawn();
    Frames(30);
    ClickLabel("STORE");
    ASSERT_TRUE(FramesUntil([&] { return Shows("Starter pack"); }, 60)) << "drawn: " << Drawn();
    Shot("content-4-store.png");
    auto* pack = engine::SceneObject::Find("Starter pack");
    ASSERT_NE(pack, nullptr);
    auto* row = pack->GetComponent<ShopListItem>();
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->priceLabel.Get(), nullptr);
    EXPECT_EQ(row->priceLabel->text, "$0.99") << "the simulated store's price of the pack's product";
    const SDL_Point price = CentreOf(row->priceLabel->sceneObject());
    ASSERT_GE(price.x, 0) << "the pack's price is drawn";

    auto coins = Get<CurrencyStateModel>();
    auto inventory = Get<InventoryStateModel>();
    const auto before = coins->GetCurrencyAmount(Currency::SOFT);
    Click(price);
    ASSERT_TRUE(FramesUntil([&] { return Shows("Purchase successful!"); }, 180)) << "drawn: " << Drawn();
    EXPECT_EQ(coins->GetCurrencyAmount(Currency::SOFT), before + 100) << "the pack's coins";
    EXPECT_EQ(inventory->GetQuantity("MysteryBox"), 1) << "the pack's mystery box";
    EXPECT_TRUE(inventory->HasItem("StarterPack_Cost")) << "the pack is owned";
    Frames(30);
    ClickLabel("OK");
    EXPECT_TRUE(FramesUntil([&] { return Shows(std::to_string(before + 100)); }, 60)) << "the coin counter: " << Drawn();
}

// Two Chemistry caps picked earlier and levels 1 to 16 won: the map's third cap point (level 17)
// hands out its cap as the map opens; with it the Chemistry door opens by its caps.
TEST_F(ContentRoad, TheThirdCapPointsCapOpensTheChemistryDoor) {
    ASSERT_TRUE(WaitUntil([&] { return Shows("Tap to play"); }));
    auto mapState = Get<MapStateModel>();
    for (int i = 0; i < 2; ++i) mapState->AddToPickedHardCurrenciesForDoors("CorridorDoor_Chemistry");
    ASSERT_TRUE(Get<InventoryStateModel>()->IncreaseQuantity("GraduationCap", 2));
    ASSERT_TRUE(Get<CurrencyStateModel>()->IncreaseCurrency(Currency::HARD, 2));
    mapState->SetTutorialGoToCorridorShown();
    ASSERT_NE(IntoTheMap(16), nullptr);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(FramesUntil([&] { return Shows("GRADUATION CAP!"); }, 120)) << "the cap's popup: " << Drawn();
    Frames(60);
    Shot("content-5-cap.png");
    EXPECT_TRUE(Shows("A cap for the Chemistry class: 3 caps open its door")) << Drawn();
    Click({width / 2, height / 2});
    ASSERT_TRUE(FramesUntil([&] { return !Shows("GRADUATION CAP!"); }, 120)) << "a tap takes the cap";
    EXPECT_EQ(mapState->CountPickedHardCurrenciesForDoor("CorridorDoor_Chemistry"), 3);
    EXPECT_EQ(Get<CurrencyStateModel>()->GetCurrencyAmount(Currency::HARD), 3);
    // The pin then walks on to level 17 and its pre-level popup opens; its X closes it.
    ASSERT_TRUE(FramesUntil([&] { return Shows("PLAY"); }, 6 * 60)) << "drawn: " << Drawn();
    Frames(30);
    ClickLabel("X");
    ASSERT_TRUE(FramesUntil([&] { return !PopupOpen(); }, 120)) << "drawn: " << Drawn();
    Frames(10);

    Key(SDLK_ESCAPE);  // the back button leads from the map to the corridor
    ASSERT_TRUE(WaitForScene("CorridorUI"));
    ASSERT_TRUE(FramesUntil([] { return engine::FindObjectOfType<DoorsController>()->tapEnabled(); }, 60));
    // Back from the first door's map with the caps for the next door, the corridor glides to it.
    auto* doors = engine::FindObjectOfType<DoorsController>();
    ASSERT_TRUE(FramesUntil([&] { return doors->transform().position().x == 7.0f && doors->tapEnabled(); }, 6 * 60))
        << "the corridor stands at the Chemistry door";
    Frames(10);
    Shot("content-6-corridor.png");
    Click({width / 2, height / 2});
    ASSERT_TRUE(FramesUntil([&] { return Shows("3/3"); }, 120)) << "the door's caps, all held: " << Drawn();
    Shot("content-7-door.png");
    ClickLabel("OPEN");
    ASSERT_TRUE(WaitForScene("MapUI")) << "the opened door leads into its map";
    EXPECT_TRUE(mapState->DoorIsUnlocked("CorridorDoor_Chemistry"));
}

// Levels 1 to 10 won, the events lesson met before: the cap of level 11 opens its popup as the
// map opens, and when it closes the lesson that sends the player back to the corridor starts.
// (Met first, the events lesson of this level holds the one message the map shows at a time.)
TEST_F(ContentRoad, TheCapOfLevelElevenStartsTheLessonBackToTheCorridor) {
    ASSERT_TRUE(WaitUntil([&] { return Shows("Tap to play"); }));
    Get<MapStateModel>()->SetTutorialFirstEventShown();
    ASSERT_NE(IntoTheMap(10), nullptr);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(FramesUntil([&] { return Shows("GRADUATION CAP!"); }, 120)) << "the cap's popup: " << Drawn();
    Frames(60);
    Click({width / 2, height / 2});
    ASSERT_TRUE(FramesUntil([&] { return Shows("Let\u2019s check out the history class!"); }, 300)) << Drawn();
    Shot("content-8-lesson.png");
    EXPECT_EQ(Get<MapStateModel>()->CountPickedHardCurrenciesForDoor("CorridorDoor_Chemistry"), 1);
    EXPECT_TRUE(Shows("Corridor")) << "the way back to the corridor is shown";
}

}  // namespace
}  // namespace Zintar::testing
