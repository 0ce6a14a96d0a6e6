// The level HUD beside the real level controller in a started game, driven by
// stepped frames: the star markers and the meal count, the banner's wait, the
// timer's warning and blink, the hunger meter, the failure texts, the popups
// it opens and the guarded pause, the summon-friend button, the power-up bar
// and the coin drop.
#include <stdexcept>

#include "LevelUiWorld.h"

namespace Zintar::testing {
namespace {

using HudTest = LevelUiWorld;

// Feeds 2, 1, 3 and 3 meals, 9 in all, so the total stops once short of the first marker at 3 and
// then lands on each of 3, 6 and 9. The ninth meal is also the maximum, so the last dispatch wins
// the level and starts the way to the end screen.
TEST_F(HudTest, MarkersMealsAndTheBannerFollowTheLevelFromItsBriefing) {
    // Asked for BRIEFING, Level() returns before it sends the two signals that lead to PLAYING,
    // which leaves the banner for the test to drive. It returns null when start-up failed, and
    // then hud is null too, so the check has to come before any use of it.
    ASSERT_NE(Level("1", State::BRIEFING), nullptr);
    // Background 500 wide: W = 464, markers at W / 9 x 3, 6 and 9 meals; the fill runs over W - 15.
    std::vector<float> xs;
    for (const auto& marker : hud->stars) xs.push_back(marker->transform().localPosition().x);
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_NEAR(xs[0], 464.0f / 9 * 3, 1e-3);
    EXPECT_NEAR(xs[1], 464.0f / 9 * 6, 1e-3);
    EXPECT_NEAR(xs[2], 464.0f, 1e-3);
    EXPECT_FLOAT_EQ(hud->scoreBarWidth, 449.0f);
    EXPECT_EQ(hud->objectiveMsgText1->text, "Get at least a B!");
    EXPECT_FALSE(hud->objectiveMsgText2->sceneObject().activeSelf()) << "BASIC shows one line";
    EXPECT_FLOAT_EQ(hud->objectiveMsgAnimator->sceneObject().GetComponent<engine::RectTransform>()->rect().height, 210.0f);
    EXPECT_FALSE(hud->pauseButton->sceneObject().activeSelf()) << "level 1 has no pause button";

    // The banner waits 1.2 s of game time after its slide-in, standing still while paused.
    Signal<ObjectiveSlideInFinished>()->Dispatch();
    // Sent twice on purpose: a wait that joined again would make the count 3. The 2 expected is
    // this wait and one other entry that the updater holds at this point.
    Signal<ObjectiveSlideInFinished>()->Dispatch();
    EXPECT_EQ(hud->updater.Count(), 2u) << "the wait joins once";
    // Two seconds of frames are longer than the whole 1.2 s wait, so a wait counted in frames or
    // in real time would be gone by the next check.
    engine::Time::SetTimeScale(0.0f);
    Seconds(2.0f);
    EXPECT_TRUE(hud->updater.Has("ObjectiveBannerWait"));
    engine::Time::SetTimeScale(1.0f);
    // 1.1 s is 66 frames, just short of the wait. The 0.15 s after it adds 9 more, 75 frames or
    // 1.25 s in all, which brackets the 1.2 s from both sides without depending on one exact
    // frame.
    Seconds(1.1f);
    EXPECT_TRUE(hud->updater.Has("ObjectiveBannerWait"));
    Seconds(0.15f);
    EXPECT_FALSE(hud->updater.Has("ObjectiveBannerWait"));
    EXPECT_EQ(Plays("objective-close"), 1);

    // The same two signals, in the same order, that Level() sends when it is asked for PLAYING.
    Signal<BriefingFinished>()->Dispatch();
    Signal<BoosterNotificationAnimOutFinished>()->Dispatch();
    ASSERT_EQ(game->state, State::PLAYING);
    // Meals: the count shows meals, not the score; the fill is W - 15 x meals / maximum.
    // A marker lights when its star is earned, and not before.
    auto lit = [&] {
        // One character per marker in bar order, "*" for lit and "." for unlit, read from the
        // sprite on the marker's first child. A missing image or sprite counts as unlit, so a
        // broken marker fails the comparison instead of crashing the test.
        std::string seen;
        for (const auto& marker : hud->stars) {
            const auto* image = marker->transform().GetChild(0)->sceneObject().GetComponent<engine::Image>();
            seen += image && image->sprite && image->sprite->name() == "StarOn" ? "*" : ".";
        }
        return seen;
    };
    EXPECT_EQ(lit(), "...");
    // Two of nine meals fill 449 x 2 / 9, about 99.8, and stay below the first star's 3 meals.
    Signal<IncreaseScore>()->Dispatch(2);
    EXPECT_EQ(hud->scoreText->text, "2");
    EXPECT_NEAR(Width(hud->scoreBarFill.Get()), 449.0f * 2 / 9, 1e-3);
    EXPECT_EQ(lit(), "...");
    Signal<IncreaseScore>()->Dispatch(1);
    EXPECT_EQ(Plays("star-add-to-bar-1"), 1);
    EXPECT_EQ(lit(), "*..");
    Signal<IncreaseScore>()->Dispatch(3);
    EXPECT_EQ(lit(), "**.");
    Signal<IncreaseScore>()->Dispatch(3);
    EXPECT_EQ(lit(), "***");
    EXPECT_EQ(hud->scoreText->text, "9");
    EXPECT_FALSE(hud->powerUpButton->interactable) << "a win makes the summon button unpressable";
    EXPECT_FALSE(hud->feedBar->activeSelf());
    // The end screen is delayed after the win, so frames have to pass before it shows. Level()
    // emptied the list of opened popups, so this exact match also proves that nothing else opened
    // during the whole level.
    Seconds(5.1f);
    EXPECT_EQ(opened, std::vector<std::string>{"end screen WIN"});
    EXPECT_EQ(Front(), LevelUI::endScreenPath);
}

// Level 3 gets a 7 s timer from the fixture. The first second leaves 6 and no warning, the second
// leaves 5 and starts both the sound and the blinker, and five more run the time out.
TEST_F(HudTest, TheTimerWarnsAndBlinksInItsLastFiveSecondsAndIsWrittenBack) {
    // Minutes and seconds are padded to two digits each: 75 is 1 x 60 + 15, so "01:15", and 600
    // gives "10:00".
    const std::pair<int, const char*> texts[] = {{75, "01:15"}, {0, "00:00"}, {600, "10:00"}, {59, "00:59"}};
    for (const auto& [seconds, text] : texts) EXPECT_EQ(LevelUI::TimerText(seconds), text);

    ASSERT_NE(Level("3"), nullptr);
    Seconds(1.0f);
    EXPECT_EQ(hud->levelTimer->text, "00:06");
    EXPECT_EQ(game->remainingTimeUntilEndLevel, 6);
    EXPECT_FALSE(hud->updater.Has("TimerBlinker")) << "6 s left is not yet the warning";
    EXPECT_EQ(Plays("level-timer-warning"), 0);
    Seconds(1.0f);
    EXPECT_TRUE(hud->updater.Has("TimerBlinker"));
    EXPECT_EQ(Plays("level-timer-warning"), 1);
    bool red = false;
    // Looks at up to 30 frames, half a second, because the blink alternates and one chosen frame
    // could fall on the panel's own colour. That colour is the pure blue set in MakeHud(), so full
    // red with no blue can only come from the blinker.
    for (int i = 0; i < 30 && !red; ++i) {
        Frame();
        red = timerPanel->color.r == 1 && timerPanel->color.b == 0;
    }
    EXPECT_TRUE(red) << "the panel blinks red";
    // The first play came at 5 s left. These five seconds add those at 4, 3, 2, 1 and 0, which
    // makes 6, and the frames spent in the loop above only push the clock further past zero.
    Seconds(5.0f);
    EXPECT_EQ(Plays("level-timer-warning"), 6) << "at 5, 4, 3, 2, 1 and 0";
    EXPECT_EQ(game->remainingTimeUntilEndLevel, 0);
    // The blinker is looked at one frame after the time ran out, since it is stepped per frame and
    // needs that step to leave the updater and restore the colour.
    Frame();
    EXPECT_FALSE(hud->updater.Has("TimerBlinker")) << "the blinker stops once the time is out";
    EXPECT_EQ(timerPanel->color.b, 1.0f) << "and gives the panel its own colour back";
    EXPECT_EQ(hud->failCauseText->text, "TIME OUT!");
    EXPECT_TRUE(hud->failCauseText->sceneObject().activeSelf());
}

// Level 7 is set up by the fixture with game mode 4 and 9 s, so the hunger meter stands where the
// countdown would be.
TEST_F(HudTest, TheHungerMeterShowsItsFaceByThirdsAndTheTimerNeverMoves) {
    ASSERT_NE(Level("7"), nullptr);
    EXPECT_FALSE(hud->timerCounter->activeSelf());
    EXPECT_TRUE(hud->cheatBar->activeSelf());
    EXPECT_EQ(hud->frozenMeterVisual.Get(), hud->cheatBarFrozen.Get());
    const std::string timer = hud->levelTimer->text;
    // A countdown that was running would overwrite -1 within the next 1.5 s, so finding it
    // unchanged shows that the HUD left the field alone.
    game->remainingTimeUntilEndLevel = -1;
    Seconds(1.5f);
    EXPECT_EQ(hud->levelTimer->text, timer);
    EXPECT_EQ(game->remainingTimeUntilEndLevel, -1) << "the hunger modes never write the time back";

    // Fractions of the level's 9 s: a third truncates to face 0, a full meter is face 2.
    const std::pair<float, int> faces[] = {{1.0f, 2}, {0.5f, 1}, {1.0f / 3, 0}, {0.34f, 1}, {0.0f, 0}};
    // The order matters for the blinker: it is off at 1 and 0.5, on at a third, off again at 0.34
    // and on again at 0, so both its start and its stop are exercised.
    for (const auto& [fraction, face] : faces) {
        // The signal carries seconds, not a fraction: 0.5 is sent as 4.5 of the level's 9 s, and
        // the HUD has to divide by the total again.
        Signal<HungerChanged>()->Dispatch(fraction * game->levelTotalTime);
        EXPECT_EQ(hud->currentCheatBarImageIndex, face) << fraction;
        EXPECT_EQ(hud->cheatBarFace->sprite, hud->CheatBarFaces[face]) << fraction;
        // The pointer travels 164 units from an offset of 17.5, so it stands at 17.5 when empty,
        // 99.5 at half and 181.5 when full.
        EXPECT_NEAR(hud->cheatBarSliderPointer->transform().localPosition().x, 17.5f + fraction * 164, 1e-3);
        EXPECT_EQ(hud->updater.Has("HungerBlinker"), face == 0) << fraction;
    }
}

// One row of the failure table: the cause that is dispatched, the game mode the level is put in
// first, and the text expected on screen.
struct FailureCase {
    Cause cause;
    Mode mode;
    const char* text;  // nullptr: none shown
};

// The mode is written straight into the running level's config, so a single level serves every
// row. The second half then sends a revive offer and its success, and follows the summon button
// and the failure text through both.
TEST_F(HudTest, AFailureShowsItsCauseAndTheReviveOfferOpensItsPopup) {
    ASSERT_NE(Level("2"), nullptr);
    // The same cause, FAIL_OBJECTIVE_UNFULFILLED, appears with three modes because its text
    // depends on the mode. Being caught or quitting shows no text.
    const FailureCase cases[] = {
        {Cause::FAIL_TIME_OUT, Mode::BASIC, "TIME OUT!"},
        {Cause::FAIL_ALL_PATRONS_LEFT, Mode::BASIC, "ALL STUDENTS LEFT!"},
        {Cause::FAIL_OBJECTIVE_UNFULFILLED, Mode::ANGER_MANAGEMENT, "DON'T ANGER ANYONE!"},
        {Cause::FAIL_OBJECTIVE_UNFULFILLED, Mode::FIRST_TO_FINISH, nullptr},
        {Cause::FAIL_OBJECTIVE_UNFULFILLED, Mode::NOWHERE_TO_RUN, nullptr},
        {Cause::FAIL_CAUGHT, Mode::BASIC, nullptr},
        {Cause::QUIT, Mode::BASIC, nullptr},
    };
    for (const auto& c : cases) {
        // Each row starts with an empty, hidden text. Otherwise the text of an earlier row would
        // still be active and the rows that expect none would fail.
        hud->failCauseText->text = "";
        hud->failCauseText->sceneObject().SetActive(false);
        game->levelData->config.gameMode = c.mode;
        Signal<LevelFailed>()->Dispatch(c.cause);
        EXPECT_EQ(hud->failCauseText->sceneObject().activeSelf(), c.text != nullptr) << ToString(c.cause);
        // The text is compared only when one is expected, because comparing a string with a null
        // char pointer is undefined behaviour.
        if (c.text) {
            EXPECT_EQ(hud->failCauseText->text, c.text);
        }
    }
    game->levelData->config.gameMode = Mode::BASIC;

    // Both are put in the opposite of the expected state, so the checks below can pass only if the
    // offer itself hides the text and locks the button.
    hud->powerUpButton->interactable = true;
    hud->failCauseText->sceneObject().SetActive(true);
    // The entry recorded by Listen() reads reason, time and cache flag: CAUGHT has the value 0,
    // the offer lasts 5 s, and true adds " cache".
    Signal<ReviveStart>()->Dispatch(ReasonForRevive::CAUGHT, 5.0f, true);
    EXPECT_EQ(Front(), LevelUI::revivePath);
    EXPECT_EQ(opened, std::vector<std::string>{"revive 0 5 cache"});
    EXPECT_FALSE(hud->failCauseText->sceneObject().activeSelf());
    EXPECT_FALSE(hud->powerUpButton->interactable);
    Signal<ReviveSuccess>()->Dispatch(10);
    EXPECT_TRUE(hud->powerUpButton->interactable);
}

// Content without a usable revive popup (its template cannot be built, so the default layout is
// not registered over it either): the offer is declined on the next frame, so the level ends
// rather than waiting behind a popup that never shows.
class HudWithoutRevivePopup : public LevelUiWorld {
protected:
    // Leaves the revive path out, so the base SetUp() puts no plain view there and the broken
    // template below is the one the popup manager finds.
    std::vector<const char*> PlainPopups() const override {
        return {LevelUI::pausePanelPath, LevelUI::endScreenPath, LevelUI::quitAppPath};
    }
    void SetUp() override {
        LevelUiWorld::SetUp();
        // Registering the builder does not run it. It throws when the popup is being made, so the
        // failure happens in the middle of the offer and the HUD has to cope with it there.
        engine::Resources::AddTemplate(LevelUI::revivePath, "ReviveScreen", [](engine::SceneObject&) {
            throw std::runtime_error("the revive popup's template is broken");
        });
    }
};

TEST_F(HudWithoutRevivePopup, ARevivesOfferWithoutItsPopupIsDeclinedOnTheNextFrame) {
    ASSERT_NE(Level("2"), nullptr);
    std::vector<ReasonForRevive> declined;
    Signal<ReviveFailed>()->AddListener([&](ReasonForRevive r) { declined.push_back(r); });
    // Capturing starts before the offer, because the error is logged during the dispatch itself.
    engine::LogCapture log;
    Signal<ReviveStart>()->Dispatch(ReasonForRevive::CAUGHT, 5.0f, true);
    // The decline is put off to the next frame, so other listeners of the same offer are not
    // overtaken by its refusal while it is still being delivered.
    EXPECT_TRUE(declined.empty()) << "not inside the offer's own dispatch";
    EXPECT_NE(Front(), LevelUI::revivePath);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "no revive popup at"));
    Frame();
    EXPECT_EQ(declined, std::vector<ReasonForRevive>{ReasonForRevive::CAUGHT});
    // A second frame shows that the pending decline was dropped after it was sent. If it stayed
    // queued, the level would be told of the failure every frame.
    Frame();
    EXPECT_EQ(declined.size(), 1u) << "declined once";
}

