// The popups a player reaches by the game's own buttons and moments, on the
// shipped game started as scripts/play starts it (GameRoad.h) and played by
// the mouse alone: the corridor HUD's Inbox opens the inbox, whose tabs
// switch and whose X closes it; at the shop lesson the map's Yearbook opens
// the yearbook on the students met so far, then the teacher, and its shop
// sells a mystery box whose prize list opens from the shop's row and from
// the opened box; the corridor HUD's Story plays the story intro, which SKIP
// ends; after five levels won the map asks which hero to play, and a hero's
// button chooses it. The player's earlier progress (the first door
// tapped before, levels won, coins) is written into its models before the
// first click, as a returning player's device holds it; what is asserted is
// what the window draws.
#include <gtest/gtest.h>

#include <string>

#include "GameRoad.h"
#include "contracts/economy/GameElementData.h"
#include "contracts/gameplay/GameDefinitions.h"
#include "economy/levels/LevelStateModel.h"
#include "economy/levels/MapStateModel.h"
#include "economy/state/CurrencyStateModel.h"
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
    // From the corridor through the first door onto the map, whose shop lesson
    // (levels 1 to 4 won) shows its message; a tap closes it.
    void PastTheShopLesson() {
        Click({width / 2, height / 2});
        ASSERT_TRUE(WaitForScene("MapUI")) << "the first door leads to the map";
        const std::string lesson = "Don\u2019t forget to UPGRADE your powerups!";
        ASSERT_TRUE(FramesUntil([&] { return Shows(lesson); }, 120)) << "the shop lesson's message: " << Drawn();
        Frames(30);  // the message slides in before a tap closes it
        Click({width * 3 / 4, height * 3 / 4});
        ASSERT_TRUE(FramesUntil([&] { return !Shows(lesson); }, 60)) << "a tap closes the message";
    }
    // Clicks the object at the path below the open popup whose root's name starts so.
    void ClickPart(const std::string& popup, const std::string& path) {
        for (auto* o : engine::Engine::Instance().Objects())
            if (o->activeInHierarchy() && o->name().starts_with(popup))
                if (auto* found = o->transform().Find(path)) {
                    Click(CentreOf(found->sceneObject()));
                    Frames(20);
                    return;
                }
        ADD_FAILURE() << "no " << path << " below an open " << popup;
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
    PastTheShopLesson();
    ASSERT_FALSE(HasFatalFailure());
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

// The shop's mystery box: its Prizes button lists what a box can hold, by
// rarity; bought for coins it opens over the shop, and the box's own PRIZES
// button lists the same.
TEST_F(ReachedPopupsRoad, TheShopsMysteryBoxListsItsPrizesAndTheBoughtBoxsPrizesButtonToo) {
    IntoTheCorridorHavingWon(4);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Get<CurrencyStateModel>()->IncreaseCurrency(Currency::SOFT, 200)) << "coins saved from earlier play";
    PastTheShopLesson();
    ASSERT_FALSE(HasFatalFailure());
    ClickLabel("Shop");
    ASSERT_TRUE(FramesUntil([&] { return Shows("Mystery box"); }, 120)) << "drawn: " << Drawn();
    Frames(30);
    ClickLabel("Prizes");
    auto listed = [&] { return Shows("What can be inside?") && Shows("x500") && Shows("A pile of coins") && Shows("A bag of gems"); };
    ASSERT_TRUE(FramesUntil(listed, 120)) << "the prize list: " << Drawn();
    Frames(30);
    Shot("reached-prize-list.png");
    EXPECT_TRUE(Shows("Rare") && Shows("Special") && Shows("Common")) << Drawn();
    ClickPart("MysteryBoxPrizeListView", "Frame/Close");  // its X, drawn over the shop's
    ASSERT_TRUE(FramesUntil([&] { return !Shows("What can be inside?"); }, 120)) << "X closes the list: " << Drawn();
    EXPECT_TRUE(Shows("Mystery box")) << "the shop is back";

    ClickPart("MysteryBox", "Buy");  // the box's row: its buy button, priced 200
    ASSERT_TRUE(FramesUntil([&] { return Get<CurrencyStateModel>()->GetCurrencyAmount(Currency::SOFT) == 0; }, 120))
        << "the box is paid";
    ASSERT_TRUE(FramesUntil([&] { return Shows("TAP TO OPEN"); }, 120)) << "the box opens over the shop: " << Drawn();
    Frames(60);
    Click({width / 2, height / 2});  // a tap on the box opens it
    ASSERT_TRUE(FramesUntil([&] { return Shows("PRIZES"); }, 6 * 60)) << "the opened box: " << Drawn();
    Frames(30);
    Shot("reached-mystery-box.png");
    ClickLabel("PRIZES");
    EXPECT_TRUE(FramesUntil(listed, 120)) << "the box's prize list: " << Drawn();
}

// The corridor HUD's Story plays the story intro over a black screen, picture
// after picture; SKIP ends it (the black fades and the HUD is back), and Story
// plays it again from its first picture.
TEST_F(ReachedPopupsRoad, TheCorridorsStoryPlaysItsPicturesOverBlackAndSkipEndsItUntilItIsPlayedAgain) {
    IntoTheCorridorHavingWon(0);
    ASSERT_FALSE(HasFatalFailure());
    const SDL_Point corner{8, height - 8}, middle{width / 2, height / 2 + 20};
    const engine::Color32 black{0, 0, 0, 255};
    ASSERT_FALSE(Near(Pixel(corner), black)) << "the corridor shows: " << Show(Pixel(corner));
    ClickLabel("Story");
    ASSERT_TRUE(FramesUntil([&] { return Shows("SKIP"); }, 60)) << "drawn: " << Drawn();
    Frames(30);
    Shot("reached-story-1.png");
    EXPECT_TRUE(Near(Pixel(corner), black)) << "over black: " << Show(Pixel(corner));
    const auto first = Pixel(middle);
    EXPECT_FALSE(Near(first, black)) << "the first picture is drawn";
    // It stays 2.25 s and fades in half a second into the next one.
    Frames(200);
    const auto second = Pixel(middle);
    EXPECT_FALSE(Near(second, first, 30)) << "the second picture: " << Show(second);
    EXPECT_FALSE(Near(second, black, 30)) << "the second picture: " << Show(second);
    Shot("reached-story-2.png");

    ClickLabel("SKIP");
    ASSERT_TRUE(FramesUntil([&] { return !Shows("SKIP"); }, 4 * 60)) << "the skipped story closes: " << Drawn();
    EXPECT_TRUE(Shows("Inbox"));
    EXPECT_FALSE(Near(Pixel(corner), black)) << "the black is gone: " << Show(Pixel(corner));

    ClickLabel("Story");
    ASSERT_TRUE(FramesUntil([&] { return Shows("SKIP"); }, 60)) << "again: " << Drawn();
    Frames(30);
    EXPECT_TRUE(Near(Pixel(middle), first, 30)) << "from its first picture: " << Show(Pixel(middle));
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
