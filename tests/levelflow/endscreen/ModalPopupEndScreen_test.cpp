// The level end screen on the real road: the level controller ends the level,
// the HUD opens the pooled end screen through the popup manager, and the
// screen's reveal, buttons and out animation are driven by stepped frames and
// its relay signals. What it leaves is read back from the game's state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../hud/LevelUiWorld.h"
#include "contracts/social/ILeaderboardIds.h"
#include "contracts/social/ISocialService.h"
#include "economy/levels/LevelStateModel.h"
#include "economy/state/ProgressStateModel.h"
#include "economy/state/CurrencyStateModel.h"
#include "levelflow/endscreen/EndScreenLayout.h"
#include "platform/engine/Button.h"
#include "platform/engine/UiPointer.h"
#include "levelflow/endscreen/ModalPopupEndScreen.h"
#include "levelflow/loader/LevelLoader.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/PlayerPrefs.h"
#include "server/images/RemoteImageService.h"
#include "social/leaderboards/LeaderboardConfigModel.h"

namespace Zintar::testing {
namespace {

using Action = ModalPopupEndScreen::ActionAfterAnimOut;

// Fixture that plays a level through real game signals until the pooled end screen is in front,
// then drives that one instance by hand. PlayTo does the playing and must succeed before a test
// touches the screen pointer; SlideIn and SlideOut then send the signals that end its two
// animations. A button press only records an action, and the action runs at SlideOut, so tests
// press first and slide out afterwards. Whatever the screen dispatches on the way out is gathered
// in order in one list of strings, which the tests compare whole.
class EndScreenTest : public LevelUiWorld {
protected:
    // The end screen's own path is not in this list, because SetUp registers its full layout
    // separately.
    std::vector<const char*> PlainPopups() const override {
        return {LevelUI::pausePanelPath, LevelUI::revivePath, LevelUI::quitAppPath, ModalPopupEndScreen::outOfLivesPath};
    }
    void SetUp() override {
        LevelUiWorld::SetUp();
        // Each star has its own bonus, and the bonuses add up: a first win with three stars earns
        // 10 + 20 + 30 = 60 coins.
        Parameter("bounusCoinsForWinOneStar", "int", "10");
        Parameter("bounusCoinsForWinTwoStars", "int", "20");
        Parameter("bounusCoinsForWinThreeStars", "int", "30");
        // The stored default map is read, patched and written back, so its other keys keep their
        // values. Each outcome's list holds a single picture name, so the sprite a test sees tells
        // which list the screen chose from.
        auto map = nlohmann::json::parse(Scalar(Local(), "SELECT map_config_data FROM map_config WHERE map_config_id = 'Default'"));
        map.update(nlohmann::json{{"threeStarWinsImageNames", {"win3"}},
                                  {"lessThanThreeStarWinsImageNames", {"win"}},
                                  {"loseOnBustedImageNames", {"busted"}},
                                  {"loseOnTimeOutImageNames", {"timeout"}},
                                  {"loseOnObjectiveFailedImageNames", {"objective"}},
                                  {"loseOnAllPatronsLeftImageNames", {"left"}}});
        Config("map_config", "Default", map.dump());
        engine::SceneManager::AddScene("Corridor", [] {});
        EndScreenLayout::RegisterTemplate();
    }
    void TearDown() override {
        // The preference is reached through static calls rather than through the fixture's world,
        // so the value left by the cross-promotion test is deleted here before another test can
        // read it.
        engine::PlayerPrefs::DeleteKey("isSocialNetworkAllowed");
        LevelUiWorld::TearDown();
    }
    // What the screen dispatches, once the game runs.
    void ListenLeaving() {
        // The reason is recorded as its number, which lets a test tell the two exits apart: "map
        // 0" follows a win and "map 1" a failure.
        Signal<GoToMap>()->AddListener([this](ReasonForLeavingLevel r) { left.push_back("map " + std::to_string(static_cast<int>(r))); });
        Signal<LevelRestart>()->AddListener([this] { left.push_back("restart"); });
        Signal<LevelRetry>()->AddListener([this] { left.push_back("retry"); });
        Signal<LevelTogglePause>()->AddListener([this](bool p) { left.push_back(p ? "pause" : "resume"); });
        Signal<OutOfLivesPopupModalStarted>()->AddListener([this] { left.push_back("out of lives"); });
    }

