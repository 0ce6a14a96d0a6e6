// The save-game checker on real engine scenes: the overlay while a sync runs
// in the map or corridor scenes, and the reload that follows.
#include "presentation/savegame/SaveGameChecker.h"

#include <gtest/gtest.h>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "presentation/sound/SoundManager.h"

namespace {

using namespace Zintar;

// The flag is read on each IsTimeOut call, so a test can switch it after the checker has been
// initialised.
struct FakeSync final : IModelSyncStatus {
    bool timedOut = false;
    bool IsTimeOut() const override { return timedOut; }
};

// Reload calls land in one list in arrival order, so a comparison checks both which targets were
// called and in what sequence.
struct RecordingTargets final : IProgressReloadTargets {
    std::vector<std::string> calls;
    void SetShopReloadFlag() override { calls.push_back("shop"); }
    void LoadMap() override { calls.push_back("map"); }
    void LoadCorridor() override { calls.push_back("corridor"); }
};

// The checker shares its two signals, the sync status and the targets with the test. A test opens
// a scene, dispatches start or complete by hand, then looks at the overlay in the scene and at the
// recorded calls.
class SaveGameCheckerTest : public ::testing::Test {
protected:
    // The members have to be assigned before Init, which throws without them. The template is
    // named "Overlay", so the checker's instance shows up in the scene as "Overlay(Clone)".
    void SetUp() override {
        SoundManager::ResetForTests();
        for (const char* name : {"Map", "Game", "Corridor", "MapUI", "Level3", "MainMenu"})
            engine::SceneManager::AddScene(name, [] {});
        engine::Resources::AddTemplate(SaveGameChecker::OverlayResource, "Overlay", [](engine::SceneObject&) {});
        checker.startModelSyncSignal = start;
        checker.completeModalSyncSignal = complete;
        checker.modelSyncService = sync;
        checker.reloadTargets = targets;
        checker.Init();
    }
    void TearDown() override { SoundManager::ResetForTests(); }
    // A failed ASSERT_TRUE leaves this helper, not the calling test, which would then run on in
    // the old scene.
    static void Open(const std::string& scene) {
        ASSERT_TRUE(engine::SceneManager::LoadScene(scene));
        engine::Engine::Instance().Tick(0.02f);
    }
    // Inactive objects are skipped, so an overlay that is hidden but still waiting for destruction
    // counts as zero.
    static int Overlays() {
        int count = 0;
        for (auto* object : engine::AllSceneObjects())
            if (object->name() == "Overlay(Clone)" && object->activeInHierarchy()) ++count;
        return count;
    }