// Two ways lead to the pause popup. PauseIfAllowed() checks the platform, the state and whether
// the level is already paused, while the PausePanelModalOpen signal opens it without those checks.
TEST_F(HudTest, FocusChangesPauseOnlyAnUnpausedLevelOutsideTheEditorAndTheButtonAlways) {
    ASSERT_NE(Level("2"), nullptr);
    EXPECT_TRUE(hud->pauseButton->interactable);
    // Inside the editor no focus change pauses.
    hud->PauseIfAllowed();
    EXPECT_TRUE(opened.empty());

    // From here the game counts as running on a device. TearDown() sets the editor platform back,
    // so the change does not reach the next test.
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    const State refused[] = {State::PLAYING_END_ANIMATIONS, State::WAITING_FOR_REVIVE, State::SHOWING_ENDSCREEN,
                             State::SHOWING_PRE_BOOSTER};
    for (State state : refused) {
        // The state is forced directly, without playing the level up to it. The list of opened
        // popups is checked only after the loop, so a pause in any of the four would show.
        game->SwitchState(state);
        hud->PauseIfAllowed();
    }
    EXPECT_TRUE(opened.empty());
    game->SwitchState(State::PLAYING);
    hud->PauseIfAllowed();
    // The order is part of the check: the popup is announced first, then the level is told that it
    // is paused.
    EXPECT_EQ(opened, (std::vector<std::string>{"pause", "paused"}));
    EXPECT_EQ(Front(), LevelUI::pausePanelPath);
    EXPECT_TRUE(game->isPaused);
    hud->PauseIfAllowed();
    EXPECT_EQ(opened.size(), 2u) << "a paused level is not paused again";

    // The level's back handler opens it in any state, the end animations included.
    opened.clear();
    // Nothing has resumed the level since the step above, so this also shows that the signal works
    // on a level that is already paused.
    game->SwitchState(State::PLAYING_END_ANIMATIONS);
    Signal<PausePanelModalOpen>()->Dispatch();
    EXPECT_EQ(opened, (std::vector<std::string>{"pause", "paused"}));

    // The quit-app request does nothing while a popup is open.
    Signal<QuitAppModalOpen>()->Dispatch();
    // The pause popup is still in front, which is what blocks the request. The list keeps its two
    // entries.
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(HudTest, TheSummonButtonShowsFromTheSummonTutorialLevelOnAndSpendsATokenPerPress) {
    // Makes level 4 the summon tutorial, so level 5 lies just past it. The row has to be written
    // before Level(), whose start-up reads the configs from the database.
    Config("level_config", "4", LevelRow("4", {{"tutorialType", 4}}));
    ASSERT_NE(Level("5"), nullptr);
    auto items = GameBinder().GetInstance<ItemServices>();
    ASSERT_EQ(items->GetQuantityForItem("SummonDusko"), 0);
    EXPECT_TRUE(hud->distractButton->activeSelf()) << "past the summon tutorial it shows even without tokens";
    EXPECT_TRUE(hud->vossaButton->sceneObject().activeSelf()) << "the friend is the hero not played";
    EXPECT_FALSE(hud->duskoButton->sceneObject().activeSelf());
    // With no token the press must have no effect, although the button is visible.
    hud->OnClickHandlerPowerUp();
    EXPECT_TRUE(opened.empty()) << "no token, no summon";

    items->AddSummonDusko(1);
    hud->OnClickHandlerPowerUp();
    EXPECT_EQ(opened, std::vector<std::string>{"summon"});
    EXPECT_EQ(items->GetQuantityForItem("SummonDusko"), 0);
    // The dance's progress goes straight to the friend's button as its fill, a quarter here.
    Signal<DuskoDanceUpdate>()->Dispatch(0.25f);
    EXPECT_FLOAT_EQ(hud->vossaButton->fillAmount(), 0.25f);
    Signal<DuskoDanceEnded>()->Dispatch();
    // An empty stock alone does not hide the button, as the start of this test shows. It is the
    // end of a dance with nothing left that does.
    EXPECT_FALSE(hud->distractButton->activeSelf()) << "after a dance with no token left it hides";
    EXPECT_EQ(hud->powerUpCounter->text, "0");
}

// Level 3 comes before the tutorial on level 4. The two tokens are there to show that owning some
// does not bring the button out early.
TEST_F(HudTest, BeforeTheSummonTutorialLevelTheButtonStaysHidden) {
    Config("level_config", "4", LevelRow("4", {{"tutorialType", 4}}));
    ASSERT_NE(Level("3"), nullptr);
    GameBinder().GetInstance<ItemServices>()->AddSummonDusko(2);
    // The start of play is when the HUD decides about the button, so it is sent again after the
    // tokens were added.
    Signal<GameplayStarted>()->Dispatch();
    EXPECT_FALSE(hud->distractButton->activeSelf());
}

TEST_F(HudTest, TheFrozenClockFlashesWhileATimeFreezeRunsOutAndTheBarFollowsItsTime) {
    ASSERT_NE(Level("2"), nullptr);
    auto freeze = PowerupOf(PowerupConfigData::Type::TIMEFREEZE, 8);
    // The bar has no field of its own in this test, so it is reached as the parent of its fill.
    auto* bar = &hud->powerUpBarFill->sceneObject().transform().parent()->sceneObject();
    EXPECT_FALSE(bar->activeSelf());
    Signal<PowerUpStarted>()->Dispatch(freeze);
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_EQ(hud->powerUpBarIcon->sprite, hud->powerupIcoTimeFreezeSprite);
    EXPECT_TRUE(hud->clockFrozen->sceneObject().activeSelf());
    // The fill is the full width of 200 x 2 / 8, which gives 50.
    Signal<PowerUpTimerUpdated>()->Dispatch(8.0f, 2.0f);
    EXPECT_FLOAT_EQ(Width(hud->powerUpBarFill.Get()), 50.0f);

    Signal<PowerUpBlink>()->Dispatch(freeze);
    // A second blinker would toggle the clock once more at each step and double or cancel the
    // flashing, so the repeat must not add one.
    Signal<PowerUpBlink>()->Dispatch(freeze);
    std::vector<bool> shown;
    for (int i = 0; i < 30; ++i) {
        Frame();
        shown.push_back(hud->clockFrozen->sceneObject().activeSelf());
    }
    int toggles = 0;
    // Counts changes between neighbouring frames. Thirty frames are half a second, which at one
    // change per 0.1 s gives at most 5, and the lower limit of 3 leaves room for where the first
    // change falls.
    for (std::size_t i = 1; i < shown.size(); ++i) toggles += shown[i] != shown[i - 1];
    EXPECT_GE(toggles, 3) << "about every 0.1 s of game time";
    EXPECT_LE(toggles, 5) << "one blink, not two";
    Signal<PowerUpFinished>()->Dispatch(freeze);
    EXPECT_FALSE(hud->clockFrozen->sceneObject().activeSelf());
    EXPECT_FALSE(bar->activeSelf());
    // The width goes back to full, so the next power-up does not begin with the 50 left by this
    // one.
    EXPECT_FLOAT_EQ(Width(hud->powerUpBarFill.Get()), 200.0f);
    EXPECT_FALSE(hud->updater.Has("FrozenClockBlink"));

    // A power-up without an icon keeps the icon it had and says so.
    engine::LogCapture log;
    Signal<PowerUpStarted>()->Dispatch(PowerupOf(PowerupConfigData::Type::NONE, 3));
    EXPECT_EQ(hud->powerUpBarIcon->sprite, hud->powerupIcoTimeFreezeSprite);
    EXPECT_EQ(log.Lines(engine::LogChannel::Error),
              std::vector<std::string>{std::string(LevelUI::missingPowerupIcon) + "NONE"});
}

TEST_F(HudTest, ACoinDropRisesAndFadesPerFrameEvenWhilePaused) {
    ASSERT_NE(Level("2"), nullptr);
    // A shared_ptr that aliases an empty one owns nothing, so dropping it does not delete the
    // patron, which belongs to its scene object. The signal takes a shared_ptr, hence the
    // wrapping.
    auto patron = std::shared_ptr<Patron>(std::shared_ptr<void>(), game->allPatrons.at(0));
    Signal<LevelDropSoftCurrency>()->Dispatch(patron, 10);
    EXPECT_EQ(hud->dropSoftCurrencyText->text, "+10");
    EXPECT_EQ(hud->dropSoftCurrency->transform().position().x, patron->sceneObject().transform().position().x);
    EXPECT_EQ(Plays("coin-pops"), 1);
    const float y = hud->dropSoftCurrency->transform().localPosition().y;
    // With game time stopped, a rise driven by delta time would stand still. One frame must still
    // move the text by 5 and take 0.009 off the icon's alpha.
    engine::Time::SetTimeScale(0.0f);
    Frame();
    EXPECT_FLOAT_EQ(hud->dropSoftCurrency->transform().localPosition().y, y + 5);
    EXPECT_NEAR(hud->dropSoftCurrencyIcon->color.a, 0.991f, 1e-5);
    int frames = 1;
    // The limit of 200 turns a rise that never ends into a failed check instead of a hang. At
    // 0.009 a frame, an alpha of 1 is used up after about 112 frames, and the count starts at 1
    // for the frame already stepped.
    while (hud->updater.Has("CoinRise") && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 113, 2) << "about 112 frames of rise";
}

TEST_F(HudTest, TheDevelopmentWinOpensTheEndScreenWithThreeStars) {
    ASSERT_NE(Level("2"), nullptr);
    std::vector<bool> wins;
    Signal<LevelWon>()->AddListener([&](bool massive) { wins.push_back(massive); });
    // Unlike a win by meals, this one opens the end screen inside the call: no frame is stepped
    // before the checks. It also fills in the stars, the meals and the match result, which a
    // played level would have gathered on the way.
    hud->OnClickHandlerWin();
    EXPECT_EQ(game->levelData->currentStarIndex, 3);
    EXPECT_EQ(game->mealsEaten, game->levelData->maxScore);
    EXPECT_EQ(game->matchStatus, MatchStatus::Won);
    EXPECT_EQ(wins, std::vector<bool>{true});
    EXPECT_EQ(opened, std::vector<std::string>{"end screen WIN"});
    EXPECT_EQ(game->state, State::PLAYING) << "the controller's state is left as it is";

    Signal<ModelSyncCompletedSignal>()->Dispatch();
    EXPECT_EQ(LevelLoaderBase::levelName(), "");
}

}  // namespace
}  // namespace Zintar::testing

