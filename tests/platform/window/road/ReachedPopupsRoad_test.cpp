// The popups a player reaches by the game's own buttons and moments, on the
// shipped game started as scripts/play starts it (GameRoad.h) and played by
// the mouse alone: the corridor HUD's Inbox opens the inbox, whose tabs
// switch and whose X closes it; at the shop lesson the map's Yearbook opens
// the yearbook on the students met so far, then the teacher; after five
// levels won the map asks
// which hero to play, and a hero's button chooses it. The player's earlier progress (the
// first door tapped before, levels won) is written into its models before the
// first click, as a returning player's device holds it; what is asserted is
// what the window draws.
#include <gtest/gtest.h>

#include <string>

#include "GameRoad.h"
#include "contracts/economy/GameElementData.h"
#include "contracts/gameplay/GameDefinitions.h"
#include "economy/levels/LevelStateModel.h"
#include "economy/levels/MapStateModel.h"
#include "map/corridor/DoorsController.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

namespace Zintar::testing {
namespace {

class ReachedPopupsRoad : public GameRoad {
protected:
    void Preset() override { PresetAgeAnswered(); }

    // Tap to play with the first `won` levels won (two stars each, the map's
    // pin walked past each) and the corridor's first-door lesson behind the
    // player, into the corridor.
    void IntoTheCorridorHavingWon(int won) {
        auto* tap = WaitForTapToPlay();
        ASSERT_NE(tap, nullptr);
        Get<MapStateModel>()->SetTutorialClickOnFirstDoorInCorridorShown();
        auto levels = Get<LevelStateModel>();
        for (int i = 1; i <= won; ++i) {
            auto row = levels->GetLevel(std::to_string(i));
            row.progress = {GameElementData::CreateState("LEVEL_STARS", 2)};
            ASSERT_TRUE(levels->SetLevel(row));
            Get<MapStateModel>()->AddLevelWithFinishedPinAnimation(i - 1);
        }
        Click(CentreOf(tap->sceneObject()));
        ASSERT_TRUE(WaitForScene("CorridorUI"));
        ASSERT_TRUE(FramesUntil([] { return engine::FindObjectOfType<DoorsController>()->tapEnabled(); }, 120));
        Frames(5);
    }
};

TEST_F(ReachedPopupsRoad, TheCorridorsInboxButtonOpensTheInboxWhoseTabsSwitchAndWhoseXClosesIt) {
    IntoTheCorridorHavingWon(0);
    ASSERT_FALSE(HasFatalFailure());
    const std::string note = "Lives your friends send you come here";
    ASSERT_FALSE(Shows(note));
    ClickLabel("Inbox");
    ASSERT_TRUE(FramesUntil([&] { return Shows(note); }, 120)) << "drawn: " << Drawn();
    Frames(30);
    Shot("reached-inbox.png");
    EXPECT_TRUE(Shows("Messages"));
    EXPECT_TRUE(Shows("Prizes"));
    // The open tab is drawn grey, the other in blue.
    const auto prizes = TextOnScreen("Prizes");
    ASSERT_TRUE(prizes);
    // Inside the tab button, left of its label.
    const SDL_Point prizesTab{static_cast<int>(prizes->x + 4), static_cast<int>(prizes->y + prizes->h / 2)};
    const engine::Color32 blue{51, 115, 204, 255};
    EXPECT_TRUE(Near(Pixel(prizesTab), blue, 30)) << Show(Pixel(prizesTab));
    ClickLabel("Prizes");
    EXPECT_FALSE(Near(Pixel(prizesTab), blue, 30)) << "the prizes tab is the open one: " << Show(Pixel(prizesTab));
    ClickLabel("Messages");
    EXPECT_TRUE(Near(Pixel(prizesTab), blue, 30)) << Show(Pixel(prizesTab));
    ClickLabel("X");
    EXPECT_TRUE(FramesUntil([&] { return !Shows(note); }, 120)) << "X closes the inbox: " << Drawn();
    EXPECT_TRUE(Shows("Inbox")) << "the corridor's HUD is back";
}

TEST_F(ReachedPopupsRoad, AtTheShopLessonTheMapsYearbookShowsTheStudentsMetSoFarThenTheTeacher) {
    IntoTheCorridorHavingWon(4);
    ASSERT_FALSE(HasFatalFailure());
    Click({width / 2, height / 2});
    ASSERT_TRUE(WaitForScene("MapUI")) << "the first door leads to the map";
    const std::string lesson = "Don\u2019t forget to UPGRADE your powerups!";
    ASSERT_TRUE(FramesUntil([&] { return Shows(lesson); }, 120)) << "the shop lesson's message: " << Drawn();
    Frames(30);
    Click({width * 3 / 4, height * 3 / 4});
    ASSERT_TRUE(FramesUntil([&] { return !Shows(lesson); }, 60)) << "a tap closes the message";
    ClickLabel("Yearbook");
    ASSERT_TRUE(FramesUntil([&] { return Shows("Calm Cora"); }, 180)) << "the first student, large: " << Drawn();
    Frames(30);
    Shot("reached-yearbook.png");
    EXPECT_TRUE(Shows("Sits, eats and never tells a soul."));
    EXPECT_TRUE(Shows("Students"));
    // The second row, the next student met, shows large when clicked.
    engine::SceneObject* second = nullptr;
    for (auto* o : engine::Engine::Instance().Objects())
        if (o->activeInHierarchy() && o->name() == "item1") second = o;
    ASSERT_NE(second, nullptr) << "the yearbook's second row";
    Click(CentreOf(*second));
    Frames(10);
    EXPECT_TRUE(Shows("Restless Rami")) << "drawn: " << Drawn();
    ClickLabel("Teachers");
    EXPECT_TRUE(FramesUntil([&] { return Shows("The Teacher"); }, 120)) << "drawn: " << Drawn();
    EXPECT_FALSE(Shows("Calm Cora"));
    ClickLabel("X");
    EXPECT_TRUE(FramesUntil([&] { return !Shows("Teachers"); }, 120)) << "X closes the yearbook: " << Drawn();
}

TEST_F(ReachedPopupsRoad, AfterFiveLevelsWonTheMapAsksWhichHeroToPlayAndQuilloIsChosen) {
    GameDefinitions::selectedCheater() = GameDefinitions::Cheaters::DUSKO;
    IntoTheCorridorHavingWon(5);
    ASSERT_FALSE(HasFatalFailure());
    Click({width / 2, height / 2});
    ASSERT_TRUE(WaitForScene("MapUI")) << "the first door leads to the map";
    ASSERT_TRUE(FramesUntil([&] { return Shows("Who will you play?"); }, 6 * 60)) << "drawn: " << Drawn();
    Frames(30);
    Shot("reached-select-hero.png");
    EXPECT_TRUE(Shows("DUSKO"));
    ClickLabel("QUILLO");
    EXPECT_TRUE(FramesUntil([&] { return !Shows("Who will you play?"); }, 120)) << "drawn: " << Drawn();
    EXPECT_EQ(GameDefinitions::selectedCheater(), GameDefinitions::Cheaters::VOSSA);
    EXPECT_TRUE(FramesUntil([&] { return Get<MapStateModel>()->IsSelectHeroPopupShown(); }, 60))
        << "the map records that it asked";
}

}  // namespace
}  // namespace Zintar::testing