    // The level played to its end screen: `meals` meals (a win at 9), or a time-out.
    ModalPopupEndScreen* PlayTo(const std::string& levelId, int meals) {
        // A null result means the level or the screen never came up. The tests assert on it at
        // once, since everything after this dereferences the screen.
        if (!Level(levelId)) return nullptr;
        if (meals > 0) {
            for (int i = 0; i < meals; ++i) Signal<IncreaseScore>()->Dispatch(1);
            // Below nine meals the level does not win by itself, so it is ended as a win
            // explicitly. With three meals on level 1 this gives one star.
            if (meals < 9) game->WinFeeble();
            // Steps past the end of the level to the moment the popup is in front; the time-out
            // branch needs a shorter wait.
            Seconds(5.1f);
        } else {
            // The SDK's rewarded videos are ready on the editor: the revive offer counts as used.
            game->levelData->reviveCounter = 1;
            // Leaves the clock a hundredth of a second, so the level runs out in the first steps
            // instead of being played for its full length.
            game->levelTimeLeft = 0.01f;
            Seconds(2.7f);
        }
        EXPECT_EQ(Front(), LevelUI::endScreenPath);
        screen = engine::FindObjectOfType<ModalPopupEndScreen>();
        if (!screen) return nullptr;
        // Kept so that tests can compare sprites by identity: a star is lit when its image holds
        // this very object.
        starOn = screen->starOn;
        no = screen->noCheckmark;
        Frame();  // the pooled instance starts in the frame after it is shown
        // Listening starts only now, so signals sent while the level was starting and ending do
        // not show up in the list.
        ListenLeaving();
        return screen;
    }
    // Stands in for the end of the slide-in, after which the star reveal may begin; without it a
    // won screen stays on its unlit stars.
    void SlideIn() { Signal<EndScreenAnimationInFinished>()->Dispatch(); }
    // This is where the chosen action is carried out. It can be sent more than once on the same
    // screen, and each time the action set at that moment decides.
    void SlideOut() { Signal<EndScreenAnimationOutFinished>()->Dispatch(); }
    // Valid for stars 1 to 3; any number other than 1 or 2 gives the third star.
    engine::Image* Star(int n) const {
        return (n == 1 ? screen->winStar1 : n == 2 ? screen->winStar2 : screen->winStar3).Get();
    }
    bool Lit(int n) const { return Star(n)->sprite == starOn; }

    std::shared_ptr<engine::Sprite> starOn, no;
    // Not owned. It stays null until PlayTo, or a test that plays its level by itself, finds the
    // instance.
    ModalPopupEndScreen* screen = nullptr;
    // Grows through the whole test, so a test that checks several exits clears it between them.
    std::vector<std::string> left;
};

TEST_F(EndScreenTest, AThreeStarWinRevealsEachStarInTurnCountsTheCoinsAndGoesToTheMap) {
    ASSERT_NE(PlayTo("1", 9), nullptr);
    EXPECT_TRUE(screen->isWin);
    EXPECT_EQ(screen->winGrade->text, "A+");
    EXPECT_FALSE(screen->loseTopPart->activeSelf());
    EXPECT_EQ(screen->mainWinImage->sprite->name(), "Sprites/win3");
    EXPECT_TRUE(screen->duskoWinImage->activeSelf());
    EXPECT_FALSE(screen->vossaWinImage->activeSelf());
    EXPECT_EQ(screen->bonusWinCoinsByStars, 60) << "10 + 20 + 30 for a level never won";
    EXPECT_FLOAT_EQ(screen->popupHeight, 1020.0f);

    SlideIn();
    // Drops the sounds of the level and of the popup opening, so that the count below covers the
    // reveal alone.
    engine::AudioPlayLog::Clear();
    // The times add up from the slide-in: 0.98 s is still inside the pause, and the next step
    // reaches 1.03 s, when the sound has played but star 1, due at 1.1 s, has not yet appeared.
    Seconds(0.98f);
    EXPECT_FALSE(Lit(1)) << "a one-second pause first";
    Seconds(0.05f);
    EXPECT_EQ(Plays("star-3"), 1);
    // Star 1 at 0.1 s after the pause, then 0.2 s apart; the third brings the lights.
    Seconds(0.12f);
    EXPECT_TRUE(Lit(1));
    EXPECT_FALSE(Lit(2));
    EXPECT_EQ(Star(1)->sceneObject().transform().localScale().x, 1.5f);
    EXPECT_TRUE(screen->fxStar1->isPlaying());
    Seconds(0.21f);
    EXPECT_TRUE(Lit(2));
    EXPECT_FALSE(Lit(3));
    EXPECT_FALSE(screen->winLights->activeSelf());
    Seconds(0.21f);
    EXPECT_TRUE(Lit(3));
    EXPECT_TRUE(screen->winLights->activeSelf());
    EXPECT_TRUE(screen->earnedCoinsText->sceneObject().transform().parent()->sceneObject().activeSelf());
    // The coins shown are those collected during play plus the star bonus. The expected sum is
    // taken from the game, so it does not depend on how much the meals paid.
    const float total = static_cast<float>(game->softCurrencyCollectedInLevel + 60);
    EXPECT_FLOAT_EQ(screen->totalSoftCurrencyCollected, total);
    Seconds(0.5f);
    // Skips the leading plus sign before parsing. Only a value strictly between zero and the total
    // is asked for, which proves the text counts up without fixing its curve.
    const int halfway = std::stoi(screen->earnedCoinsText->text.substr(1));
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, static_cast<int>(total));
    // About 1.1 s after the third star the count has finished and must show the exact total, not a
    // rounded neighbour.
    Seconds(0.6f);
    EXPECT_EQ(screen->earnedCoinsText->text, "+" + std::to_string(static_cast<int>(total)));

