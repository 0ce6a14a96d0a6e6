// The scene manager and its full-switch loader task over stepped frames:
// name mapping, the order of events of a switch with a transition, the
// pending-slot arbitration, the unload wait and its time-out, the blocking
// and asynchronous loads, preload actions and the task's failure endings.
#include "SceneTestSupport.h"

#include <optional>

#include "presentation/scenes/SceneLoaderTask.h"

namespace scenetest {
namespace {

using Zintar::TaskEnding;
using Zintar::SceneManager::SceneLoaderTask;
using Zintar::SceneManager::SceneManager;

// Drives full scene switches frame by frame and compares the recorded events, log lines, pending
// slot and active scene with what is expected. A test adds its scenes, starts the kernel with a
// configured manager, usually opens Menu, and only then calls Record, so that Menu's own events
// stay out of the journal. A switch begins either with SwitchScene or with a task taken from the
// manager and started by hand. Menu's exit holds the old scene in place until the test calls
// Finish on it, which lets a test look at the state between request and load.
class SceneManagerTest : public SceneFixture {
protected:
    // Menu (with a scene exit the test finishes), Game, Arena and a few more.
    void AddScenes() {
        // The builder runs on every load of Menu, so menuExit_ is bound to the component of the
        // latest copy. The reference turns empty when that scene is destroyed, which is why some
        // tests check it before use.
        AddScene("Menu", [this](engine::SceneObject& root) { menuExit_ = root.AddComponent<ManualExit>(); });
        for (const char* name : {"Game", "Arena", "A", "B", "C"}) AddScene(name);
    }
    // Loads Menu through the manager and lets its controller start.
    void OpenMenu() {
        // The kernel is the current scene controller at this point, so nothing has to be closed
        // first and three frames are enough for the load and the start of Menu's controller.
        manager_->SwitchScene("Menu");
        Step(3, 0.25f);
        // A failed ASSERT leaves only this helper, not the calling test, which would then go on
        // without Menu.
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "Menu");
        journal_->clear();
    }
    // Steps until the journal holds the entry (at most `frames` frames); whether it came.
    bool StepUntil(const std::string& entry, int frames = 200, float dt = 0.1f) {
        // The search covers the whole journal, so an entry left from an earlier switch would end
        // the wait at once; clear the journal before waiting for a repeated event. The default
        // limit is 200 frames of 0.1 s, about 20 s, well above the unload time-out and the default
        // in-phase.
        return zintar::testing::StepUntil(
            [&] { return std::find(journal_->begin(), journal_->end(), entry) != journal_->end(); }, {frames, dt});
    }

    engine::Ref<ManualExit> menuExit_;
};

TEST_F(SceneManagerTest, MappedNamesAreRequestedAndLoaded) {
    AddScenes();
    StartKernel([](SceneManager& m) {
        // "Play" is listed twice on purpose: the later pair wins, so a request for it must load
        // Arena and not Game.
        m.sceneMapping = {{"Start", "Menu"}, {"Play", "Game"}, {"Play", "Arena"}};
    });
    Record(*manager_);
    struct Case {
        const char* requested;
        const char* loaded;
    };
    for (const Case& c : {Case{"Start", "Menu"}, Case{"Play", "Arena"}, Case{"Game", "Game"}}) {
        SCOPED_TRACE(c.requested);
        journal_->clear();
        // On the first pass no Menu exists and the reference is empty. On the second pass Menu is
        // the scene being left and would hold the load until the time-out. On the third it is gone
        // again.
        if (menuExit_) menuExit_->Finish();
        manager_->SwitchScene(c.requested);
        ASSERT_TRUE(StepUntil(std::string("Loaded:") + c.loaded));
        // The events carry the mapped name; the requested one shows up only in the log. A name
        // without a mapping is logged as mapped to itself, as "Game" is in the last case.
        EXPECT_EQ(*journal_, (Journal{std::string("Requested:") + c.loaded, std::string("Loaded:") + c.loaded}));
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), c.loaded);
        EXPECT_TRUE(Logged(std::string("requested scene ") + c.requested + " (mapped to " + c.loaded + ")"));
        EXPECT_TRUE(Logged(std::string("loaded scene ") + c.loaded));
    }
}

