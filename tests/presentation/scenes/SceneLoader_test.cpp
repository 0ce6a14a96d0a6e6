// The loading-scene loader and the object hider over stepped frames: what is
// hidden and shown again, the load actions, the minimum time, the progress
// and its log lines, and the load asked of the serving scene manager.
#include "SceneTestSupport.h"

#include <optional>

#include "core/services/ComponentService.h"
#include "core/tasks/BaseTask.h"
#include "presentation/scenes/ISceneLoadAction.h"
#include "presentation/scenes/ObjectHider.h"
#include "presentation/scenes/SceneLoader.h"

namespace scenetest {
namespace {

using Zintar::TaskEnding;
using Zintar::SceneManager::ObjectHider;
using Zintar::SceneManager::SceneLoader;
using Zintar::SceneManager::SceneObjectList;

// A task the test ends, with a progress it sets.
class ScriptedTask final : public Zintar::BaseTask {
public:
    // Only records the timeout and marks the task as started. No clock runs against it, so the
    // task ends when the test calls Finish and at no other time.
    std::shared_ptr<Zintar::ITask> Start(float timeout) override {
        timeoutGiven = timeout;
        taskState_ = Zintar::TaskState::Started;
        return Self();
    }
    void Cancel() override {}
    TaskEnding Handle() override { return TaskEnding::Done; }
    void SetProgress(float p) { progress_ = p; }
    // Reports the ending to whoever waits for the task during this call, so the loader's reaction
    // can be checked without stepping a frame.
    void Finish(TaskEnding ending) { InvokeDone(ending); }
    float timeoutGiven = 0;
};

// The serving scene manager, as a provider component on the kernel's object:
// it records what the loader asks for and hands out a scripted task.
class RecordingSceneManager final
    : public engine::CopyableComponent<RecordingSceneManager, Zintar::ComponentService>,
      public Zintar::SceneManager::ISceneManager {
public:
    void SwitchScene(const std::string&, const Zintar::SceneManager::PreloadActions&) override {}
    void SwitchScene(const std::string&) override {}
    // The subscriptions are stubs: handlers are dropped, the id is always 0 and no event is ever
    // raised. The loader must get by with the task from GetAdditiveLoader alone.
    Zintar::HandlerId SubscribeSceneRequested(Zintar::SceneManager::SceneEventHandler) override { return 0; }
    void UnsubscribeSceneRequested(Zintar::HandlerId) override {}
    Zintar::HandlerId SubscribeSceneLoadStarted(Zintar::SceneManager::SceneEventHandler) override { return 0; }
    void UnsubscribeSceneLoadStarted(Zintar::HandlerId) override {}
    Zintar::HandlerId SubscribeSceneLoaded(Zintar::SceneManager::SceneEventHandler) override { return 0; }
    void UnsubscribeSceneLoaded(Zintar::HandlerId) override {}
    Zintar::HandlerId SubscribeTransitionOutStarted(Zintar::SceneManager::SceneEventHandler) override { return 0; }
    void UnsubscribeTransitionOutStarted(Zintar::HandlerId) override {}
    Zintar::HandlerId SubscribeTransitionOutEnded(Zintar::SceneManager::SceneEventHandler) override { return 0; }
    void UnsubscribeTransitionOutEnded(Zintar::HandlerId) override {}
    Zintar::HandlerId SubscribeTransitionInStarted(Zintar::SceneManager::SceneEventHandler) override { return 0; }
    void UnsubscribeTransitionInStarted(Zintar::HandlerId) override {}
    Zintar::HandlerId SubscribeTransitionInEnded(Zintar::SceneManager::SceneEventHandler) override { return 0; }
    void UnsubscribeTransitionInEnded(Zintar::HandlerId) override {}
    // Returned by reference, so the empty list has to be a member that lives as long as the
    // recorder.
    const std::vector<std::shared_ptr<Zintar::ITask>>& LoadActions() const override { return none; }
    std::optional<std::string> PendingLoad() const override { return std::nullopt; }

    // Notes the arguments together with the frame and time of the request, then hands out a fresh
    // task that has not been started. Starting it is up to the loader, and that is how the load
    // timeout reaches timeoutGiven.
    std::shared_ptr<Zintar::ITask> GetAdditiveLoader(const std::string& sceneName,
                                                     Zintar::SceneManager::SceneTransition* sceneTransition,
                                                     const SceneObjectList& removals) override {
        asked.push_back(sceneName);
        askedFrame = engine::Time::frameCount();
        askedAt = engine::Time::realtimeSinceStartup();
        transition = sceneTransition;
        removalsGiven = removals;
        task = std::make_shared<ScriptedTask>();
        task->Name("fake load " + sceneName);
        return task;
    }

    std::vector<std::string> asked;
    // Frame and time stay at -1 until the loader has asked, which no real frame or time can be
    // mistaken for.
    std::int64_t askedFrame = -1;
    float askedAt = -1;
    Zintar::SceneManager::SceneTransition* transition = nullptr;
    SceneObjectList removalsGiven;
    std::shared_ptr<ScriptedTask> task;
    std::vector<std::shared_ptr<Zintar::ITask>> none;
};

// A load action that lasts a number of frames.
class FramesAction final : public engine::CopyableComponent<FramesAction>,
                           public Zintar::SceneManager::ISceneLoadAction {
public:
    int frames = 1;
    std::string actionName = "action";
    // The frame count is copied into the factory, so a routine made from it does not depend on the
    // action component still being alive.
    Zintar::EnumeratorFactory Action() const override {
        const int n = frames;
        return [n] { return Run(n); };
    }
    // Stays at 0 while the action runs, so an action adds to the loader's progress only once it
    // has completed.
    float Progress() const override { return 0; }
    std::string Name() const override { return actionName; }

private:
    // Static and given its count by value, so the coroutine keeps no pointer to the action. With
    // frames = 2 it yields twice and ends when advanced a third time.
    static engine::Routine Run(int frames) {
        for (int i = 0; i < frames; ++i) co_yield nullptr;
    }
};

class SceneLoaderTest : public SceneFixture {
protected:
    // The recorder sits on the kernel's object before it is activated, so that the kernel takes it
    // as the serving scene manager. Init is then run to its end without stepping a frame.
    RecordingSceneManager* StartKernelWithRecorder() {
        engine::SceneObject* object = engine::SceneObject::Create("Kernel");
        object->SetActive(false);
        auto* kernel = object->AddComponent<Zintar::GameApplication>();
        auto* recorder = object->AddComponent<RecordingSceneManager>();
        engine::DontDestroyOnLoad(object);
        object->SetActive(true);
        engine::Routine init = kernel->Init(true);
        while (init.MoveNext()) {
        }
        kernel_ = kernel;
        return recorder;
    }
    // A loader on a new "Loading" object, configured before it is created.
    SceneLoader* MakeLoader(std::function<void(SceneLoader&, engine::SceneObject&)> configure) {
        engine::SceneObject* object = engine::SceneObject::Create("Loading");
        object->SetActive(false);
        auto* loader = object->AddComponent<SceneLoader>();
        // The settings are applied while the object is inactive, because the loader reads them
        // once it starts. An empty function leaves the defaults.
        if (configure) configure(*loader, *object);
        object->SetActive(true);
        return loader;
    }
    static FramesAction* AddAction(engine::SceneObject& on, const std::string& name, int frames) {
        auto* action = on.AddComponent<FramesAction>();
        action->actionName = name;
        action->frames = frames;
        return action;
    }
};

TEST_F(SceneLoaderTest, HiderHidesByNameAndTagAndShowsAgainWhenAsked) {
    struct Case {
        bool deactivate, reactivate;
        bool hiddenWhileAlive, shownAfterDestroy;
    };
    // The rows cover hiding and showing again, hiding for good, and not hiding at all. In the last
    // one reactivate is on but has nothing to act on.
    for (const Case& c : {Case{true, true, true, true}, Case{true, false, true, false}, Case{false, true, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.deactivate << c.reactivate);
        // Each round starts from a fresh engine, so objects, tags and log lines of the previous
        // case cannot satisfy the checks of this one.
        Restart();
        engine::Tags::Define("Enemy");
        engine::SceneObject* hud = engine::SceneObject::Create("Hud");
        engine::SceneObject* menu = engine::SceneObject::Create("Menu");
        // Already inactive before the hider exists. It must not be listed, or the hider would
        // later show an object that it had not hidden.
        menu->SetActive(false);
        std::vector<engine::SceneObject*> enemies;
        for (const char* name : {"Enemy1", "Enemy2"}) {
            enemies.push_back(engine::SceneObject::Create(name));
            enemies.back()->SetTag("Enemy");
        }
        engine::SceneObject* player = engine::SceneObject::Create("Hero");
        player->SetTag("Player");
        engine::SceneObject* gone = engine::SceneObject::Create("Gone");
        engine::SceneObject* hiderObject = engine::SceneObject::Create("Hider");
        hiderObject->SetActive(false);
        auto* hider = hiderObject->AddComponent<ObjectHider>();
        hider->deactivateByName = std::vector<std::string>{"Hud", "Menu", "Missing", "Gone"};
        // An undefined tag among the others is passed over and does not stop the search for the
        // tags after it.
        hider->deactivateByTag = std::vector<std::string>{"Enemy", "NoSuchTag", "Player"};
        hider->deactivate = c.deactivate;
        hider->reactivate = c.reactivate;
        hiderObject->SetActive(true);
        std::vector<std::string> found;
        for (auto* o : hider->GetDeactivations()) found.push_back(o->name());
        // Names come first in the order given, then tags in theirs. Menu is left out as inactive
        // and Missing because no such object exists.
        EXPECT_EQ(found, (std::vector<std::string>{"Hud", "Gone", "Enemy1", "Enemy2", "Hero"}));
        Step();
        EXPECT_EQ(hud->activeSelf(), !c.hiddenWhileAlive);
        EXPECT_EQ(player->activeSelf(), !c.hiddenWhileAlive);
        EXPECT_FALSE(menu->activeSelf());
        EXPECT_EQ(Logged("SceneLoader deactivating Enemy2"), c.deactivate);
        // Destroyed while it is on the hider's list. Showing the objects again has to skip it, and
        // the absent log line for Gone at the end of the round confirms that.
        engine::DestroyImmediate(gone);
        engine::DestroyImmediate(hiderObject);
        const bool shown = c.deactivate ? c.shownAfterDestroy : true;
        EXPECT_EQ(hud->activeSelf(), shown);
        EXPECT_EQ(enemies[1]->activeSelf(), shown);
        // Still hidden after the hider has gone, in all three cases: it only brings back what it
        // hid itself.
        EXPECT_FALSE(menu->activeSelf());
        EXPECT_EQ(Logged("SceneLoader reactivating Hud"), c.deactivate && c.reactivate);
        EXPECT_FALSE(Logged("SceneLoader reactivating Gone"));
    }
}

TEST_F(SceneLoaderTest, ProgressCountsEachActionAndTheLoad) {
    RecordingSceneManager* recorder = StartKernelWithRecorder();
    SceneTransition* fade = TransitionTemplate("Transitions/Fade");
    engine::SceneObject* hud = engine::SceneObject::Create("Hud");
    engine::SceneObject* bar = engine::SceneObject::Create("Bar");
    SceneLoader* loader = MakeLoader([&](SceneLoader& l, engine::SceneObject& object) {
        l.realScene = "Game";
        l.removals = {bar};
        l.sceneTransition = fade;
        l.loadTimeout = 7;
        l.deactivateByName = std::vector<std::string>{"Hud"};
        AddAction(object, "first", 2);
        // Actions are also collected from active children and run after those on the loader's own
        // object. The one on the inactive child below is ignored, so the total is two actions plus
        // the load, three parts.
        AddAction(*engine::SceneObject::Create("Child", &object.transform()), "second", 1);
        engine::SceneObject* off = engine::SceneObject::Create("Off", &object.transform());
        off->SetActive(false);
        AddAction(*off, "skipped", 1);
    });
    Step(1, 0.25f);  // the loader starts: objects hidden, the first action begins
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_FLOAT_EQ(loader->Progress(), 0);
    // The first action began in the loader's first frame and lasts two, so it ends in the third.
    // One of three parts is then done, and the second action starts in that same frame.
    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(loader->Progress(), 1.0f / 3);
    EXPECT_TRUE(recorder->asked.empty());
    Step(1, 0.25f);
    // The request comes in the frame the last action ended (minimumTime 0).
    ASSERT_EQ(recorder->asked, (std::vector<std::string>{"Game"}));
    EXPECT_EQ(recorder->askedFrame, engine::Time::frameCount());
    EXPECT_EQ(recorder->transition, fade);
    ASSERT_EQ(recorder->removalsGiven.size(), 1u);
    EXPECT_EQ(recorder->removalsGiven[0].Get(), bar);
    // The loader has started the task it was given and passed on its own loadTimeout of 7.
    EXPECT_FLOAT_EQ(recorder->task->timeoutGiven, 7);
    EXPECT_FLOAT_EQ(loader->Progress(), 2.0f / 3);
    recorder->task->SetProgress(0.5f);
    Step(1, 0.25f);
    // The load counts as one part, filled by the task's own progress: two actions plus 0.5 makes
    // 2.5 of 3, the 0.8333333 in the log.
    EXPECT_FLOAT_EQ(loader->Progress(), 2.5f / 3);
    EXPECT_FALSE(hud->activeSelf());
    recorder->task->Finish(TaskEnding::Done);
    // Finish is answered at once: progress, the finished flag and the hidden objects are all up to
    // date before another frame is stepped.
    EXPECT_FLOAT_EQ(loader->Progress(), 1);
    EXPECT_TRUE(loader->Finished());
    EXPECT_TRUE(hud->activeSelf());
    // The times follow from the 0.25 second steps: two frames make 0.5 seconds for the first
    // action and one makes 0.25 for the second. The load was asked for in the fourth frame and
    // ended after the fifth, hence its 1 frame.
    for (const char* line : {"SceneLoader beginning 2 actions...", "SceneLoader deactivating Hud",
                             "performed load action first in 0.5 seconds and 2 frames", "progress is 0.33333334 (1/3)",
                             "performed load action second in 0.25 seconds and 1 frames", "progress is 0.6666667 (2/3)",
                             "starting additive loader fake load Game",
                             "progress is 0.6666667 (2/3); loading progress is 0; yielding...",
                             "progress is 0.8333333 (2/3); loading progress is 0.5; yielding...",
                             "done proxy-loading of scene Game: took 0.25 seconds real-time, 0.25 game time, 1 frames",
                             "SceneLoader reactivating Hud"})
        EXPECT_TRUE(Logged(line)) << line;
    EXPECT_TRUE(Logged("beginning to proxy-load scene Game, actions took"));
    Step(3, 0.25f);
    // Further frames after the end do not make the loader ask again.
    EXPECT_EQ(recorder->asked.size(), 1u);
}

TEST_F(SceneLoaderTest, WithoutCleanupOrActionsTheLoadIsTheWholeProgress) {
    RecordingSceneManager* recorder = StartKernelWithRecorder();
    engine::SceneObject* bar = engine::SceneObject::Create("Bar");
    SceneLoader* loader = MakeLoader([&](SceneLoader& l, engine::SceneObject&) {
        l.realScene = "Game";
        l.removals = {bar};
        l.cleanup = false;
    });
    Step();
    ASSERT_EQ(recorder->asked.size(), 1u);
    // With cleanup off, the configured removals are held back and the manager gets an empty list,
    // although bar was set.
    EXPECT_TRUE(recorder->removalsGiven.empty());
    recorder->task->SetProgress(0.25f);
    Step();
    // Without actions the load is the only part, so the result is (0 + 0.25) / 1 and the loader's
    // progress equals the task's.
    EXPECT_FLOAT_EQ(loader->Progress(), 0.25f);
    EXPECT_TRUE(Logged("progress is 0.25 (0/1); loading progress is 0.25; yielding..."));
    recorder->task->Finish(TaskEnding::Done);
    EXPECT_FLOAT_EQ(loader->Progress(), 1);
}

TEST_F(SceneLoaderTest, MinimumTimePassesBeforeTheRequest) {
    RecordingSceneManager* recorder = StartKernelWithRecorder();
    MakeLoader([](SceneLoader& l, engine::SceneObject&) {
        l.realScene = "Game";
        l.minimumTime = 1;
    });
    Step(1, 0.25f);
    // Taken after the first step, the frame in which the loader starts, so the difference below
    // covers only the waiting.
    const float started = engine::Time::realtimeSinceStartup();
    zintar::testing::StepUntil([&] { return !recorder->asked.empty(); }, {10, 0.25f});
    // The stepping also gives up at its limit. This check stops the test there, before the initial
    // -1 in askedAt could be used as a time.
    ASSERT_EQ(recorder->asked.size(), 1u);
    // Four steps of 0.25 seconds make up the minimum time of 1, and the request comes in the frame
    // that reaches it.
    EXPECT_FLOAT_EQ(recorder->askedAt - started, 1.0f);
}

TEST_F(SceneLoaderTest, FailedLoadStillShowsTheObjectsAndEndsTheProgress) {
    RecordingSceneManager* recorder = StartKernelWithRecorder();
    engine::SceneObject* hud = engine::SceneObject::Create("Hud");
    SceneLoader* loader = MakeLoader([](SceneLoader& l, engine::SceneObject&) {
        l.realScene = "Game";
        l.deactivateByName = std::vector<std::string>{"Hud"};
    });
    Step();
    EXPECT_FALSE(hud->activeSelf());
    recorder->task->Finish(TaskEnding::Timeout);
    EXPECT_TRUE(capture_->Contains(engine::LogChannel::Error, "failed to load scene Game!"));
    // A load that fails still counts as over: progress goes to 1 and the hidden objects come back,
    // so the screen is not left half empty.
    EXPECT_FLOAT_EQ(loader->Progress(), 1);
    EXPECT_TRUE(hud->activeSelf());
}

TEST_F(SceneLoaderTest, EngineManagersHeldLoadEndsByTheLoadTimeout) {
    AddScene("Game");
    StartKernel();
    SceneLoader* loader = MakeLoader([](SceneLoader& l, engine::SceneObject&) {
        l.realScene = "Game";
        l.loadTimeout = 0.5f;
    });
    Step(3);
    // At 0.1 seconds a step, at most 0.3 seconds have passed, which is short of the 0.5 allowed.
    // The five further steps go beyond it.
    EXPECT_FALSE(loader->Finished());
    Step(5);
    EXPECT_TRUE(loader->Finished());
    EXPECT_TRUE(capture_->Contains(engine::LogChannel::Error, "failed to load scene Game!"));
    // The load is given up and not completed late: after the timeout there is no valid scene named
    // Game.
    EXPECT_FALSE(engine::SceneManager::GetSceneByName("Game").IsValid());
}

TEST_F(SceneLoaderTest, FrameworkManagerReplacesTheLoadingScene) {
    AddScene("Game");
    AddScene("Loading", [](engine::SceneObject& root) {
        // The root is switched off while the loader is added, so that realScene is set before the
        // loader can start.
        root.SetActive(false);
        auto* loader = root.AddComponent<SceneLoader>();
        loader->realScene = "Game";
        root.SetActive(true);
    });
    StartKernel([](Zintar::SceneManager::SceneManager&) {});
    manager_->SwitchScene("Loading");
    zintar::testing::StepUntil([] { return engine::SceneManager::GetActiveScene().name() == "Game"; }, {30});
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Game");
    // The active scene changes before the loader has necessarily written its last log line, so it
    // gets a few more frames.
    Step(5);
    EXPECT_TRUE(Logged("done proxy-loading of scene Game"));
    // The framework's manager warns about the additive request but still serves it, and Game ends
    // up as the active scene in place of Loading.
    EXPECT_TRUE(capture_->Contains(engine::LogChannel::Warning, "loading scene Game additively is an unsupported action"));
}

}  // namespace
}  // namespace scenetest