    // Next: the out animation's end closes the popup and goes to the map, where the win is stored.
    const int soft = GameBinder().GetInstance<CurrencyStateModel>()->GetCurrencyAmount(Currency::SOFT);
    screen->OnClickHandlerNextLevel();
    EXPECT_TRUE(left.empty()) << "nothing before the out animation ends";
    SlideOut();
    EXPECT_EQ(left, std::vector<std::string>{"map 0"});
    EXPECT_EQ(Front(), "");
    // The instance is pooled and will be shown again, so stars left lit or a counter left above
    // zero would carry over into the next level's reveal.
    EXPECT_FALSE(Lit(1)) << "the reveal is reset for the next level";
    EXPECT_EQ(screen->counterEnabledStars, 0);
    EXPECT_EQ(GameBinder().GetInstance<LevelStateModel>()->GetLevel("1").progress.size() > 0, true);
    EXPECT_EQ(GameBinder().GetInstance<LevelStateModel>()->GetLevelProgress("1", GameBase::LevelProgress::LEVEL_STARS)->value, 3);
    EXPECT_EQ(GameBinder().GetInstance<CurrencyStateModel>()->GetCurrencyAmount(Currency::SOFT), soft + static_cast<int>(total));
    // Holds also when no loader exists, as the fixture creates none; a live loader must allow the
    // promotion after a won level.
    EXPECT_TRUE(LevelLoaderBase::Loader() == nullptr || LevelLoaderBase::Loader()->allowCrossPromotion);
}

TEST_F(EndScreenTest, OneStarRevealsOnlyTheFirstAndAReplayBelowTheStoredStarsEarnsNoBonus) {
    ASSERT_NE(PlayTo("1", 3), nullptr);
    EXPECT_EQ(screen->totalEarnedStars, 1);
    EXPECT_EQ(screen->winGrade->text, "B");
    EXPECT_EQ(screen->mainWinImage->sprite->name(), "Sprites/win");
    SlideIn();
    // Star 1 appears at 1.1 s, so 1.2 s is enough for it and for the coins, which wait for the
    // last earned star only.
    Seconds(1.2f);
    EXPECT_TRUE(Lit(1));
    EXPECT_TRUE(screen->earnedCoinsText->sceneObject().transform().parent()->sceneObject().activeSelf())
        << "the coins follow the only star at once";
    EXPECT_FALSE(Lit(2));
    EXPECT_FALSE(Lit(3));
    // A revealed star settles at scale 1.5, so 1.8 is the size of one still waiting for its
    // reveal.
    EXPECT_EQ(Star(2)->sceneObject().transform().localScale().x, 1.8f);

    // Stored with three stars, the same play earns no star bonus.
    LevelStateData row = GameBinder().GetInstance<LevelStateModel>()->GetLevel("1");
    // The id is set explicitly so that the row is stored under level 1 whatever the lookup
    // returned for a level not yet saved.
    row.id = "1";
    row.progress = {GameElementData::CreateState("LEVEL_STARS", 3)};
    GameBinder().GetInstance<LevelStateModel>()->SetLevel(row);
    // Preparing again recomputes the bonus against the stored progress: one star played against
    // three stored adds nothing new, so it drops to 0.
    screen->PrepareEndScreenForSlide(Cause::WIN);
    EXPECT_EQ(screen->bonusWinCoinsByStars, 0);
}

TEST_F(EndScreenTest, AFailureShowsItsTitleAndObjectivesAndTheBackButtonLeavesForTheMap) {
    ASSERT_NE(PlayTo("2", 0), nullptr);
    EXPECT_FALSE(screen->isWin);
    EXPECT_EQ(screen->loseTitle->text, "Time out!");
    EXPECT_EQ(screen->mainLoseImage->sprite->name(), "Sprites/timeout");
    EXPECT_EQ(screen->loseObjective1Text->text, "Get at least a B!");
    EXPECT_EQ(screen->loseObjective1CheckmarkImage->sprite, no) << "no meal is below the one-star threshold";
    EXPECT_FALSE(screen->loseObjective2Text->sceneObject().transform().parent()->sceneObject().activeSelf())
        << "BASIC has no second line";
    SlideIn();
    Seconds(1.5f);
    EXPECT_FALSE(Lit(1)) << "no reveal after a failure";

    // The same instance is prepared again for each cause, so every title must replace the one
    // before. QUIT has to stay last, because the check after the loop reads the picture it leaves.
    const std::pair<Cause, const char*> titles[] = {{Cause::FAIL_CAUGHT, "Busted!"},
                                                    {Cause::FAIL_OBJECTIVE_UNFULFILLED, "Level Failed!"},
                                                    {Cause::FAIL_ALL_PATRONS_LEFT, "All Students Left!"},
                                                    {Cause::QUIT, "Level quit!"}};
    for (const auto& [cause, title] : titles) {
        screen->PrepareEndScreenForSlide(cause);
        EXPECT_EQ(screen->loseTitle->text, title);
    }
    // The causes before it set pictures, so null here also proves that the old picture is cleared
    // and not merely left unset.
    EXPECT_EQ(screen->mainLoseImage->sprite, nullptr) << "a quit has no picture";

    // In EVENT_MODE both objective lines are hidden; in ANGER_MANAGEMENT the second shows its mark.
    game->levelData->config.gameMode = Mode::EVENT_MODE;
    screen->PrepareEndScreenForSlide(Cause::FAIL_TIME_OUT);
    EXPECT_FALSE(screen->loseObjective1Text->sceneObject().transform().parent()->sceneObject().activeSelf());
    EXPECT_FALSE(screen->loseObjective2Text->sceneObject().transform().parent()->sceneObject().activeSelf());
    game->levelData->config.gameMode = Mode::ANGER_MANAGEMENT;
    // Forces the level's requirement to count as unmet, so the second line must carry the same
    // mark as a missed first objective.
    game->levelRequirementsMet = [] { return false; };
    screen->PrepareEndScreenForSlide(Cause::FAIL_OBJECTIVE_UNFULFILLED);
    EXPECT_TRUE(screen->loseObjective2Text->sceneObject().transform().parent()->sceneObject().activeSelf());
    EXPECT_EQ(screen->loseObjective2Text->text, GameDefinitions::objectives()[Mode::ANGER_MANAGEMENT]);
    EXPECT_EQ(screen->loseObjective2CheckmarkImage->sprite, no);
    game->levelData->config.gameMode = Mode::BASIC;

    // True means the press was consumed. After a failure the back button chooses EXIT; after a win
    // it acts as the next button, as the corridor test shows.
    EXPECT_TRUE(screen->HandleBackButtonPress());
    EXPECT_EQ(screen->action, Action::EXIT);
    SlideOut();
    EXPECT_EQ(left, std::vector<std::string>{"map 1"});
}

TEST_F(EndScreenTest, TheFirstObjectiveThresholdFollowsTheStoredStars) {
    LevelConfigData level;
    level.oneStarScore = 3;
    level.twoStarsScore = 6;
    level.threeStarsScore = 9;
    // With 0, 1 or 2 stored stars the goal is the score of the next star: 3, 6 or 9. Four stored
    // stars give the last argument, 12. Three stars, and values outside the range such as 5 and
    // -1, give 0.
    const std::pair<int, int> cases[] = {{0, 3}, {1, 6}, {2, 9}, {3, 0}, {4, 12}, {5, 0}, {-1, 0}};
    for (const auto& [stored, threshold] : cases)
        EXPECT_EQ(ModalPopupEndScreen::FirstObjectiveThreshold(stored, level, 12), threshold) << stored;
}

TEST_F(EndScreenTest, TheLastButtonPressedDecidesAndReplaysPauseTheLevelFirst) {
    ASSERT_NE(PlayTo("1", 9), nullptr);
    // A loader is needed because the close button leaves a flag on it, which this test reads. The
    // frame gives the new component its start before the flag is used.
    engine::SceneObject::Create("LevelLoader")->AddComponent<LevelLoader>();
    Frame();
    // Two presses before the animation ends: the second overwrites the first, so only the close
    // button's exit is carried out and a single signal is sent.
    screen->OnClickHandlerNextLevel();
    screen->OnClickHandlerCloseButton();
    SlideOut();
    EXPECT_EQ(left, std::vector<std::string>{"map 0"});
    ASSERT_NE(LevelLoaderBase::Loader(), nullptr);
    EXPECT_TRUE(LevelLoaderBase::Loader()->isClickedOnCloseButtonOnEndScreen) << "the close button after a win";

    // Both replays pause the level before sending their own signal, and the order in the lists is
    // part of the check. NONE must send nothing at all.
    const std::pair<Action, std::vector<std::string>> replays[] = {
        {Action::RESTART, {"pause", "restart"}}, {Action::RETRY, {"pause", "retry"}}, {Action::NONE, {}}};
    for (const auto& [chosen, expected] : replays) {
        left.clear();
        // Set directly rather than through a button, so that NONE, which no button here chooses,
        // can be tried as well.
        screen->action = chosen;
        SlideOut();
        EXPECT_EQ(left, expected) << static_cast<int>(chosen);
    }
}

// The default layout's buttons: each face shows its own, and a press through the pointer chooses its action.
TEST_F(EndScreenTest, EachFaceShowsItsButtonsAndAPressChoosesTheirAction) {
    auto button = [&](const char* name) {
        // The search includes inactive objects, since each face hides the other's buttons and
        // those must still be found. An unknown name gives null. The screen pointer is read when
        // the lambda is called, so it may be defined before PlayTo.
        for (auto* b : screen->sceneObject().GetComponentsInChildren<engine::Button>(true))
            if (b->sceneObject().name() == name) return b;
        return static_cast<engine::Button*>(nullptr);
    };
    // Checks the whole chain of parents, because a button can be active itself and still be hidden
    // with its face.
    auto shown = [&](const char* name) { return button(name) && button(name)->sceneObject().activeInHierarchy(); };
    ASSERT_NE(PlayTo("1", 9), nullptr);
    for (const char* name : {"NextLevel", "Restart", "Close"}) EXPECT_TRUE(shown(name)) << name << " after a win";
    for (const char* name : {"Retry", "Exit"}) EXPECT_FALSE(shown(name)) << name << " after a win";
    // No slide-out comes between the presses, so each one just replaces the action and the screen
    // stays open for the next.
    const std::pair<const char*, Action> win[] = {
        {"Restart", Action::RESTART}, {"Close", Action::CLOSE_BUTTON}, {"NextLevel", Action::NEXT_LEVEL}};
    for (const auto& [name, action] : win) {
        ASSERT_TRUE(engine::UiPointer::Press(*button(name))) << name;
        EXPECT_EQ(screen->action, action) << name;
    }

    // Turns the same open screen from its win face to its failure face, which must also hide the
    // buttons shown before.
    screen->PrepareEndScreenForSlide(Cause::FAIL_TIME_OUT);
    for (const char* name : {"Retry", "Exit", "Close"}) EXPECT_TRUE(shown(name)) << name << " after a failure";
    for (const char* name : {"NextLevel", "Restart"}) EXPECT_FALSE(shown(name)) << name << " after a failure";
    ASSERT_TRUE(engine::UiPointer::Press(*button("Retry")));
    EXPECT_EQ(screen->action, Action::RETRY);
    ASSERT_TRUE(engine::UiPointer::Press(*button("Exit")));
    EXPECT_EQ(screen->action, Action::EXIT);
    SlideOut();
    EXPECT_EQ(left, std::vector<std::string>{"map 1"});
}

TEST_F(EndScreenTest, ACompletedSyncClosesTheScreenWithoutLeavingTheLevel) {
    ASSERT_NE(PlayTo("1", 9), nullptr);
    screen->OnClickHandlerNextLevel();
    // A completed sync closes the popup at once and drops the choice already made: Next was
    // pressed, yet no exit signal follows.
    Signal<ModelSyncCompletedSignal>()->Dispatch();
    EXPECT_EQ(Front(), "");
    EXPECT_TRUE(left.empty());
}

TEST_F(EndScreenTest, TheCloseButtonRestoresAStoppedClockAndOutOfLivesStacksOverTheScreen) {
    ASSERT_NE(PlayTo("2", 0), nullptr);
    // Capturing has to start before the press, or the error logged by the close button would be
    // missed.
    engine::LogCapture log;
    // A stopped clock would leave frame-timed animations standing still, so the close button sets
    // the scale back to 1 and logs an error.
    engine::Time::SetTimeScale(0.0f);
    screen->OnClickHandlerCloseButton();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, ModalPopupEndScreen::closeAtTimeScaleZero));

    screen->OpenOutOfLivesPopup();
    EXPECT_EQ(left, std::vector<std::string>{"out of lives"});
    EXPECT_EQ(Front(), ModalPopupEndScreen::outOfLivesPath);
    // The cast to the concrete manager gives access to its list of popups kept open below the
    // front one.
    auto* manager = dynamic_cast<ModalityManager*>(GameBinder().GetInstance<IModalityManager>().get());
    ASSERT_EQ(manager->SustainedModals().size(), 1u) << "the end screen stays open underneath";
    // The close action chosen before the second popup opened is still pending, and it is carried
    // out now.
    SlideOut();
    EXPECT_EQ(left.back(), "map 1") << "the close button after a failure";
}

