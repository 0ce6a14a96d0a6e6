// The match controller of a scene: Win earns one Tests currency and then ends
// the match as won, Lose ends it as lost, and destroying it asks the engine
// to release unused assets.
#include <gtest/gtest.h>

#include <vector>

#include "IocFixture.h"
#include "economy/state/CurrencyStateModel.h"
#include "contracts/economy/GameElementListExtensions.h"
#include "levelflow/match/GameController.h"
#include "levelflow/match/MatchStateModel.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"

namespace Zintar::testing {
namespace {

// Runs a match controller inside a started kernel and checks what its controls do to the shared
// match and currency models. PlayingController finishes the start-up, adds the controller to the
// scene, takes both models from it, starts a match and records each announced ending. The tests
// then win, lose or destroy, and compare the recorded endings with the models and the saved row.
// The binding table has to be installed in SetUp, before the start-up builds the contexts from it.
// The last test skips the start-up to see the controls without a context.
class GameControllerTest : public IocTest {
protected:
    void SetUp() override {
        IocTest::SetUp();
        // Installed after the base SetUp, which installs the plain start-up tables, so that this
        // extended table is the one in force when the main context is built.
        MainContextBindings::Install([this](MainContext& context) {
            StartupBindings::BindMain(context, {.gameDB = [this] { return std::shared_ptr<IGameDB>(db); }});
            // The tables bind everything else the controller injects; the match
            // state's row is still waiting there.
            context.injectionBinder().Bind<MatchStateModel>().ToSingleton().CrossContext();
        });
    }

    // A started-up game with a controller in the scene and a match being played.
    GameController* PlayingController() {
        RunStartUp();
        // The ASSERT inside RunStartUp leaves RunStartUp alone, not its caller. Without this check
        // the code would go on with an unfinished start-up; the null result makes the calling test
        // stop at its own ASSERT_NE.
        if (::testing::Test::HasFatalFailure()) return nullptr;
        auto* controller = engine::SceneObject::Create("GameController")->AddComponent<GameController>();
        Frame();
        match = controller->matchStateModel;
        currency = controller->currenyStateModel;
        // With a model missing the controller is still returned, so nothing here goes through a
        // null pointer. The fields stay as they were injected for the test to assert on.
        if (!match || !currency) return controller;
        match->StartMatch();
        match->matchEndSignal->AddListener([this] {
            // The balance is read while the signal is being dispatched, not afterwards. A win
            // recorded as {Won, 1} therefore shows that the currency was added first; {Won, 0}
            // would mean that the end was announced too early.
            endings.push_back({match->MatchStatus(), currency->GetCurrencyAmount(Currency::Tests)});
        });
        return controller;
    }

