// The revive offer over a real game database (general parameters, inventory,
// map state): its countdown on real time, the pause it holds, the video and
// costume revives, the decline, and the rewarded-ad results it must ignore.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../../data/models/ModelFixture.h"
#include "LevelPopupWorld.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "gameplay/config/LevelConfigData.h"
#include "gameplay/level/Game.h"
#include "levelflow/popups/ModalPopupRevive.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Debug.h"

namespace Zintar::testing {
namespace {

// Answers only whether an ad could be shown, and stays ready throughout these tests. The result of
// a video does not come from here: the Ad helper dispatches it as a signal, so a test decides when
// it arrives and whether it was watched.
class Ads final : public IRewardedAds {
public:
    bool ready = true;
    bool IsAdReady() override { return ready; }
};

// The popup is driven purely by signals and its own click handlers. Offer opens it and ends the
// slide-in, Ad delivers a video result, and SlideOut ends the closing animation. What the popup
// sends back collects in outcomes, pauses and requests in order of arrival, so comparing a whole
// vector also catches a signal sent twice.
struct ReviveTest : LevelPopupWorldOn<zintar::testing::ModelTest> {
    std::shared_ptr<Ads> ads = std::make_shared<Ads>();
    std::shared_ptr<InventoryStateModel> inventory;
    std::shared_ptr<MapStateModel> mapState;
    Game* game = nullptr;
    ModalPopupRevive* revive = nullptr;
    engine::Text *title = nullptr, *counter = nullptr, *number = nullptr, *word = nullptr;
    engine::SceneObject *freeNote = nullptr, *alone = nullptr;
    std::vector<std::string> outcomes;
    std::vector<bool> pauses;
    std::vector<std::shared_ptr<GameElementData>> requests;

