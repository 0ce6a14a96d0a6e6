// The additive loader task over stepped frames: the activation watermark,
// the delay, the transition copy around the activation, removals,
// cancellation and its place in the manager's pending slot.
#include "SceneTestSupport.h"

#include <optional>

#include "presentation/scenes/AdditiveSceneLoaderTask.h"

namespace scenetest {
namespace {

using Zintar::TaskEnding;
using Zintar::SceneManager::AdditiveSceneLoaderTask;
using Zintar::SceneManager::SceneManager;

// Each test steps frames of a quarter second and compares the task's state with the manager's
// pending slot, the scene list and the log. Menu is the active scene throughout, except where a
// test switches away from it.
class AdditiveLoaderTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Menu carries an exit that ends when the test calls Finish, which lets a test keep a full
        // switch waiting for as long as it needs.
        AddScene("Menu", [this](engine::SceneObject& root) { menuExit_ = root.AddComponent<ManualExit>(); });
        AddScene("Game");
        AddScene("Overlay", {}, false);
        // Four frames take a held load to 0.9, so each frame adds 0.225. The step counts in the
        // tests below depend on this number.
        engine::SceneManager::SetAsyncLoadFrames(4);
        StartKernel([](SceneManager&) {});
        engine::SceneManager::LoadScene("Menu");
        bar_ = engine::SceneObject::Create("LoadingBar");
        Step(2, 0.25f);
        // Start-up lines are dropped here, so the exact log comparison begins with the task's own
        // first line.
        capture_->Clear();
    }
    // The loading bar is handed over as an object to remove. It stays until the new scene is in
    // and is destroyed by the loader, not by the test.
    std::shared_ptr<AdditiveSceneLoaderTask> Make(float watermark = 0.9f, SceneTransition* transition = nullptr,
                                                  float delay = 1) {
        return std::make_shared<AdditiveSceneLoaderTask>(*manager_, "Overlay", watermark, transition,
                                                         Zintar::SceneManager::SceneObjectList{bar_}, delay);
    }
    // Endings are appended rather than overwritten, so a task that reported twice would show up as
    // a second entry.
    void Start(const std::shared_ptr<AdditiveSceneLoaderTask>& task) {
        task->Start([this](TaskEnding e) { endings_.push_back(e); }, -1);
    }
    static bool OverlayLoaded() { return engine::SceneManager::GetSceneByName("Overlay").IsValid(); }

    engine::Ref<ManualExit> menuExit_;
    engine::Ref<engine::SceneObject> bar_;
    std::vector<TaskEnding> endings_;
};

// Start claims the pending slot and begins the held operation within the call. Steps 1 to 4 load
// up to the watermark, step 5 is the extra frame, and steps 6 to 9 make up the one-second delay.
// Activation is allowed on step 9 and the scene is there on step 10.
TEST_F(AdditiveLoaderTest, HeldAtTheWatermarkThenDelayedThenActivated) {
    auto task = Make();
    EXPECT_EQ(task->Name(), "additive load scene Overlay");
    Start(task);
    EXPECT_EQ(manager_->PendingLoad(), "Overlay");
    ASSERT_TRUE(task->Operation());
    EXPECT_FALSE(task->Operation()->allowSceneActivation());
    EXPECT_EQ(task->Operation()->priority(), 0);
    std::vector<float> progress;
    for (int i = 0; i < 4; ++i) {
        Step(1, 0.25f);
        progress.push_back(task->Progress());
    }
    // Below the watermark the engine's own value is passed through: 0.9 / 4 = 0.225 after the
    // first frame.
    EXPECT_NEAR(progress[0], 0.225f, 1e-5);
    EXPECT_NEAR(progress[1], 0.45f, 1e-5);
    EXPECT_NEAR(progress[2], 0.675f, 1e-5);
    EXPECT_FLOAT_EQ(progress[3], 1);  // the watermark reads as complete
    // One frame, then a second of game time, before activation is allowed.
    Step(4, 0.25f);
    EXPECT_FALSE(task->Operation()->allowSceneActivation());
    EXPECT_FALSE(OverlayLoaded());
    Step(1, 0.25f);
    EXPECT_TRUE(task->Operation()->allowSceneActivation());
    // Allowing activation does not remove the bar yet. It goes one frame later together with the
    // arrival of the scene, so there is no gap without either.
    EXPECT_TRUE(bar_);
    Step(1, 0.25f);
    EXPECT_TRUE(OverlayLoaded());
    EXPECT_FALSE(bar_);
    EXPECT_EQ(endings_, (std::vector<TaskEnding>{TaskEnding::Done}));
    EXPECT_FALSE(manager_->PendingLoad().has_value());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Menu");
    // The order matters near the end: the slot is released before done is invoked, so a done
    // callback that starts another load finds the slot free.
    const std::vector<std::string> expected{"setting pending load to additive loader: additive load scene Overlay",
                                            "starting additive async load of scene Overlay",
                                            "allowing scene additive load operation to complete",
                                            "done additive load of scene Overlay",
                                            "resetting pending load from additive load scene Overlay to null",
                                            "additive load of scene Overlay will now invoke done",
                                            "additive load of scene Overlay has invoked done"};
    EXPECT_EQ(SceneLines(), expected);
}