    struct Ending {
        MatchStatus status;
        int testsBalance;  // the balance when the end was announced
        // Lets EXPECT_EQ compare whole vectors, so a repeated or missing ending fails as well as a
        // wrong one.
        bool operator==(const Ending&) const = default;
    };
    // Shared ownership keeps the models readable after the controller is destroyed, which the
    // destruction test depends on.
    std::shared_ptr<MatchStateModel> match;
    std::shared_ptr<CurrencyStateModel> currency;
    std::vector<Ending> endings;
};

TEST_F(GameControllerTest, JoinsTheGameContextWithTheSharedModels) {
    GameController* controller = PlayingController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->Tag(), "GameController");
    // These compare pointers: the controller must hold the very objects the main binder hands out,
    // not equal copies.
    EXPECT_EQ(controller->matchStateModel, MainBinder().GetInstance<MatchStateModel>());
    EXPECT_EQ(controller->currenyStateModel, MainBinder().GetInstance<CurrencyStateModel>());
    EXPECT_EQ(match->currencyStateModel, currency) << "the match adds to the balance the controller sees";
}

TEST_F(GameControllerTest, WinEarnsExactlyOneTestsBeforeEndingTheMatchAsWon) {
    GameController* controller = PlayingController();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(match);

    // Goes through the lookup by method name, so renaming Win would break this test even if direct
    // calls still worked.
    controller->sceneObject().SendMessage("Win");  // as the scene's control calls it
    Frame();

    EXPECT_EQ(match->MatchStatus(), MatchStatus::Won);
    EXPECT_EQ(endings, (std::vector<Ending>{{MatchStatus::Won, 1}})) << "earned before the end is announced";
    EXPECT_EQ(currency->GetCurrencyAmount(Currency::Tests), 1);
    EXPECT_EQ(currency->GetCurrencyAmount(Currency::SOFT), 0);
    EXPECT_EQ(Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'currencyState'"),
              R"({"currencies":[{"key":"Tests","type":0,"value":1}]})")
        << "the earning is saved in the player's row";
    ASSERT_EQ(match->CurrenciesEarned().size(), 1u);
    EXPECT_EQ(match->CurrenciesEarned()[0]->key, "Tests");
    EXPECT_EQ(match->CurrenciesEarned()[0]->value, 1);
}

TEST_F(GameControllerTest, LoseEndsTheMatchAsLostAndEarnsNothing) {
    GameController* controller = PlayingController();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(match);

    controller->Play();
    EXPECT_EQ(match->MatchStatus(), MatchStatus::Playing) << "Play changes nothing";
    controller->Lose();
    Frame();

    EXPECT_EQ(match->MatchStatus(), MatchStatus::Lost);
    EXPECT_EQ(endings, (std::vector<Ending>{{MatchStatus::Lost, 0}}));
    EXPECT_TRUE(match->CurrenciesEarned().empty());
}

TEST_F(GameControllerTest, EndingAnEndedMatchAgainLogsTheErrorAndKeepsTheResult) {
    GameController* controller = PlayingController();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(match);
    controller->Lose();

    // The capture starts after the first ending, so the count below covers just the second
    // attempt.
    engine::LogCapture log;
    controller->Win();

    EXPECT_EQ(log.Count("Tried to end a match when status isnt Playing or Paused, make sure a match has been started."),
              1u);
    EXPECT_EQ(match->MatchStatus(), MatchStatus::Lost);
    // Still the one entry from Lose: the refused Win must not announce another ending.
    EXPECT_EQ(endings.size(), 1u);
}

TEST_F(GameControllerTest, DestroyingItLeavesTheContextAndAsksForTheAssetRelease) {
    GameController* controller = PlayingController();
    ASSERT_NE(controller, nullptr);
    ioc::Context* game = Root()->GameRoot()->gameContext();
    const std::size_t views = game->ViewCount();
    // The request counter is a running total, so the test compares it with this starting value
    // instead of a fixed number.
    const int before = engine::Resources::UnloadUnusedAssetsRequests();

    Frame();
    EXPECT_EQ(engine::Resources::UnloadUnusedAssetsRequests(), before) << "frames release nothing";
    engine::Destroy(&controller->sceneObject());
    // The results are read after a further frame, by which time the requested destruction has been
    // carried out.
    Frame();

    EXPECT_EQ(engine::Resources::UnloadUnusedAssetsRequests(), before + 1);
    EXPECT_EQ(game->ViewCount(), views - 1);
    EXPECT_EQ(match->MatchStatus(), MatchStatus::Playing) << "leaving the scene does not end the match";
}

TEST_F(GameControllerTest, WithoutAContextTheControlsLogAndChangeNothing) {
    // No kernel: the controller cannot join a context and is never injected.
    auto* controller = engine::SceneObject::Create("GameController")->AddComponent<GameController>();
    engine::LogCapture log;
    controller->Win();
    controller->Lose();
    // One line for each of the two calls; neither may go through the model pointer, which is null
    // here.
    EXPECT_EQ(log.Count("no match state"), 2u);
    EXPECT_EQ(controller->matchStateModel, nullptr);
}

}  // namespace
}  // namespace Zintar::testing