TEST_F(SceneManagerTest, SwitchWithTransitionRaisesItsStagesInOrder) {
    AddScenes();
    SceneTransition* fade = TransitionTemplate("Transitions/Fade");
    StartKernel([fade](SceneManager& m) { m.defaultSceneTransition = fade; });
    OpenMenu();
    Record(*manager_);
    // Optionals tell an event that never came from one raised at time 0.
    std::optional<float> inStarted, inEnded;
    manager_->SubscribeTransitionInStarted([&](const std::string&) { inStarted = engine::Time::time(); });
    manager_->SubscribeTransitionInEnded([&](const std::string&) { inEnded = engine::Time::time(); });

    manager_->SwitchScene("Game");
    // The default out-phase lasts 0 s: both out events come inside the call.
    EXPECT_EQ(*journal_, (Journal{"Requested:Game", "OutStarted:Menu", "OutEnded:Menu"}));
    // The slot is taken inside SwitchScene, before any frame has run, and keeps its value until
    // the load is over.
    EXPECT_EQ(manager_->PendingLoad(), "Game");
    // Without this the load would go ahead only after the unload time-out.
    menuExit_->Finish();
    ASSERT_TRUE(StepUntil("InEnded:Game"));
    // InStarted comes before Loaded: the transition reacts to the engine's level notice, while the
    // manager reports the load only when its task ends.
    EXPECT_EQ(*journal_, (Journal{"Requested:Game", "OutStarted:Menu", "OutEnded:Menu", "InStarted:Game",
                                  "Loaded:Game", "InEnded:Game"}));
    ASSERT_TRUE(inStarted && inEnded);
    // The new scene is uncovered transitionInMinimalDuration (3 s) of game time after the load.
    EXPECT_GE(*inEnded - *inStarted, 3.0f - 1e-4f);
    // The upper bound leaves room for two frames of 0.1 s, since the phase can end only on a frame
    // boundary; the small tolerance on the lower bound absorbs rounding in the summed frame times.
    EXPECT_LT(*inEnded - *inStarted, 3.2f);
    EXPECT_FALSE(manager_->PendingLoad().has_value());
    // The copy destroys itself a frame after its in-phase (the one placed
    // under the kernel by the first switch stays, never activated).
    Step(2);
    for (SceneTransition* t : engine::FindObjectsOfType<SceneTransition>()) {
        EXPECT_EQ(t->transform().parent(), &kernel_->transform());
        EXPECT_EQ(t->stage(), SceneTransition::Stage::Inactive);
    }
    // These lines show that the copy was placed in the scene and that the manager is subscribed to
    // its four stage events.
    for (const char* line : {"injecting effect Transition into the scene", "\tinjecting effect SceneTransition",
                             "scene manager received start transition out event",
                             "scene manager received end transition out event",
                             "scene manager received start transition in event",
                             "scene manager received end transition in event"})
        EXPECT_TRUE(Logged(line)) << line;
}

TEST_F(SceneManagerTest, WithoutTransitionNoStageIsRaised) {
    AddScenes();
    // The empty function is needed: StartKernel adds a scene manager only when it is given
    // something to configure it with, and manager_ would otherwise stay null.
    StartKernel([](SceneManager&) {});
    OpenMenu();
    Record(*manager_);
    manager_->SwitchScene("Game");
    menuExit_->Finish();
    ASSERT_TRUE(StepUntil("Loaded:Game"));
    // Forty frames make 4 s, longer than the default in-phase of 3 s, so a transition event that
    // came late would still reach the journal.
    Step(40);
    EXPECT_EQ(*journal_, (Journal{"Requested:Game", "Loaded:Game"}));
}

TEST_F(SceneManagerTest, KernelAsCurrentSceneIsReadyAtOnceAndItsTransitionNeverPlays) {
    AddScenes();
    SceneTransition* fade = TransitionTemplate("Transitions/Fade");
    StartKernel([fade](SceneManager& m) { m.defaultSceneTransition = fade; });
    Record(*manager_);
    // The kernel object is itself a scene controller and stands in as the current one until a
    // scene brings its own. The cast makes both sides pointers to the same interface.
    ASSERT_EQ(SceneController::Current(), static_cast<Zintar::ISceneController*>(kernel_));
    manager_->SwitchScene("Game");
    // No wait: the load was asked for within the call.
    EXPECT_TRUE(Logged("scene <Unknown> done - wait took 0 seconds"));
    ASSERT_TRUE(StepUntil("Loaded:Game"));
    Step(40);
    EXPECT_EQ(*journal_, (Journal{"Requested:Game", "Loaded:Game"}));
    // The copy placed under the kernel is never activated, so it neither raises events nor
    // destroys itself, and exactly one is left after the 4 s.
    auto copies = engine::FindObjectsOfType<SceneTransition>();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->transform().parent(), &kernel_->transform());
    EXPECT_EQ(copies[0]->stage(), SceneTransition::Stage::Inactive);
}