    void SetUp() override {
        ModelTest::SetUp();
        // The parameter and costume rows go into the database before the models are built and
        // initialised over it. Changing a row later needs a new model, as the last test does.
        Parameter("additionalTimeRevive", "10");
        Config("item_config", "CostumeKing",
               nlohmann::json{{"id", "CostumeKing"}, {"name", "CostumeKing"}, {"quantity", 1}, {"itemType", 0}}.dump());
        auto general = std::make_shared<GeneralParameterConfigModel>(db, configsSignal);
        general->Init();
        auto iap = std::make_shared<IAPConfigModel>(db, configsSignal);
        iap->Init();
        auto items = std::make_shared<ItemConfigModel>(db, configsSignal, iap);
        items->Init();
        inventory = std::make_shared<InventoryStateModel>(db, statesSignal, items);
        inventory->Init();
        auto levels = std::make_shared<LevelStateModel>(db, sharedSignal);
        levels->Init();
        auto maps = std::make_shared<MapConfigModel>(db, configsSignal);
        maps->Init();
        mapState = std::make_shared<MapStateModel>(db, statesSignal, general, levels, maps);
        mapState->Init();
        auto& b = context.injectionBinder();
        b.Bind<GeneralParameterConfigModel>().ToValue(general);
        b.Bind<InventoryStateModel>().ToValue(inventory);
        b.Bind<MapStateModel>().ToValue(mapState);
        b.Bind<IRewardedAds>().ToValue(std::shared_ptr<IRewardedAds>(ads));
        // These five signals lead into the popup and are dispatched by Offer, SlideOut and Ad. The
        // four after them lead out of it and are only recorded.
        Signal<ReviveModalStarted>();
        Signal<ReviveStart>();
        Signal<ReviveAnimationInFinished>();
        Signal<ReviveAnimationOutFinished>();
        Signal<RewardedAdResultSignal>();
        Signal<ReviveSuccess>()->AddListener([this](int seconds) { outcomes.push_back("success " + std::to_string(seconds)); });
        // The reason is recorded as its enum number: a capture reads "failed 0" and a level
        // time-out "failed 1".
        Signal<ReviveFailed>()->AddListener([this](ReasonForRevive r) { outcomes.push_back("failed " + std::to_string(static_cast<int>(r))); });
        Signal<LevelTogglePause>()->AddListener([this](bool paused) { pauses.push_back(paused); });
        Signal<RequestRewardedAdsSignal>()->AddListener([this](std::shared_ptr<GameElementData> r) { requests.push_back(r); });

        // The level controller, inactive: only its level and revive flag are read here.
        auto* level = engine::SceneObject::Create("Game");
        game = level->AddComponent<Game>();
        level->SetActive(false);
        game->level = std::make_shared<LevelConfigData>();
        // The free costume revive is remembered under this id, so two offers in one test count as
        // the same level.
        game->level->id = "7";

        engine::SceneObject* object = nullptr;
        revive = Popup<ModalPopupRevive>("ReviveScreen", &object);
        object->AddComponent<engine::Animator>();
        title = Text(object, "Title");
        counter = Text(object, "Counter");
        // The number gets a parent of its own so that a test can tell hiding the number from
        // hiding the whole group.
        auto* group = engine::SceneObject::Create("ExtraTime");
        group->transform().SetParent(&object->transform(), false);
        number = Text(group, "Number");
        word = Text(object, "Word");
        alone = engine::SceneObject::Create("ContinueAlone");
        freeNote = engine::SceneObject::Create("Free");
        revive->reviveTitle = title;
        revive->reviveCounter = counter;
        revive->additionalTimeAloneNum = number;
        revive->additionalTimeAloneSecondPart = word;
        revive->reviveContinueAlone = alone;
        revive->freeReviveText = freeNote;
    }
    void TearDown() override {
        Game::ResetForTests();
        ModelTest::TearDown();
    }
    static engine::Text* Text(engine::SceneObject* parent, const char* name) {
        auto* o = engine::SceneObject::Create(name);
        o->transform().SetParent(&parent->transform(), false);
        return o->AddComponent<engine::Text>();
    }
    // Deleting first makes this a replace, whether or not the row exists. The table name also
    // gives the column names: item_config leads to item_config_id and item_config_data.
    void Config(const std::string& table, const std::string& id, const std::string& json) {
        Sql(Local(), "DELETE FROM " + table + " WHERE " + table + "_id = '" + id + "'");
        Sql(Local(), "INSERT INTO " + table + " (" + table + "_id, " + table + "_data) VALUES ('" + id + "', '" + json + "')");
    }
    void Parameter(const std::string& id, const std::string& value) {
        Config("general_parameter_config", id,
               nlohmann::json{{"id", id}, {"type", "int"}, {"value", value}, {"description", ""}}.dump());
    }
    // The HUD's opening with the level controller's arguments, then the slide-in's end.
    void Offer(ReasonForRevive reason = ReasonForRevive::CAUGHT, float seconds = 5) {
        revive->ModalView()->Open();
        // Both signals carry the same reason and seconds, and the start signal goes first. The
        // popup must already be open by then.
        Signal<ReviveStart>()->Dispatch(reason, seconds, false);
        Signal<ReviveModalStarted>()->Dispatch(reason, seconds, false);
        // With the slide-in over, the level is paused and the countdown can run, so a test may
        // step frames right after Offer.
        Signal<ReviveAnimationInFinished>()->Dispatch();
    }
    void SlideOut() { Signal<ReviveAnimationOutFinished>()->Dispatch(); }
    void Ad(bool watched, int value = 10) {
        // The payload has the same type and key as the popup's own request, so a result that must
        // be ignored cannot be told apart by its content.
        Signal<RewardedAdResultSignal>()->Dispatch(
            watched, std::make_shared<GameElementData>(GameElementType::State, "additionalTimeRevive", value));
    }
};

// Follows one offer from opening to running out. The reason given at the start must come back in
// the failure, and the pause must be lifted exactly once.
TEST_F(ReviveTest, TheCounterRoundsHalvesToEvenAndTheOfferIsDeclinedBelowZero) {
    Offer(ReasonForRevive::LEVEL_TIME_OUT, 5);
    EXPECT_EQ(title->text, "Time out!");
    EXPECT_EQ(number->text, "+10");
    EXPECT_EQ(word->text, "SECONDS    ");
    EXPECT_EQ(pauses, std::vector<bool>{true});
    // With the time scale at zero, scaled time stands still, so the counter can only move if the
    // popup counts real time.
    engine::Time::SetTimeScale(0.0f);
    // 0.25 s real-time frames: seconds left 4.75, 4.5, 4.25, ...
    std::vector<std::string> shown;
    // Twenty frames of 0.25 s use up exactly the 5 s. A quarter is exact in binary, so the halves
    // are hit without drift and the rounding of ties is really tested. No 5 is ever shown: after
    // the first frame, with 4.75 s left, the text is still empty.
    for (int i = 0; i < 20; ++i) {
        Frame(0.25f);
        shown.push_back(counter->text);
    }
    // 4.5 rounds to 4, 3.5 to 4 (so 3 only below it), 2.5 to 2, 1.5 to 2 (1 below), 0.5 to 0.
    const std::vector<std::string> expected{"", "4", "4", "4", "4", "4", "3", "3", "3", "2",
                                            "2", "2", "2", "2", "1", "1", "1", "0", "0", "0"};
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(outcomes.empty()) << "exactly 0 s left is not yet below 0";
    // This frame takes the time from 0 to -0.25 s, which declines the offer. The failure itself is
    // reported only after the slide-out.
    Frame(0.25f);
    EXPECT_FALSE(revive->IsCounting());
    SlideOut();
    EXPECT_EQ(outcomes, std::vector<std::string>{"failed 1"});
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(revive->ModalView()->IsOpen());
}

TEST_F(ReviveTest, AWatchedVideoRevivesWithTheRewardsSecondsAndMarksTheController) {
    Offer();
    revive->OnClickHandlerContinue();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]->type, GameElementType::State);
    EXPECT_EQ(requests[0]->key, "additionalTimeRevive");
    EXPECT_EQ(requests[0]->value, 10);
    EXPECT_FALSE(revive->IsCounting()) << "held while the ready ad plays";
    // Marks the controller at once, while the revive is held back until the slide-out.
    Ad(true, 10);
    EXPECT_TRUE(game->RVWatchedForRevive);
    EXPECT_TRUE(outcomes.empty()) << "the outcome waits for the slide-out";
    SlideOut();
    EXPECT_EQ(outcomes, std::vector<std::string>{"success 10"});
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

TEST_F(ReviveTest, ASkippedVideoPutsTheCountdownBackFromTheTimeLeft) {
    Offer();
    Frames(30, 0.1f);  // 3 s left
    revive->OnClickHandlerContinue();
    Ad(false);
    EXPECT_TRUE(revive->IsCounting());
    // 5 s less 30 frames of 0.1 s leaves 2 s. A skipped video must resume from there, neither
    // restarting at 5 s nor charging for the video. The tolerance absorbs the rounding of the
    // repeated 0.1 s steps.
    EXPECT_NEAR(revive->currentReviveTime, 2.0f, 1e-3f);
    // 21 frames take 2.1 s, just more than the 2 s left, so the offer runs out and counts as
    // declined.
    Frames(21, 0.1f);
    SlideOut();
    EXPECT_EQ(outcomes, std::vector<std::string>{"failed 0"});
}

TEST_F(ReviveTest, AdResultsThatAreNotForThisOfferAreIgnored) {
    // Before any request of its own: another popup's video.
    Offer();
    // A watched result with a matching key, but this popup has asked for nothing yet, so it must
    // not mark the controller.
    Ad(true);
    EXPECT_FALSE(game->RVWatchedForRevive);
    // After the offer was declined while its video was pending.
    revive->OnClickHandlerContinue();
    // Declining drops the pending request. The watched result that follows must not turn the
    // failure into a success.
    EXPECT_TRUE(revive->HandleBackButtonPress());
    Ad(true);
    SlideOut();
    EXPECT_EQ(outcomes, std::vector<std::string>{"failed 0"});
    // After the popup closed.
    Ad(true);
    EXPECT_FALSE(game->RVWatchedForRevive);
    // Still one outcome: a result after closing adds neither a success nor a second failure.
    EXPECT_EQ(outcomes.size(), 1u);
}

TEST_F(ReviveTest, TheCostumeGivesOneFreeRevivePerLevelId) {
    ASSERT_TRUE(inventory->IncreaseQuantity("CostumeKing", 1));
    // The costume must be worn, not just owned, so it is added to the inventory first and then put
    // in use.
    ASSERT_TRUE(inventory->SetItemInUse("CostumeKing"));
    Offer();
    EXPECT_TRUE(freeNote->activeSelf());
    // The same button that normally asks for a video succeeds straight away here. The 10 seconds
    // come from the parameter row, as no reward is delivered.
    revive->OnClickHandlerContinue();
    EXPECT_TRUE(requests.empty());
    SlideOut();
    EXPECT_EQ(outcomes, std::vector<std::string>{"success 10"});
    EXPECT_TRUE(mapState->IsFreeReviveUsedInLevel("7"));

    // The costume is still worn, but the free revive of level "7" is used up, so the note is
    // hidden and continuing asks for a video again.
    Offer();
    EXPECT_FALSE(freeNote->activeSelf());
    revive->OnClickHandlerContinue();
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(ReviveTest, HungerModesResetTheMeterInsteadOfAddingSeconds) {
    // One popup serves both modes, so each round ends with a decline and a slide-out before the
    // next offer opens. The mode is set before Offer, since the texts are checked right after it.
    for (auto mode : {GameDefinitions::GameModes::BELLY_RUMBLE, GameDefinitions::GameModes::EVENT_MODE}) {
        game->level->gameMode = mode;
        Offer(ReasonForRevive::OBJECTIVE_FAILED);
        EXPECT_EQ(title->text, "Failed!");
        EXPECT_EQ(word->text, "Reset!        ");
        // Only the number itself is switched off; its group stays active.
        EXPECT_FALSE(number->sceneObject().activeSelf());
        EXPECT_TRUE(number->sceneObject().transform().parent()->sceneObject().activeSelf());
        revive->HandleBackButtonPress();
        SlideOut();
    }
}

TEST_F(ReviveTest, ABackgroundTapTakesASecondOnlyWhileMoreThanOneIsLeft) {
    Offer(ReasonForRevive::CAUGHT, 5);
    Frames(5, 0.1f);
    revive->OnClickBackground();
    // 5 s less five frames of 0.1 s is 4.5 s, and the tap takes one more second, leaving 3.5 s.
    EXPECT_NEAR(revive->currentReviveTime, 3.5f, 1e-3f);
    Frames(26, 0.1f);  // 0.9 s left
    // With 0.9 s left, a full second would take the countdown to -0.1 s and decline the offer, so
    // the tap must change nothing.
    revive->OnClickBackground();
    EXPECT_NEAR(revive->currentReviveTime, 0.9f, 1e-3f);
}

TEST_F(ReviveTest, ARevivePaidWithoutSecondsIsLoggedAndStillGoesOn) {
    Parameter("additionalTimeRevive", "0");
    auto general = std::make_shared<GeneralParameterConfigModel>(db, configsSignal);
    general->Init();
    // The model made in SetUp was initialised with 10, so a new one reading 0 is put straight into
    // the popup.
    revive->generalParameterConfigModel = general;
    engine::LogCapture log;
    Offer();
    revive->OnClickHandlerContinue();
    // The reward carries 0 seconds as well, so neither source offers any time. The success must
    // still be sent, with 0, and the message logged.
    Ad(true, 0);
    SlideOut();
    EXPECT_EQ(outcomes, std::vector<std::string>{"success 0"});
    EXPECT_TRUE(log.Contains(ModalPopupRevive::successWithoutTime));
}

}  // namespace
}  // namespace Zintar::testing