// With activation held the engine stops at 0.9, so a watermark of 0.95 keeps the first task
// waiting and open to cancellation. The second task uses 0.9 and is cancelled after that point,
// where the request no longer changes the outcome.
TEST_F(AdditiveLoaderTest, CancelCountsOnlyBelowTheWatermark) {
    // Held below a watermark the engine never reaches while activation is held.
    auto held = Make(0.95f);
    Start(held);
    Step(10, 0.25f);
    EXPECT_TRUE(endings_.empty());
    // Cancel is a request that the task picks up on its next frame, hence the step before the
    // ending is checked.
    held->Cancel();
    Step(1, 0.25f);
    EXPECT_EQ(endings_, (std::vector<TaskEnding>{TaskEnding::Cancelled}));
    EXPECT_FALSE(manager_->PendingLoad().has_value());
    // Twenty more frames show that the abandoned operation does not bring the scene in later, nor
    // report a second ending.
    Step(20, 0.25f);
    EXPECT_FALSE(OverlayLoaded());
    EXPECT_EQ(endings_.size(), 1u);

    // Past the watermark the load completes.
    endings_.clear();
    auto late = std::make_shared<AdditiveSceneLoaderTask>(*manager_, "Overlay", 0.9f, nullptr,
                                                          Zintar::SceneManager::SceneObjectList{}, 0.5f);
    Start(late);
    // Four frames reach the watermark and the fifth is the extra one, so the cancel falls inside
    // the half-second delay.
    Step(5, 0.25f);
    late->Cancel();
    Step(10, 0.25f);
    EXPECT_EQ(endings_, (std::vector<TaskEnding>{TaskEnding::Done}));
    EXPECT_TRUE(OverlayLoaded());
}

// Both kinds of load share one slot. The switch to Game holds it first and cannot move on until
// Menu's exit finishes, which gives the test time to start two additive tasks against it.
TEST_F(AdditiveLoaderTest, SharesThePendingSlotWithFullSwitches) {
    Record(*manager_);
    manager_->SwitchScene("Game");
    // A load of the pending scene ends at once.
    auto same = std::make_shared<AdditiveSceneLoaderTask>(*manager_, "Game", 0.9f, nullptr,
                                                          Zintar::SceneManager::SceneObjectList{}, 0);
    // Done arrives within Start, and the task leaves the load to the switch that already has this
    // scene pending.
    Start(same);
    EXPECT_EQ(endings_, (std::vector<TaskEnding>{TaskEnding::Done}));
    EXPECT_TRUE(Logged("additive load scene Game: pending request for the same scene (Game); ending operation"));
    // Another waits for the switch.
    endings_.clear();
    auto overlay = Make(0.9f, nullptr, 0);
    Start(overlay);
    EXPECT_TRUE(Logged("additive load scene Overlay: waiting on loader loading scene Game..."));
    // The waiting task takes the slot at once, before the switch it waits for has finished, so a
    // later request would see Overlay as pending.
    EXPECT_EQ(manager_->PendingLoad(), "Overlay");
    Step(10, 0.25f);
    EXPECT_FALSE(OverlayLoaded());
    menuExit_->Finish();
    zintar::testing::StepUntil([&] { return !endings_.empty(); }, {40, 0.25f});
    EXPECT_EQ(endings_, (std::vector<TaskEnding>{TaskEnding::Done}));
    EXPECT_TRUE(Logged("additive load scene Overlay: waiting on loader loading scene Game done!"));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Game");
    EXPECT_TRUE(OverlayLoaded());
    // The journal holds events of the full switch alone. The additive load of Overlay raises
    // neither Requested nor Loaded.
    EXPECT_EQ(*journal_, (Journal{"Requested:Game", "Loaded:Game"}));
}