TEST_F(SceneManagerTest, RequestForThePendingSceneEndsAtOnceAndThePendingSwitchGoesOn) {
    AddScenes();
    StartKernel([](SceneManager&) {});
    OpenMenu();
    Record(*manager_);
    manager_->SwitchScene("Game");
    // Menu's exit is unfinished, so the first switch is still waiting when the second request
    // arrives.
    Step(3);
    manager_->SwitchScene("Game");
    // The duplicate raises its own Loaded at once, while Menu is still the active scene. A
    // listener therefore cannot take this event as proof that the scene has already changed.
    EXPECT_EQ(*journal_, (Journal{"Requested:Game", "Requested:Game", "Loaded:Game"}));
    EXPECT_TRUE(Logged("loading scene Game: pending request for the same scene (Game); ending operation"));
    // The duplicate ends without clearing the slot, which still belongs to the first switch.
    EXPECT_EQ(manager_->PendingLoad(), "Game");
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Menu");
    menuExit_->Finish();
    Step(10);
    // The second Loaded comes from the first switch, whose load really took place.
    EXPECT_EQ(*journal_, (Journal{"Requested:Game", "Requested:Game", "Loaded:Game", "Loaded:Game"}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Game");
    EXPECT_FALSE(manager_->PendingLoad().has_value());
}

TEST_F(SceneManagerTest, QuickRequestsWaitForEachOtherInTurn) {
    AddScenes();
    StartKernel([](SceneManager&) {});
    EXPECT_FALSE(manager_->PendingLoad().has_value());
    OpenMenu();
    Record(*manager_);
    // The three requests form a chain: B waits on the task for A, C on the task for B. The slot
    // names just the newest request, so it already reads C while nothing has been loaded.
    manager_->SwitchScene("A");
    manager_->SwitchScene("B");
    manager_->SwitchScene("C");
    EXPECT_EQ(manager_->PendingLoad(), "C");
    EXPECT_TRUE(Logged("loading scene B: waiting on loader loading scene A..."));
    EXPECT_TRUE(Logged("loading scene C: waiting on loader loading scene B..."));
    // Only Menu has an exit to finish. A and B are built without one, so the chain runs on by
    // itself after this.
    menuExit_->Finish();
    ASSERT_TRUE(StepUntil("Loaded:C"));
    EXPECT_EQ(*journal_, (Journal{"Requested:A", "Requested:B", "Requested:C", "Loaded:A", "Loaded:B", "Loaded:C"}));
    EXPECT_TRUE(Logged("loading scene B: waiting on loader loading scene A done!"));
    EXPECT_TRUE(Logged("loading scene C: waiting on loader loading scene B done!"));
    // A and B were really loaded on the way and not skipped in favour of the last request, as the
    // three Loaded entries show.
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "C");
    EXPECT_FALSE(manager_->PendingLoad().has_value());
}

TEST_F(SceneManagerTest, ExitsThatNeverFinishDelayTheLoadByTheUnloadTimeout) {
    AddScenes();
    StartKernel([](SceneManager&) {});
    OpenMenu();
    Record(*manager_);
    // The wait is measured in real time here, unlike the phases of a transition, which follow game
    // time.
    const float asked = engine::Time::realtimeSinceStartup();
    std::optional<float> loaded;
    manager_->SubscribeSceneLoaded([&](const std::string&) { loaded = engine::Time::realtimeSinceStartup(); });
    manager_->SwitchScene("Game");
    // Menu must stay active in each frame until the load. Sixty frames of 0.25 s cap the loop at
    // 15 s, so a switch that hangs fails the test and does not block it.
    for (int i = 0; i < 60 && !loaded; ++i) {
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Menu");
        Step(1, 0.25f);
    }
    ASSERT_TRUE(loaded);
    // The wait ends on the first frame past 5 s: after 20 frames exactly 5.0 s have gone by, which
    // is not yet enough, and frame 21 gives the 5.25 s found in the log.
    EXPECT_GT(*loaded - asked, 5.0f);
    EXPECT_LT(*loaded - asked, 6.0f);
    // The reference is empty because Menu was destroyed together with its unfinished exit.
    EXPECT_FALSE(menuExit_);
    EXPECT_TRUE(Logged("scene Menu received SceneClosing without being ready!"));
    EXPECT_TRUE(Logged("scene Menu done - wait took 5.25 seconds"));
}

TEST_F(SceneManagerTest, ReadySceneIsClosedAndUnloadedOnceItsExitsEnd) {
    AddScenes();
    StartKernel([](SceneManager&) {});
    OpenMenu();
    manager_->SwitchScene("Game");
    // The exits are activated within the SwitchScene call, before the next frame.
    EXPECT_TRUE(menuExit_->activated());
    // Half a second with the exit unfinished: long enough to show that Menu is held, far too short
    // for the time-out.
    Step(5);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Menu");
    menuExit_->Finish();
    Step(5);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Game");
    EXPECT_TRUE(Logged("loading scene Game: waiting for current scene Menu to be ready to unload"));
    EXPECT_TRUE(Logged("scene Menu received SceneClosing"));
    // This wording belongs to the time-out path alone, so its absence proves that the exit ended
    // the wait.
    EXPECT_FALSE(Logged("without being ready"));
}

// When the task's own SceneLoadStarted comes, and whether the new scene exists then.
TEST_F(SceneManagerTest, SceneLoadStartedFollowsABlockingLoadAndPrecedesAnAsynchronousOne) {
    struct Case {
        bool asyncLoading;
        engine::RuntimePlatform platform;
        bool loadedAtNotice;
    };
    // The third row asks for asynchronous loading but runs on an editor platform, where the load
    // is blocking all the same.
    for (const Case& c : {Case{false, engine::RuntimePlatform::Android, true},
                          Case{true, engine::RuntimePlatform::Android, false},
                          Case{true, engine::RuntimePlatform::EditorLinux, true}}) {
        SCOPED_TRACE(testing::Message() << "async " << c.asyncLoading << " editor "
                                        << (c.platform == engine::RuntimePlatform::EditorLinux));
        Restart();
        // Restart puts the platform back to the editor, so the case's own platform has to be set
        // after it.
        engine::Application::SetPlatform(c.platform);
        AddScenes();
        StartKernel([&c](SceneManager& m) { m.asyncLoading = c.asyncLoading; });
        manager_->SwitchScene("Menu");
        Step(10);
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "Menu");
        // Finished in advance, so that the task started below has no exit to wait for.
        menuExit_->Finish();

        // The loader is handed out through a general interface; the cast gives access to
        // SceneLoadStarted, which is subscribed on the task itself.
        auto task = std::dynamic_pointer_cast<SceneLoaderTask>(manager_->GetLoader("Game", nullptr, {}));
        ASSERT_TRUE(task);
        std::optional<std::string> activeAtNotice;
        // Frame -1 stands for "not seen". In the asynchronous case a missing level notice would
        // leave levelFrame at -1 and fail the comparison.
        std::int64_t noticeFrame = -1, levelFrame = -1;
        task->SubscribeSceneLoadStarted([&] {
            activeAtNotice = engine::SceneManager::GetActiveScene().name();
            noticeFrame = engine::Time::frameCount();
        });
        kernel_->ApplicationEvents().SubscribeLevelLoaded([&](int) { levelFrame = engine::Time::frameCount(); });
        std::optional<TaskEnding> ending;
        task->Start([&](TaskEnding e) { ending = e; }, -1);
        zintar::testing::StepUntil([&] { return ending.has_value(); }, {20});
        ASSERT_EQ(ending, TaskEnding::Done);
        ASSERT_TRUE(activeAtNotice);
        // Whether Game is already active when the notice comes is what separates the two ways of
        // loading.
        EXPECT_EQ(*activeAtNotice == "Game", c.loadedAtNotice);
        if (c.loadedAtNotice) {
            // Two end-of-frame waits after the load was asked for: the end of the frame after the load.
            EXPECT_EQ(noticeFrame, levelFrame);
            EXPECT_TRUE(Logged("Loading new scene Game synchronously..."));
            EXPECT_FLOAT_EQ(task->Progress(), 1.0f);
        } else {
            EXPECT_LT(noticeFrame, levelFrame);
            EXPECT_TRUE(Logged("Loading new scene Game asynchronously..."));
        }
    }
}

