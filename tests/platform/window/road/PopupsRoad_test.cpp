// The popups of the corridor on the shipped game, started as scripts/play
// starts it and played by the mouse and keys alone: Escape's quit question,
// the settings' sound toggle, the shop's coin purchase and store purchase
// (through the simulated store), and the daily reward on a later day. Each
// step is checked where a player looks: the drawn texts and pixels.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "GameRoad.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/levels/LevelStateModel.h"
#include "economy/levels/MapStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "map/board/MapUI.h"
#include "map/corridor/DoorsController.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Object.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneObject.h"

namespace Zintar::testing {
namespace {

class PopupsRoad : public GameRoad {
protected:
    // The start scene's tap-to-play button once it shows (the age answered when asked), or null.
    engine::Button* TapToPlay() {
        engine::Button* tap = AnswerAgeIfAsked();
        EXPECT_NE(tap, nullptr) << "the start canvas shows its tap-to-play button";
        return tap;
    }
    // From the start scene's tap-to-play button into the corridor.
    void IntoTheCorridor() {
        auto* tap = TapToPlay();
        ASSERT_NE(tap, nullptr);
        Click(CentreOf(tap->sceneObject()));
        ASSERT_TRUE(WaitForScene("CorridorUI")) << "the tap-to-play click opens the corridor";
        Frames(10);
    }
};

TEST_F(PopupsRoad, EscapeInTheCorridorShowsTheQuitQuestionAndNoClosesIt) {
    IntoTheCorridor();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(Shows("Leave the game?"));
    Key(SDLK_ESCAPE);
    Frames(10);
    Shot("popups-quit.png");
    ASSERT_TRUE(Shows("Leave the game?")) << "drawn: " << Drawn();
    EXPECT_TRUE(Shows("YES"));
    ClickLabel("NO");
    EXPECT_FALSE(Shows("Leave the game?")) << "NO closes the question";
    // The question comes again at the next Escape, as often as asked.
    Key(SDLK_ESCAPE);
    Frames(10);
    EXPECT_TRUE(Shows("Leave the game?")) << "drawn: " << Drawn();
    ClickLabel("NO");
    EXPECT_FALSE(Shows("Leave the game?"));
}

// A player back on a later day: the map offers the day's reward by itself, and
// COLLECT adds its coins.
class DailyRewardRoad : public PopupsRoad {
protected:
    void Preset() override {
        // The first launch was on another day of the month.
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        engine::PlayerPrefs::SetInt("presentDay", local.tm_mday % 28 + 1);
        engine::PlayerPrefs::SetString("oneDayPass", "false");
    }
};

TEST_F(DailyRewardRoad, TheMapOffersTheDaysRewardByItselfAndCollectAddsItsCoins) {
    // Level 1 was won on that first day, so the first door leads to its map.
    EarnByPlaying(1);
    ASSERT_FALSE(HasFatalFailure());
    IntoTheCorridor();
    ASSERT_FALSE(HasFatalFailure());
    Click({width / 2, height / 2});
    ASSERT_TRUE(WaitForScene("MapUI")) << "the first door leads to the map";
    ASSERT_TRUE(WaitUntil([&] { return Shows("DAILY REWARD"); }, 20)) << "no daily reward came; drawn: " << Drawn();
    Frames(60);
    Shot("popups-daily.png");
    EXPECT_TRUE(Shows("TODAY")) << Drawn();
    EXPECT_TRUE(Shows("COLLECT")) << "a due reward is collected, not only shown: " << Drawn();
    auto coins = Get<CurrencyStateModel>();
    const auto before = coins->GetCurrencyAmount(Currency::SOFT);
    ClickLabel("COLLECT");
    EXPECT_TRUE(FramesUntil([&] { return !Shows("DAILY REWARD"); }, 120)) << "the popup closes after its collect";
    EXPECT_GT(coins->GetCurrencyAmount(Currency::SOFT), before) << "the day's coins are added";
}

// A player who has been here before: the first door tapped, levels 1 to 4 won by playing
// them (GameRoad::EarnByPlaying), so the corridor's HUD is up and the map's shop is unlocked.
class ReturningPlayerRoad : public PopupsRoad {
protected:
    void IntoTheCorridorWithItsHud(int levelsWon = 4) {
        if (levelsWon <= 4) {
            EarnByPlaying(levelsWon);
            ASSERT_FALSE(HasFatalFailure());
        } else {
            // Past level 5 the map asks for a hero, a question the earning road does not answer
            // yet: this player's progress is written in, as a returning device holds it.
            ASSERT_NE(TapToPlay(), nullptr);
            Get<MapStateModel>()->SetTutorialClickOnFirstDoorInCorridorShown();
            for (int i = 1; i <= levelsWon; ++i) MarkLevelWon(std::to_string(i));
        }
        IntoTheCorridor();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(FramesUntil([] { return engine::FindObjectOfType<DoorsController>()->tapEnabled(); }, 60));
        Frames(5);
    }
    // The drawn rectangle of the object at the path below a drawn popup's root, by its root's name.
    std::optional<SDL_FRect> Part(const std::string& popup, const std::string& path) const {
        for (auto* o : engine::Engine::Instance().Objects())
            if (o->activeInHierarchy() && o->name().starts_with(popup))
                if (auto* found = o->transform().Find(path)) return DrawnRect(found->sceneObject());
        return std::nullopt;
    }
};

// The settings' sound button: its icon shows the sound on (a speaker with waves), and after a
// click the sound off (a red cross where the waves were); a second click turns it back.
TEST_F(ReturningPlayerRoad, TheSettingsSoundButtonShowsTheSoundOffAfterAClickAndOnAfterTheNext) {
    IntoTheCorridorWithItsHud();
    ASSERT_FALSE(HasFatalFailure());
    ClickLabel("Settings");
    ASSERT_TRUE(FramesUntil([&] { return Shows("SETTINGS"); }, 120)) << "drawn: " << Drawn();
    Frames(30);
    Shot("popups-settings.png");
    const auto icon = Part("SettingsPopup", "Frame/Sound/Icon");
    ASSERT_TRUE(icon) << "the sound icon is drawn";
    // Where the icon's cross stands when the sound is off; the waves leave it clear when on.
    const SDL_Point cross{static_cast<int>(icon->x + icon->w * 102 / 128), static_cast<int>(icon->y + icon->h / 2)};
    const engine::Color32 red{220, 60, 60, 255};
    EXPECT_FALSE(Near(Pixel(cross), red)) << Show(Pixel(cross));
    ClickLabel("SOUND");
    Shot("popups-settings-muted.png");
    EXPECT_TRUE(Near(Pixel(cross), red, 40)) << "the sound off is drawn: " << Show(Pixel(cross));
    ClickLabel("SOUND");
    EXPECT_FALSE(Near(Pixel(cross), red)) << Show(Pixel(cross));
}

// The shop from the map: a new buyer without coins is told so and led to the store, buys 500
// coins from the simulated store, and buys the power-up with them; each step as drawn.
TEST_F(ReturningPlayerRoad, TheShopSellsCoinsFromTheStoreAndThePowerUpForCoins) {
    IntoTheCorridorWithItsHud();
    ASSERT_FALSE(HasFatalFailure());
    Click({width / 2, height / 2});
    ASSERT_TRUE(WaitForScene("MapUI"));
    const std::string lesson = "Don\u2019t forget to UPGRADE your powerups!";
    if (FramesUntil([&] { return Shows(lesson); }, 120)) {
        Frames(30);
        Click({width * 3 / 4, height * 3 / 4});
        ASSERT_TRUE(FramesUntil([&] { return !Shows(lesson); }, 60)) << "a tap closes the lesson's message";
    }
    ClickLabel("Shop");
    ASSERT_TRUE(FramesUntil([&] { return Shows("SHOP"); }, 120)) << "drawn: " << Drawn();
    Frames(30);
    Shot("popups-shop.png");
    EXPECT_TRUE(Shows("Invisibility"));
    // The coins the four won levels brought, as the shop's counter shows them.
    auto coins = Get<CurrencyStateModel>();
    const int earned = coins->GetCurrencyAmount(Currency::SOFT);
    ASSERT_GE(earned, 100) << "the won levels paid enough for a power-up";
    EXPECT_TRUE(Shows(std::to_string(earned))) << "the coin counter: " << Drawn();

    // The power-up's levels for coins, each price on the buy button, while the coins last; the
    // first price above them answers "Not enough cash", whose OK leads to the store tab.
    int left = earned;
    bool short_ = false;
    for (const int price : {100, 250, 500}) {
        ClickLabel(std::to_string(price));
        if (left < price) {
            ASSERT_TRUE(FramesUntil([&] { return Shows("Not enough cash"); }, 120)) << "drawn: " << Drawn();
            EXPECT_EQ(coins->GetCurrencyAmount(Currency::SOFT), left) << "nothing is spent";
            short_ = true;
            break;
        }
        left -= price;
        EXPECT_TRUE(FramesUntil([&] { return coins->GetCurrencyAmount(Currency::SOFT) == left; }, 120)) << price;
        EXPECT_TRUE(FramesUntil([&] { return Shows(std::to_string(left)); }, 60))
            << "the coin counter after the power-up: " << Drawn();
        Frames(30);
    }
    ASSERT_TRUE(short_) << "the won levels paid for every level of the power-up (" << earned << ")";
    EXPECT_TRUE(Get<InventoryStateModel>()->HasItem("Invisibility_1"));
    Shot("popups-shop-bought.png");
    Frames(30);
    ClickLabel("OK");
    ASSERT_TRUE(FramesUntil([&] { return Shows("500 coins"); }, 120)) << "the store tab: " << Drawn();
    Shot("popups-shop-store.png");

    // Coins from the store: the coins' price, the first price the tab draws.
    ASSERT_TRUE(ClickText("$0.99")) << "the coins' price: " << Drawn();
    ASSERT_TRUE(FramesUntil([&] { return Shows("Purchase successful!"); }, 180)) << "drawn: " << Drawn();
    EXPECT_EQ(coins->GetCurrencyAmount(Currency::SOFT), left + 500);
    Frames(30);
    ClickLabel("OK");
    EXPECT_TRUE(FramesUntil([&] { return Shows(std::to_string(left + 500)); }, 60)) << "the coin counter: " << Drawn();
}

// At the hero's lesson the map's Hero button opens the character selection, drawn over the map:
// its tabs, the worn costume's preview and the carousel.
TEST_F(ReturningPlayerRoad, TheMapsHeroButtonOpensTheCharacterSelectionDrawn) {
    IntoTheCorridorWithItsHud(7);
    ASSERT_FALSE(HasFatalFailure());
    Click({width / 2, height / 2});
    ASSERT_TRUE(WaitForScene("MapUI"));
    ASSERT_TRUE(FramesUntil([&] { return Shows("Hero"); }, 6 * 60)) << "drawn: " << Drawn();
    Frames(60);
    Click({width * 3 / 4, height * 3 / 4});  // a lesson's message, when one shows, closes on a tap
    Frames(30);
    ClickLabel("Hero");
    ASSERT_TRUE(FramesUntil([&] { return Shows("DUSKO") && Shows("QUILLO"); }, 120)) << "drawn: " << Drawn();
    Frames(60);
    Shot("popups-characters.png");
    EXPECT_TRUE(Shows("Classic")) << "the worn costume's preview: " << Drawn();
    EXPECT_TRUE(Shows("The school uniform, as on the first day")) << Drawn();
}

}  // namespace
}  // namespace Zintar::testing