// The copy covers the screen before activation is allowed and uncovers it after the scene is in.
// With quarter-second frames the 0.5 second way out takes two steps, the next step allows
// activation, and one more loads the scene and turns the copy to its In stage.
TEST_F(AdditiveLoaderTest, TransitionCopyCoversTheActivation) {
    SceneTransition* fade = TransitionTemplate("Transitions/Fade", std::function<void(SceneTransition&)>([](SceneTransition& t) {
                                                   t.transitionOutMinimalDuration = 0.5f;
                                                   t.transitionInMinimalDuration = 1;
                                               }));
    Record(*manager_);
    auto task = Make(0.9f, fade, 0);
    Start(task);
    Step(5, 0.25f);  // watermark, then the frame before the delay
    Step(1, 0.25f);
    SceneTransition* copy = task->TransitionCopy();
    ASSERT_NE(copy, nullptr);
    // The task destroys the copy after the test's last use of the raw pointer. This reference
    // turns empty at that moment, so the end of the copy can be checked without touching freed
    // memory.
    engine::Ref<SceneTransition> copyRef(copy);
    EXPECT_TRUE(copy->sceneObject().isPersistent());
    EXPECT_EQ(copy->stage(), SceneTransition::Stage::Out);
    EXPECT_FALSE(task->Operation()->allowSceneActivation());
    Step(2, 0.25f);
    EXPECT_TRUE(copy->outDone());
    Step(1, 0.25f);
    EXPECT_TRUE(task->Operation()->allowSceneActivation());
    Step(1, 0.25f);
    EXPECT_TRUE(OverlayLoaded());
    EXPECT_EQ(copy->stage(), SceneTransition::Stage::In);
    EXPECT_TRUE(Logged("additive load of scene Overlay will now handle transition Transition(Clone)"));
    // The scene is loaded, but the task does not end until the copy's way in, at least one second,
    // is over.
    EXPECT_TRUE(endings_.empty());
    zintar::testing::StepUntil([&] { return !endings_.empty(); }, {10, 0.25f});
    EXPECT_EQ(endings_, (std::vector<TaskEnding>{TaskEnding::Done}));
    Step(2, 0.25f);
    EXPECT_FALSE(copyRef);
    // This copy is not hooked to the manager.
    EXPECT_TRUE(journal_->empty());
}

// The slot is changed from outside while the task is half-way through its load. The task still
// ends with Done, but it logs an error and must not overwrite what it finds in the slot. In the
// second round the loading bar is already destroyed, so an empty reference in the removal list is
// covered too.
TEST_F(AdditiveLoaderTest, ReleaseReportsASlotTakenOverOrEmptied) {
    for (bool emptied : {true, false}) {
        SCOPED_TRACE(emptied);
        endings_.clear();
        capture_->Clear();
        auto task = Make(0.9f, nullptr, 0);
        Start(task);
        // Two of the four load frames have passed, so the task still counts as the slot's owner
        // when it is replaced.
        Step(2, 0.25f);
        auto other = manager_->GetLoader("Game", nullptr, {});
        manager_->PendingLoadTask(emptied ? nullptr : other);
        Step(10, 0.25f);
        EXPECT_EQ(endings_, (std::vector<TaskEnding>{TaskEnding::Done}));
        const std::string expected = emptied ? "additive load scene Overlay: pending load is null!"
                                             : "additive load scene Overlay: no need to reset pending since it is "
                                               "already somebody else: loading scene Game";
        EXPECT_TRUE(capture_->Contains(engine::LogChannel::Error, expected));
        // The slot is left to its owner.
        EXPECT_EQ(manager_->PendingLoadTask().get(), emptied ? nullptr : other.get());
        // The other loader was never started and would stay in the slot. Overlay is unloaded as
        // well, so the next round begins without it.
        manager_->PendingLoadTask(nullptr);
        ASSERT_TRUE(engine::SceneManager::UnloadSceneAsync("Overlay"));
        Step(1, 0.25f);
    }
}

// Nowhere was never added as a scene. The failure is reported within Start, without a frame, and
// the slot is freed again. Handle keeps the ending for callers that ask afterwards.
TEST_F(AdditiveLoaderTest, SceneTheEngineRefusesEndsWithException) {
    auto task = std::make_shared<AdditiveSceneLoaderTask>(*manager_, "Nowhere", 0.9f, nullptr,
                                                          Zintar::SceneManager::SceneObjectList{}, 0);
    Start(task);
    EXPECT_EQ(endings_, (std::vector<TaskEnding>{TaskEnding::Exception}));
    EXPECT_FALSE(manager_->PendingLoad().has_value());
    EXPECT_EQ(task->Handle(), TaskEnding::Exception);
}

}  // namespace
}  // namespace scenetest