// Builds a preload action that notes the frame and active scene at its start and the frame at its
// end. The names and counts are captured by value, so the factory can be called after the caller's
// variables are gone.
Zintar::EnumeratorFactory Recording(std::shared_ptr<Journal> journal, std::string name, int frames) {
    return [journal, name, frames] {
        struct Body {
            // A static function with parameters by value, because a coroutine copies those into
            // its own frame. A coroutine lambda would reach its captures through the lambda
            // object, which may be gone by the time the routine resumes.
            static engine::Routine Run(std::shared_ptr<Journal> journal, std::string name, int frames) {
                journal->push_back(name + " start@" + std::to_string(engine::Time::frameCount()) + " in " +
                                   engine::SceneManager::GetActiveScene().name());
                // One yield per frame to be spent; with 0 the start and end entries are written in
                // a single step.
                for (int i = 0; i < frames; ++i) co_yield nullptr;
                journal->push_back(name + " end@" + std::to_string(engine::Time::frameCount()));
            }
        };
        return Body::Run(journal, name, frames);
    };
}

TEST_F(SceneManagerTest, PreloadActionsRunInOrderBetweenClosingAndLoading) {
    for (bool asyncPreloading : {true, false}) {
        SCOPED_TRACE(asyncPreloading);
        Restart();
        AddScenes();
        StartKernel([asyncPreloading](SceneManager& m) { m.asyncPreloading = asyncPreloading; });
        journal_->clear();
        OpenMenu();
        // Menu is ready to unload before the switch begins, so the frames counted below belong to
        // the preload actions and not to the wait.
        menuExit_->Finish();
        std::int64_t closedFrame = -1;
        std::vector<std::shared_ptr<Zintar::IEnumerableAction>> actions{
            Zintar::EnumerableAction::Create(Recording(journal_, "first", 2), 3, "first"),
            Zintar::EnumerableAction::Create(Recording(journal_, "second", 0), 1, "second")};
        manager_->SubscribeSceneLoaded([&](const std::string& s) { journal_->push_back("loaded " + s); });
        manager_->SwitchScene("Game", actions);
        for (int i = 0; i < 20 && std::find(journal_->begin(), journal_->end(), "loaded Game") == journal_->end(); ++i) {
            Step();
            // The log keeps the line, so the check for a negative value is what preserves the
            // first frame in which closing was seen.
            if (closedFrame < 0 && Logged("scene Menu received SceneClosing")) closedFrame = engine::Time::frameCount();
        }
        ASSERT_EQ(journal_->size(), 5u);
        const std::string f = std::to_string(closedFrame);
        // With closing in frame 10, the first action yields twice and ends in frame 12; the
        // second, without yields, starts and ends in that same frame. With asyncPreloading off,
        // both are run to their end within frame 10. "in Menu" shows that the old scene is still
        // active either way.
        if (asyncPreloading) {
            const std::string f2 = std::to_string(closedFrame + 2);
            EXPECT_EQ(*journal_, (Journal{"first start@" + f + " in Menu", "first end@" + f2, "second start@" + f2 + " in Menu",
                                          "second end@" + f2, "loaded Game"}));
        } else {
            EXPECT_EQ(*journal_, (Journal{"first start@" + f + " in Menu", "first end@" + f, "second start@" + f + " in Menu",
                                          "second end@" + f, "loaded Game"}));
        }
    }
}