TEST_F(EndScreenTest, OnlyAbsoluteWebLinksAreOpened) {
    // A link needs the http or https scheme, in either case, followed by a host. An empty host, a
    // space in the host, a missing scheme and any other scheme are refused.
    const std::pair<const char*, bool> links[] = {
        {"https://example.com/app", true}, {"http://example.com", true},  {"HTTPS://example.com", true},
        {"https://", false},               {"https:///path", false},      {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},     {"market://details?id=x", false}, {"", false},
        {"https://exa mple.com", false},   {"//example.com", false}};
    for (const auto& [url, open] : links) EXPECT_EQ(ModalPopupEndScreen::IsOpenableLink(url), open) << url;
}

TEST_F(EndScreenTest, NextAfterTheDoorsLastLevelStoresTheWinAndLoadsTheCorridor) {
    // Stops at the briefing, so that the loader and the previous level's star are in place before
    // play starts; the two signals below then begin the level.
    ASSERT_TRUE(Level("20", State::BRIEFING));
    // A live loader in door 1, whose last level is "20"; the level before it has a star.
    auto* loader = engine::SceneObject::Create("LevelLoader")->AddComponent<LevelLoader>();
    loader->doorConfigData = std::make_shared<ItemConfigData>();
    // Door 1 is what makes "20" a last level. For a level that is not the last of its door, Next
    // would go to the map.
    loader->doorConfigData->index = 1;
    loader->CorridorScenes = {"Corridor"};
    engine::SceneManager::AddScene("Load", [] {});
    LevelStateData before;
    before.id = "19";
    before.progress = {GameElementData::CreateState("LEVEL_STARS", 1)};
    GameBinder().GetInstance<LevelStateModel>()->SetLevel(before);
    Frame();
    ASSERT_EQ(LevelLoader::Loader(), loader);
    Signal<BriefingFinished>()->Dispatch();
    Signal<BoosterNotificationAnimOutFinished>()->Dispatch();
    // Twenty meals are enough for three stars on this level, which the stored progress confirms
    // further down.
    for (int i = 0; i < 20; ++i) Signal<IncreaseScore>()->Dispatch(1);
    Seconds(5.1f);
    screen = engine::FindObjectOfType<ModalPopupEndScreen>();
    ASSERT_NE(screen, nullptr);
    Frame();
    ListenLeaving();
    // The offline sync's time-out during the win counts as a completed sync, on which the HUD
    // forgets the level's name; the level just won is named again.
    LevelLoaderBase::levelName() = "20";
    EXPECT_TRUE(screen->HandleBackButtonPress());
    SlideOut();
    EXPECT_TRUE(left.empty()) << "no signal: the screen loads the corridor itself " << ::testing::PrintToString(left);
    EXPECT_EQ(GameBinder().GetInstance<LevelStateModel>()->GetLevelProgress("20", GameBase::LevelProgress::LEVEL_STARS)->value,
              3);
    // The scene is loaded over several frames, so this steps until the corridor is the active one.
    EXPECT_TRUE(FramesUntil([] { return engine::SceneManager::GetActiveScene().name() == "Corridor"; }));
}

}  // namespace
}  // namespace Zintar::testing

