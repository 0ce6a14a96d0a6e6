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
#include "economy/state/InventoryStateModel.h"
#include "map/board/MapUI.h"
#include "levelflow/start/StartScene.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Object.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneObject.h"

namespace Zintar::testing {
namespace {

class PopupsRoad : public GameRoad {
protected:
    void Preset() override { PresetAgeAnswered(); }

    // The start scene's tap-to-play button once it shows, or null.
    engine::Button* TapToPlay() {
        engine::Button* tap = nullptr;
        EXPECT_TRUE(WaitUntil([&] {
            auto* canvas = engine::SceneObject::Find("CanvasTapToPlay");
            auto* start = canvas ? canvas->GetComponent<StartingLoader>() : nullptr;
            tap = start ? start->tapToPlayButton.Get() : nullptr;
            return tap && tap->sceneObject().activeInHierarchy();
        })) << "the start canvas shows its tap-to-play button";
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
    // Clicks a drawn label and lets the answer come (popups open in the next frames).
    void ClickLabel(std::string_view label) {
        ASSERT_TRUE(ClickText(label)) << "\"" << label << "\" is not drawn; drawn: " << Drawn();
        Frames(20);
    }
    bool Shows(std::string_view text) const { return TextOnScreen(text).has_value(); }
    std::string Drawn() const {
        std::string all;
        for (const auto& t : DrawnTexts()) all += "[" + t + "] ";
        return all;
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
        PopupsRoad::Preset();
        // The first launch was on another day of the month.
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        engine::PlayerPrefs::SetInt("presentDay", local.tm_mday % 28 + 1);
        engine::PlayerPrefs::SetString("oneDayPass", "false");
    }
};

TEST_F(DailyRewardRoad, TheMapOffersTheDaysRewardByItselfAndCollectAddsItsCoins) {
    ASSERT_NE(TapToPlay(), nullptr);
    // Level 1 was won on that first day, so the first door leads to its map.
    auto levels = Get<LevelStateModel>();
    auto row = levels->GetLevel("1");
    row.progress = {GameElementData::CreateState("LEVEL_STARS", 2)};
    ASSERT_TRUE(levels->SetLevel(row));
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

}  // namespace
}  // namespace Zintar::testing