TEST_F(SceneManagerTest, AdditiveLoaderIsAnUnhookedFullSwitch) {
    AddScenes();
    SceneTransition* fade = TransitionTemplate("Transitions/Fade");
    StartKernel([fade](SceneManager& m) { m.defaultSceneTransition = fade; });
    OpenMenu();
    Record(*manager_);
    auto task = manager_->GetAdditiveLoader("Game", nullptr, {});
    // The request is answered with a warning and an ordinary full-switch task, which replaces Menu
    // and does not add to it.
    EXPECT_TRUE(capture_->Contains(engine::LogChannel::Warning, "Default:loading scene Game additively is an unsupported action"));
    EXPECT_EQ(task->State(), Zintar::TaskState::Ready);
    EXPECT_EQ(task->Name(), "loading scene Game");
    std::optional<TaskEnding> ending;
    task->Start([&](TaskEnding e) { ending = e; }, -1);
    menuExit_->Finish();
    zintar::testing::StepUntil([&] { return ending.has_value(); }, {60});
    ASSERT_EQ(ending, TaskEnding::Done);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Game");
    // The task is done before the transition is; these 4 s let the 3 s in-phase play out.
    Step(40);
    // The default transition played (the manager hooks every copy a task places); no request, no loaded event.
    EXPECT_EQ(*journal_, (Journal{"OutStarted:Menu", "OutEnded:Menu", "InStarted:Game", "InEnded:Game"}));
}