namespace Zintar::testing {
namespace {

// A cached copy of the picture at `url`, as a download would have left it.
void Cache(const std::string& url, const std::string& bytes) {
    const auto folder = RemoteImageService::CacheFolder();
    std::filesystem::create_directories(folder);
    // Binary mode keeps the bytes unchanged. The stream is a temporary, so the file is closed by
    // the end of the statement and complete before anything reads it.
    std::ofstream(folder / RemoteImageService::CacheFileName(url), std::ios::binary) << bytes;
}
// The head of a PNG of that size: enough for its texture.
std::string Png(int width, int height) {
    // The length is passed because the literal contains zero bytes; without it the string would
    // end at the first of them.
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores each side as four bytes with the highest first, so 300 becomes 0, 0, 1, 44.
    for (int side : {width, height})
        for (int shift : {24, 16, 8, 0}) b.push_back(static_cast<char>((side >> shift) & 0xff));
    // Fills the last five of the header's 13 bytes, after the eight used by width and height. No
    // checksum or image data follows.
    return b + std::string(5, '\0');
}

TEST_F(EndScreenTest, TheCrossPromotionPanelAndLinkFollowTheSocialPreference) {
    Parameter("CrossPromotionEnabledAndroid", "bool", "true");
    Parameter("CrossPromotionStartingLevelAndroid", "int", "1");
    // The item holds one link and one picture for each state of the preference. A picture's
    // address is the path joined with its file name, and it must match the address used to fill
    // the cache below.
    Config("item_config", ModalPopupEndScreen::crossPromotionItem,
           nlohmann::json{{"id", ModalPopupEndScreen::crossPromotionItem},
                          {"name", "CrossPromotion"},
                          {"quantity", 1},
                          {"itemType", 0},
                          {"properties",
                           {{{"id", "urlSocialNetworkAllowed"}, {"type", 5}, {"value", "https://promo.example/social"}},
                            {{"id", "urlSocialNetworkNotAllowed"}, {"type", 5}, {"value", "javascript:alert(1)"}}}},
                          {"assets",
                           {{{"id", "crossPromotionPath"}, {"assetType", 0}, {"value", "https://cdn.example/"}},
                            {{"id", "crossPromotionImage"}, {"assetType", 0}, {"value", "narrow.png"}},
                            {{"id", "crossPromotionImageWide"}, {"assetType", 0}, {"value", "wide.png"}}}}}
               .dump());
    ASSERT_NE(PlayTo("2", 0), nullptr);
    // Enabled: level 1 has a star and the loader allows it (as after a won level's end screen).
    LevelStateData first;
    first.id = "1";
    first.progress = {GameElementData::CreateState("LEVEL_STARS", 1)};
    GameBinder().GetInstance<LevelStateModel>()->SetLevel(first);
    auto* loader = engine::SceneObject::Create("LevelLoader")->AddComponent<LevelLoader>();
    Frame();
    loader->allowCrossPromotion = true;

    // Looks at the picture's parent, because the panel around it is what gets switched on or off.
    auto shown = [](const engine::Ref<engine::Image>& picture) {
        return picture->sceneObject().transform().parent()->sceneObject().activeSelf();
    };
    // The narrow picture is in the image cache; the wide one's copy is no picture.
    Cache("https://cdn.example/narrow.png", Png(300, 120));
    Cache("https://cdn.example/wide.png", "<html>not found</html>");
    // The sprite before any attempt, compared by identity later to show that unusable bytes leave
    // it alone.
    const auto wideBefore = screen->crossPromotionImageWide->sprite;
    engine::PlayerPrefs::SetInt("isSocialNetworkAllowed", 1);
    // The list of opened links is static and may already hold entries, so the checks count from
    // here.
    const auto opened = engine::Application::OpenedURLs().size();
    screen->OnEndScreenModalStarted(Cause::FAIL_TIME_OUT);
    // The panels are set at once, but the picture arrives with the next frame.
    Frame();
    ASSERT_NE(screen->crossPromotionImage->sprite, nullptr);
    ASSERT_NE(screen->crossPromotionImage->sprite->texture(), nullptr);
    EXPECT_EQ(screen->crossPromotionImage->sprite->texture()->width(), 300);
    EXPECT_EQ(screen->crossPromotionImage->sprite->texture()->height(), 120);
    EXPECT_EQ(screen->crossPromotionImageWide->sprite, wideBefore);
    EXPECT_TRUE(shown(screen->crossPromotionImage));
    EXPECT_FALSE(shown(screen->crossPromotionImageWide));
    EXPECT_TRUE(screen->notConnectedPartWithCrossPromotion->sceneObject().activeSelf());
    EXPECT_FALSE(screen->notConnectedPart->sceneObject().activeSelf());
    EXPECT_EQ(screen->notConnectedPart_.Get(), screen->notConnectedPartWithCrossPromotion.Get());
    EXPECT_EQ(screen->connectedPart->GetComponent<engine::RectTransform>()->rect().width, 500.0f);
    EXPECT_EQ(screen->crossPromotionImageUrl_, "https://cdn.example/narrow.png");
    screen->OnClickHandlerCrossPromotion();
    ASSERT_EQ(engine::Application::OpenedURLs().size(), opened + 1);
    EXPECT_EQ(engine::Application::OpenedURLs().back(), "https://promo.example/social");

    // Social features not allowed: the wide picture, and a link that is not a web address stays shut.
    engine::PlayerPrefs::SetInt("isSocialNetworkAllowed", 0);
    screen->OnEndScreenModalStarted(Cause::FAIL_TIME_OUT);
    Frame();
    EXPECT_EQ(screen->crossPromotionImageWide->sprite, wideBefore) << "bytes that are no picture change nothing";
    EXPECT_FALSE(shown(screen->crossPromotionImage));
    EXPECT_TRUE(shown(screen->crossPromotionImageWide));
    EXPECT_FALSE(screen->notConnectedPart->sceneObject().activeSelf());
    // The wide address is chosen and its panel shown although its picture could not be used; the
    // choice does not depend on the download.
    EXPECT_EQ(screen->crossPromotionImageUrl_, "https://cdn.example/wide.png");
    screen->OnClickHandlerCrossPromotion();
    EXPECT_EQ(engine::Application::OpenedURLs().size(), opened + 1);

    // The preference is read again when the picture arrives.
    engine::PlayerPrefs::SetInt("isSocialNetworkAllowed", 1);
    screen->OnEndScreenModalStarted(Cause::FAIL_TIME_OUT);
    // Changed between request and arrival. The narrow picture was asked for, but it lands in the
    // wide image, as its width of 300 shows.
    engine::PlayerPrefs::SetInt("isSocialNetworkAllowed", 0);
    Frame();
    ASSERT_NE(screen->crossPromotionImageWide->sprite, wideBefore);
    EXPECT_EQ(screen->crossPromotionImageWide->sprite->texture()->width(), 300);

    // Not enabled: the plain connect panel when social features are allowed, no picture.
    loader->allowCrossPromotion = false;
    engine::PlayerPrefs::SetInt("isSocialNetworkAllowed", 1);
    screen->OnEndScreenModalStarted(Cause::FAIL_TIME_OUT);
    // No frame is stepped here, since showing and hiding the panels does not wait for a picture.
    EXPECT_FALSE(shown(screen->crossPromotionImage));
    EXPECT_FALSE(shown(screen->crossPromotionImageWide));
    EXPECT_TRUE(screen->notConnectedPart->sceneObject().activeSelf());
    EXPECT_FALSE(screen->notConnectedPartWithCrossPromotion->sceneObject().activeSelf());
}

// The games service as the end screen sees it: only the scores posted.
class PostedScores final : public ISocialService {
public:
    // Filled in call order, so a test can check both which scores were sent and their sequence.
    std::vector<std::pair<std::string, std::int64_t>> posted;
    // The callback is dropped and never called, as the tests need no sign-in events; the other
    // listener methods do the same.
    ListenerId AddOnAuthenticate(std::function<void(bool)>) override { return 0; }
    void RemoveOnAuthenticate(ListenerId) override {}
    ListenerId AddOnSignOut(std::function<void()>) override { return 0; }
    void RemoveOnSignOut(ListenerId) override {}
    void SignOut() override {}
    void Init() override {}
    void Authenticate() override {}
    void ReportProgress(const std::string&, double) override {}
    void ResetAllAchievements() override {}
    void SetPlayerScore(const std::string& id, std::int64_t score) override { posted.emplace_back(id, score); }
    void ShowLeaderboard() override {}
    void ShowAchievements() override {}
    // Signed in from the start, so that a check for it cannot hold back a score.
    bool IsAuthenticated() const override { return true; }
    std::string SocialId() const override { return "me"; }
};
// Knows a single board and gives an empty id for any other name, so a score sent under a wrong
// name fails the comparison of ids.
class LeaderboardIds final : public ILeaderboardIds {
public:
    std::string GetLeaderboardId(const std::string& name) const override { return name == "Mogwin" ? "lb.mogwin" : ""; }
};

TEST_F(EndScreenTest, RestartAndExitPostTheLevelTotalToTheGamesServiceLeaderboard) {
    ASSERT_NE(PlayTo("1", 9), nullptr);
    // Confirms that the game supplied both services before they are replaced by the test's own,
    // which would otherwise hide a missing binding.
    EXPECT_NE(screen->socialService, nullptr);
    ASSERT_NE(screen->leaderboardConfigModel, nullptr);
    EXPECT_EQ(screen->leaderboardConfigModel.get(),
              static_cast<ILeaderboardIds*>(GameBinder().GetInstance<LeaderboardConfigModel>().get()))
        << "the leaderboard config model under its contract";
    // The test keeps its own share of the pointer, so it can read the posts after handing the
    // service to the screen.
    auto games = std::make_shared<PostedScores>();
    screen->socialService = games;
    screen->leaderboardConfigModel = std::make_shared<LeaderboardIds>();

    screen->OnClickHandlerNextLevel();
    screen->OnClickHandlerRetry();
    EXPECT_TRUE(games->posted.empty()) << "only restart and exit post";
    // No total yet: 0.
    screen->OnClickHandlerRestart();
    GameBinder().GetInstance<ProgressStateModel>()->SetProgress("LEVEL_SCORE", 1234, GameElementType::State);
    // Posting happens at the press itself: no slide-out is sent in this test. Restart posted
    // before the total was stored and sent 0; Exit comes after it and sends 1234.
    screen->OnClickHandlerExit();
    using Post = std::pair<std::string, std::int64_t>;
    // The extra parentheses keep the commas inside the braces from being taken as separate macro
    // arguments.
    EXPECT_EQ(games->posted, (std::vector<Post>{{"lb.mogwin", 0}, {"lb.mogwin", 1234}}));
}

}  // namespace
}  // namespace Zintar::testing