namespace Zintar::testing {
namespace {

// No level is started here, only the game's kernel, so the HUD has to come up from the layout
// component alone, without a controller beside it.
TEST_F(HudTest, TheLayoutComponentBuildsTheHudWhereAScenePlacesIt) {
    RunStartUp();
    // A fatal failure inside a helper only leaves that helper, so the test has to ask for it and
    // stop by itself.
    ASSERT_FALSE(HasFatalFailure());
    auto* object = engine::SceneObject::Create("LevelUI");
    // The object is active, so the HUD and its references must be complete as soon as this call
    // returns. No frame passes before the checks.
    object->AddComponent<LevelUILayout>();
    auto* placed = object->GetComponent<LevelUI>();
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_TRUE(placed->registeredWithContext());
    EXPECT_NE(placed->scoreBarStars.Get(), nullptr);
    EXPECT_EQ(placed->scoreBarStars->transform().childCount(), 3);
    EXPECT_EQ(placed->CheatBarFaces.size(), 3u);
    // The start step runs in the first frame. The score text and the measured full width of the
    // power-up fill are set only then.
    Frame();
    EXPECT_EQ(placed->scoreText->text, "0") << "started with its references";
    EXPECT_FLOAT_EQ(placed->powerUpFillFullWidth, 200.0f);
}

}  // namespace
}  // namespace Zintar::testing