TEST_F(SceneManagerTest, CancelIsRefusedAndTheSwitchCompletes) {
    AddScenes();
    StartKernel([](SceneManager&) {});
    OpenMenu();
    auto task = manager_->GetLoader("Game", nullptr, {});
    // A list and not an optional, so that a second ending would be noticed.
    std::vector<TaskEnding> endings;
    task->Start([&](TaskEnding e) { endings.push_back(e); }, -1);
    task->Cancel();
    EXPECT_TRUE(capture_->Contains(engine::LogChannel::Error,
                                   "cancel requested on loading of scene Game, but is not supported!"));
    menuExit_->Finish();
    Step(20);
    EXPECT_EQ(endings, (std::vector<TaskEnding>{TaskEnding::Done}));
    // Calling Handle on the task after it has finished gives Exception, although the ending it
    // delivered was Done.
    EXPECT_EQ(task->Handle(), TaskEnding::Exception);
}

TEST_F(SceneManagerTest, UnknownSceneEndsWithExceptionAndLeavesTheCurrentSceneAlone) {
    AddScenes();
    StartKernel([](SceneManager&) {});
    OpenMenu();
    Record(*manager_);
    auto task = manager_->GetLoader("Nowhere", nullptr, {});
    std::vector<TaskEnding> endings;
    task->Start([&](TaskEnding e) { endings.push_back(e); }, -1);
    // The same unknown name is tried on both paths: a task started by hand, whose ending can be
    // observed, and the manager's request, which must raise Requested but not Loaded.
    manager_->SwitchScene("Nowhere");
    Step(5);
    EXPECT_EQ(endings, (std::vector<TaskEnding>{TaskEnding::Exception}));
    EXPECT_EQ(*journal_, (Journal{"Requested:Nowhere"}));
    // The build list is checked before the current scene is told to prepare, so a bad name costs
    // Menu nothing.
    EXPECT_FALSE(Logged("scene Menu received PrepareToUnload"));
    EXPECT_TRUE(Logged("loading scene Nowhere: scene Nowhere is not in the build list"));
    EXPECT_FALSE(manager_->PendingLoad().has_value());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Menu");
}

TEST_F(SceneManagerTest, TimedOutSwitchReleasesThePendingSlot) {
    AddScenes();
    StartKernel([](SceneManager&) {});
    OpenMenu();
    Record(*manager_);
    auto task = manager_->GetLoader("Game", nullptr, {});
    std::vector<TaskEnding> endings;
    task->Start([&](TaskEnding e) { endings.push_back(e); }, 0.5f);
    EXPECT_EQ(manager_->PendingLoad(), "Game");
    // Menu's exit is still open, so the task cannot get past its wait; 0.8 s of frames exceeds its
    // limit of 0.5 s.
    Step(8);
    EXPECT_EQ(endings, (std::vector<TaskEnding>{TaskEnding::Timeout}));
    EXPECT_FALSE(manager_->PendingLoad().has_value());
    // A new request for that scene is not mistaken for a duplicate.
    manager_->SwitchScene("Game");
    menuExit_->Finish();
    ASSERT_TRUE(StepUntil("Loaded:Game"));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Game");
}

TEST_F(SceneManagerTest, LevelLoadedNoticeIsTimedAndHeardOnlyWhileTheTaskRuns) {
    AddScenes();
    StartKernel([](SceneManager&) {});
    OpenMenu();
    menuExit_->Finish();
    manager_->SwitchScene("Game");
    Step(10);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "Game");
    EXPECT_EQ(Count("requested scene Game was loaded; loading took"), 1u);
    // Later loads made past the manager are no longer heard by the finished task.
    engine::SceneManager::LoadScene("Arena");
    // The shorter text matches the notice with or without the time it took, so a second one in
    // either form would raise the count.
    EXPECT_EQ(Count("requested scene Game was loaded"), 1u);
}

}  // namespace
}  // namespace scenetest