    std::shared_ptr<ModelSyncStartSignal> start = std::make_shared<ModelSyncStartSignal>();
    std::shared_ptr<ModelSyncCompletedSignal> complete = std::make_shared<ModelSyncCompletedSignal>();
    std::shared_ptr<FakeSync> sync = std::make_shared<FakeSync>();
    std::shared_ptr<RecordingTargets> targets = std::make_shared<RecordingTargets>();
    SaveGameChecker checker;
};

// The start adds the first "shop" and the completion the second, followed by the reload that fits
// the scene. Corridor, for example, ends with shop, shop, corridor. The time-out flag stops that
// last call but not the overlay. One checker serves all the cases, so each must end with its
// overlay gone.
TEST_F(SaveGameCheckerTest, CoversAndReloadsByScene) {
    struct Case {
        std::string scene;
        bool timedOut;
        int overlays;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"Map", false, 1, {"shop", "shop", "map"}},
        {"Game", false, 1, {"shop", "shop", "map"}},
        {"Corridor", false, 1, {"shop", "shop", "corridor"}},
        {"MapUI", false, 1, {"shop", "shop", "corridor"}},
        {"Level3", false, 0, {"shop", "shop"}},  // a level scene of another name
        {"MainMenu", false, 0, {"shop", "shop"}},
        {"Map", true, 1, {"shop", "shop"}},  // after a time-out nothing reloads
        {"Corridor", true, 1, {"shop", "shop"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene + (c.timedOut ? " timed out" : ""));
        Open(c.scene);
        targets->calls.clear();
        // Set before the start, so both signals of the case see the same answer.
        sync->timedOut = c.timedOut;
        start->Dispatch();
        EXPECT_EQ(Overlays(), c.overlays);
        EXPECT_EQ(checker.DialogObject() != nullptr, c.overlays == 1);
        complete->Dispatch();
        // The checker drops its pointer during the dispatch, before the frame that destroys the
        // object, so nobody can pick up a dying overlay from it.
        EXPECT_EQ(checker.DialogObject(), nullptr);
        EXPECT_EQ(Overlays(), 0) << "hidden at once, destroyed at the frame's end";
        engine::Engine::Instance().Tick(0.02f);
        EXPECT_EQ(targets->calls, c.calls);
    }
}

// A second start keeps the existing overlay but sets the shop flag again. The overlay must outlive
// the change from Map to Corridor, because the sync is still running.
TEST_F(SaveGameCheckerTest, TwoStartsMakeOneOverlayThatSurvivesSceneLoads) {
    Open("Map");
    start->Dispatch();
    engine::SceneObject* overlay = checker.DialogObject();
    start->Dispatch();
    EXPECT_EQ(checker.DialogObject(), overlay);
    Open("Corridor");
    EXPECT_EQ(Overlays(), 1);
    complete->Dispatch();
    // Two starts and one completion give three "shop" entries. The reload follows the scene open
    // at completion, so it is the corridor although the sync began in Map.
    EXPECT_EQ(targets->calls, (std::vector<std::string>{"shop", "shop", "shop", "corridor"}));
}

// No overlay was ever created here, so the completion has to cope with an empty dialog pointer and
// still reload.
TEST_F(SaveGameCheckerTest, ACompletionWithoutAStartStillLogsAndReloads) {
    Open("Game");
    engine::LogCapture log;
    complete->Dispatch();
    EXPECT_EQ(targets->calls, (std::vector<std::string>{"shop", "map"}));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, ">>>> Progress updater: UPDATE COMPLETED"));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, ">>>> Progress updater, scene: Game"));
    EXPECT_TRUE(log.Contains(">>>> Progress updater: not time out, load map"));
}

TEST_F(SaveGameCheckerTest, LogsTheStartTheCorridorReloadAndTheSoundFlags) {
    // The stored flag must be in place before the manager's Init for the log to report Music as
    // muted.
    engine::PlayerPrefs::SetInt(SoundManager::MuteKey(SoundLayer::Music), 1);
    SoundManager manager;
    manager.soundManagerReadySignal = std::make_shared<SoundManagerReadySignal>();
    manager.Init();
    Open("MapUI");
    engine::LogCapture log;
    start->Dispatch();
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, ">>>> Progress updater: UPDATE STARTED"));
    complete->Dispatch();
    EXPECT_TRUE(log.Contains(">>>> Progress updater (Corridor) : not time out, load map"));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "Music stored 1 muted True, Main stored 0 muted False"));
}

// Resetting the resources drops the template that SetUp registered. The start then logs an error
// and leaves the dialog pointer null, yet both shop flags and the map reload still come through.
TEST_F(SaveGameCheckerTest, AMissingOverlayResourceLeavesTheSyncUncoveredButStillReloads) {
    engine::Resources::ResetForTests();
    Open("Map");
    engine::LogCapture log;
    start->Dispatch();
    EXPECT_EQ(checker.DialogObject(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "UpdatingGameProgress"));
    complete->Dispatch();
    EXPECT_EQ(targets->calls, (std::vector<std::string>{"shop", "shop", "map"}));
}

// This uses TEST without the fixture, because the lifetime of the checker itself is under test.
// The signal and the targets are created outside the inner block so that they outlive it.
TEST(SaveGameCheckerWiring, InitWithoutItsMembersFailsLoudlyAndADestroyedCheckerStopsListening) {
    SaveGameChecker bare;
    EXPECT_ANY_THROW(bare.Init());

    auto start = std::make_shared<ModelSyncStartSignal>();
    auto targets = std::make_shared<RecordingTargets>();
    {
        SaveGameChecker checker;
        checker.startModelSyncSignal = start;
        checker.completeModalSyncSignal = std::make_shared<ModelSyncCompletedSignal>();
        checker.modelSyncService = std::make_shared<FakeSync>();
        checker.reloadTargets = targets;
        checker.Init();
        EXPECT_ANY_THROW(checker.Init());
    }
    // The checker is gone by now. A handler still attached to the signal would add "shop" to the
    // list, or run on a destroyed object.
    start->Dispatch();
    EXPECT_TRUE(targets->calls.empty());
}

}  // namespace