namespace Zintar::testing {
namespace {

TEST_F(HudTest, TheFeedBarFollowsThePatronBeingFedAndItsStatePanel) {
    ASSERT_NE(Level("2"), nullptr);
    ASSERT_GE(game->allPatrons.size(), 2u);
    // Non-owning pointers again: the patrons belong to the level, and the feeding signals take
    // shared pointers.
    auto first = std::shared_ptr<Patron>(std::shared_ptr<void>(), game->allPatrons[0]);
    auto second = std::shared_ptr<Patron>(std::shared_ptr<void>(), game->allPatrons[1]);
    ASSERT_NE(first->patronStateHUD.Get(), nullptr);
    ASSERT_NE(first->emoticonIcon.Get(), nullptr);
    auto* ring = hud->feedBar->GetComponent<FeedBar>();
    ASSERT_NE(ring, nullptr);

    // Set before the signal, because the HUD picks the x2 mark when the feeding starts.
    first->doublePointsRandomlyFactor = true;
    Signal<FeedingStarted>()->Dispatch(first);
    EXPECT_TRUE(hud->feedBar->activeSelf());
    EXPECT_TRUE(first->patronStateHUD->activeSelf());
    EXPECT_EQ(hud->feedBar->transform().position().x, first->emoticonIcon->sceneObject().transform().position().x);
    EXPECT_TRUE(ring->x2Image->activeSelf()) << "a doubled patron shows x2";
    EXPECT_FALSE(ring->halfScore->activeSelf());
    EXPECT_EQ(hud->oldPatron, first.get());

    Signal<FeedingEnded>()->Dispatch(first, true);
    EXPECT_FALSE(first->patronStateHUD->activeSelf()) << "a calm patron's state panel hides after the meal";

    // Another patron: the bar moves over it.
    Signal<FeedingStarted>()->Dispatch(second);
    EXPECT_EQ(hud->oldPatron, second.get());
    EXPECT_TRUE(hud->feedBar->activeSelf());
    // The mark left by the first patron has to be switched off, not merely left unset, since both
    // patrons share one bar.
    EXPECT_FALSE(ring->x2Image->activeSelf());
    EXPECT_EQ(hud->feedBar->transform().position().x, second->emoticonIcon->sceneObject().transform().position().x);

    // In ANGER_MANAGEMENT an angry patron keeps its panel.
    game->levelData->config.gameMode = Mode::ANGER_MANAGEMENT;
    // Mode and mood are both needed to keep the panel: the calm patron above lost it after the
    // same signal.
    second->data.mood = Mood::ANGRY;
    Signal<FeedingEnded>()->Dispatch(second, false);
    EXPECT_TRUE(second->patronStateHUD->activeSelf());
    game->levelData->config.gameMode = Mode::BASIC;

    Signal<LevelEndAnimationsStarted>()->Dispatch();
    EXPECT_FALSE(hud->feedBar->activeSelf());
}

}  // namespace
}  // namespace Zintar::testing

