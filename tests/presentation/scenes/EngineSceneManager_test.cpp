// The plain scene manager over the engine's loads, as the kernel serves it
// when its object carries no SceneManager component.
#include "SceneTestSupport.h"

#include <optional>

#include "kernel/application/EngineSceneManager.h"

namespace scenetest {
namespace {

using Zintar::TaskEnding;
using Zintar::SceneManager::EngineSceneManager;

// Builds a preload that waits the given number of frames and then writes its name and the current
// frame, such as "first@2". Each call of the returned factory makes a fresh routine.
Zintar::EnumeratorFactory Frames(std::shared_ptr<Journal> journal, std::string name, int frames) {
    return [journal, name, frames] {
        struct Body {
            // The coroutine takes its arguments by value, so they are copied into its own frame.
            // Were the lambda itself the coroutine, its captures would live in the closure and
            // could be gone when the routine resumes.
            static engine::Routine Run(std::shared_ptr<Journal> journal, std::string name, int frames) {
                for (int i = 0; i < frames; ++i) co_yield nullptr;
                journal->push_back(name + "@" + std::to_string(engine::Time::frameCount()));
            }
        };
        return Body::Run(journal, name, frames);
    };
}

// The kernel is started without setting up a scene manager, so it serves the plain one. The cast
// and its assertion in SetUp make sure of that, and a failure there keeps the test bodies from
// running.
class EngineSceneManagerTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        for (const char* name : {"Menu", "Game", "Arena"}) AddScene(name);
        AddScene("Overlay", {}, false);
        StartKernel();
        engine_ = std::dynamic_pointer_cast<EngineSceneManager>(kernel_->SceneManager());
        ASSERT_TRUE(engine_);
        Record(*engine_);
        capture_->Clear();
    }
    std::shared_ptr<EngineSceneManager> engine_;
};

// Requested is raised within the call, the rest over frames. The preloads run one after the other:
// the first ends on frame 2, the second needs one more and ends on frame 3, and the load starts in
// that same frame. No pending load is reported meanwhile.
TEST_F(EngineSceneManagerTest, AsynchronousSwitchRunsPreloadsThenStartsTheLoad) {
    std::vector<std::shared_ptr<Zintar::IEnumerableAction>> actions{
        Zintar::EnumerableAction::Create(Frames(journal_, "first", 2), 2, "first"),
        Zintar::EnumerableAction::Create(Frames(journal_, "second", 1), 1, "second")};
    engine_->SwitchScene("Game", actions);
    EXPECT_EQ(*journal_, (Journal{"Requested:Game"}));
    EXPECT_FALSE(engine_->PendingLoad().has_value());
    Step(3);
    EXPECT_EQ(*journal_, (Journal{"Requested:Game", "first@2", "second@3", "LoadStarted:Game"}));
    EXPECT_TRUE(capture_->Contains("EngineSceneManager:switching to scene Game"));
    EXPECT_NE(engine::SceneManager::GetActiveScene().name(), "Game");
    Step(5);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Game");
    // Never SceneLoaded, never a transition event.
    EXPECT_EQ(journal_->size(), 4u);
}

// In blocking mode the preloads are run to their end inside SwitchScene. The body yields three
// times, yet it writes "preload@0" because no engine frame passes.
TEST_F(EngineSceneManagerTest, BlockingSwitchRaisesLoadStartedAfterTheLoad) {
    engine_->asyncLoading = false;
    std::vector<std::shared_ptr<Zintar::IEnumerableAction>> actions{
        Zintar::EnumerableAction::Create(Frames(journal_, "preload", 3), 3, "preload")};
    std::optional<std::string> activeAtStart;
    // The active scene is sampled inside the callback, which shows that the load was already over
    // when the event was raised.
    engine_->SubscribeSceneLoadStarted(
        [&](const std::string&) { activeAtStart = engine::SceneManager::GetActiveScene().name(); });
    engine_->SwitchScene("Menu", actions);
    // Outside a frame the engine's blocking load happens within the call.
    EXPECT_EQ(*journal_, (Journal{"Requested:Menu", "preload@0", "LoadStarted:Menu"}));
    EXPECT_EQ(activeAtStart, "Menu");
}

// This manager keeps no pending slot, so the second switch neither waits for the first nor cancels
// it. Without preloads both loads start within their calls, and Arena, requested last, replaces
// Game.
TEST_F(EngineSceneManagerTest, QuickSwitchesRunSideBySide) {
    engine_->SwitchScene("Game");
    engine_->SwitchScene("Arena");
    EXPECT_EQ(*journal_, (Journal{"Requested:Game", "LoadStarted:Game", "Requested:Arena", "LoadStarted:Arena"}));
    EXPECT_FALSE(engine_->PendingLoad().has_value());
    Step(6);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Arena");
    EXPECT_TRUE(engine::SceneManager::GetSceneByName("Game").IsValid() == false);
}

TEST_F(EngineSceneManagerTest, AdditiveLoaderHoldsActivationForEver) {
    auto task = engine_->GetAdditiveLoader("Overlay", nullptr, {});
    EXPECT_EQ(task->Name(), "load scene Overlay");
    EXPECT_EQ(task->State(), Zintar::TaskState::Ready);
    std::vector<TaskEnding> endings;
    // The loaded scene is not let in, so the one-second limit is what ends this task. It is still
    // running after eight steps and has timed out by the twelfth.
    task->Start([&](TaskEnding e) { endings.push_back(e); }, 1.0f);
    Step(8);
    EXPECT_TRUE(endings.empty());
    Step(4);
    EXPECT_EQ(endings, (std::vector<TaskEnding>{TaskEnding::Timeout}));
    EXPECT_FALSE(engine::SceneManager::GetSceneByName("Overlay").IsValid());

    auto refused = engine_->GetAdditiveLoader("Nowhere", nullptr, {});
    endings.clear();
    // A scene the engine does not know fails within Start, so no step is needed before the check.
    refused->Start([&](TaskEnding e) { endings.push_back(e); }, -1);
    EXPECT_EQ(endings, (std::vector<TaskEnding>{TaskEnding::Exception}));
}

// An instance made by hand, outside the kernel, still gets a working additive loader. Its
// initializer reports Done within Start, so users need not wait a frame for it.
TEST_F(EngineSceneManagerTest, ProvisionalInstanceUsesTheKernelsFactoryAndInitializesAtOnce) {
    EngineSceneManager provisional;
    auto task = provisional.GetAdditiveLoader("Overlay", nullptr, {});
    ASSERT_TRUE(task);
    EXPECT_EQ(task->Name(), "load scene Overlay");
    std::optional<TaskEnding> ending;
    provisional.GetInitializer(kernel_->ServiceResolver())->Start([&](TaskEnding e) { ending = e; }, -1);
    EXPECT_EQ(ending, TaskEnding::Done);
    EXPECT_TRUE(provisional.LoadActions().empty());
    // Queued actions are not kept by this manager: the list is still empty after a valid task was
    // handed over.
    provisional.QueueLoadAction(task);
    EXPECT_TRUE(provisional.LoadActions().empty());
    EXPECT_TRUE(provisional.Transitions().empty());
}

}  // namespace
}  // namespace scenetest