namespace Zintar::testing {
namespace {

TEST_F(HudTest, TutorialLevelsAndStepsHoldThePauseButtonAndTheHeartsStepHidesTheSummonButton) {
    ASSERT_NE(Level("2"), nullptr);
    // Works on a copy of the level's row, so changing the tutorial type does not alter the config
    // the running level uses.
    auto tutorial = std::make_shared<LevelConfigData>(game->level->CloneRow());
    tutorial->tutorialType = TutorialLevelType::MAIN;
    Signal<SetupTutorialInLevel>()->Dispatch(tutorial);
    EXPECT_FALSE(hud->timerCounter->activeSelf());
    EXPECT_FALSE(hud->scoreCounter->activeSelf());
    EXPECT_FALSE(hud->pauseButton->interactable);
    EXPECT_FALSE(hud->distractButton->activeSelf()) << "hidden until play starts";
    // Play starting releases the pause button that the tutorial's set-up locked, and it is also
    // the moment the summon button is shown.
    Signal<GameplayStarted>()->Dispatch();
    EXPECT_TRUE(hud->pauseButton->interactable);
    EXPECT_TRUE(hud->distractButton->activeSelf()) << "no summon tutorial in the map: introduced from the start";

    Signal<TutorialStepStarted>()->Dispatch(TutorialStep::HEARTS_1);
    EXPECT_FALSE(hud->pauseButton->interactable);
    // The hearts step holds back both buttons, and finishing the same step must give both back.
    EXPECT_FALSE(hud->distractButton->activeSelf());
    Signal<TutorialStepFinished>()->Dispatch(TutorialStep::HEARTS_1);
    EXPECT_TRUE(hud->pauseButton->interactable);
    EXPECT_TRUE(hud->distractButton->activeSelf());

    tutorial->tutorialType = TutorialLevelType::ANGER;
    // The main tutorial above hid the timer, so it is shown again first. Otherwise the last check
    // could not tell whether the anger tutorial leaves it alone.
    hud->timerCounter->SetActive(true);
    Signal<SetupTutorialInLevel>()->Dispatch(tutorial);
    EXPECT_FALSE(hud->pauseButton->interactable);
    EXPECT_TRUE(hud->timerCounter->activeSelf()) << "only the main tutorial hides the counters";
}

}  // namespace
}  // namespace Zintar::testing
