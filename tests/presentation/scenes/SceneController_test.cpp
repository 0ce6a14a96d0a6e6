// Scene controllers over stepped frames: which controller is current, the
// entries awaited before SceneStarted, the exits run by Terminate, the back
// button, resource lookups, and the camera-placing view.
#include "SceneTestSupport.h"

#include <cmath>

#include "core/services/ComponentService.h"
#include "contracts/presentation/IBackButtonService.h"
#include "presentation/scenes/SceneCamera.h"

namespace scenetest {
namespace {

using Zintar::SceneManager::ISceneEntry;
using Zintar::SceneManager::ISceneExit;

// The kernel's back-button service, recording what controllers do with it.
class RecordingBackButton final : public engine::CopyableComponent<RecordingBackButton, Zintar::ComponentService>,
                                  public Zintar::IBackButtonService {
public:
    // Listeners are kept as raw pointers that the service does not own, and adding the same one
    // twice keeps both copies.
    void AddListener(Zintar::IBackButtonListener* listener) override { listeners.push_back(listener); }
    // Each call is noted in removed before the list is searched, so a removal is counted even when
    // the listener was never added. The erase then drops every copy of that pointer and does
    // nothing if there is none.
    void RemoveListener(Zintar::IBackButtonListener* listener) override {
        removed.push_back(listener);
        listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
    }
    void DefaultBackButtonAction() override { ++defaultActions; }
    std::vector<Zintar::IBackButtonListener*> listeners, removed;
    int defaultActions = 0;
};

// A resource library component in a scene: one template by name.
class NamedLibrary final : public engine::CopyableComponent<NamedLibrary>, public Zintar::IResourceLibrary {
public:
    std::string resourceName;
    engine::Ref<engine::SceneObject> resource;

protected:
    // Only an exact, case-sensitive match of the whole name gives the resource. Any other name
    // gives null, which is how a library says it does not have it.
    engine::SceneObject* FindResource(const std::string& name) override {
        return name == resourceName ? resource.Get() : nullptr;
    }
};

// Adds to the shared scene fixture two ways of building objects by hand: a lone controller outside
// any loaded scene, and a kernel that carries the recording back-button service.
class SceneControllerTest : public SceneFixture {
protected:
    // The object stays inactive until sceneName is set, because the controller awakens and makes
    // itself current when the object is activated. Activated earlier, it would log and register
    // under the wrong name. The root object can be had through objectOut, for tests that hang
    // entries, exits or libraries on it.
    SceneController* MakeController(const std::string& name, engine::SceneObject** objectOut = nullptr) {
        engine::SceneObject* object = engine::SceneObject::Create(name + "Root");
        object->SetActive(false);
        auto* controller = object->AddComponent<SceneController>();
        controller->sceneName = name;
        object->SetActive(true);
        if (objectOut) *objectOut = object;
        return controller;
    }
    // Puts the recording service on the kernel's own object before activating it, so that the
    // kernel finds it as a component during Init and serves it through BackButtonService().
    RecordingBackButton* StartKernelWithBackButton() {
        engine::SceneObject* object = engine::SceneObject::Create("Kernel");
        object->SetActive(false);
        auto* kernel = object->AddComponent<Zintar::GameApplication>();
        auto* backButton = object->AddComponent<RecordingBackButton>();
        engine::DontDestroyOnLoad(object);
        object->SetActive(true);
        engine::Routine init = kernel->Init(true);
        // Drives Init to its end within the current frame instead of stepping the engine, so
        // callers get a ready kernel and no frame has gone by.
        while (init.MoveNext()) {
        }
        // The test body reaches the kernel through the fixture's pointer, since only the
        // back-button service is returned.
        kernel_ = kernel;
        return backButton;
    }
};

TEST_F(SceneControllerTest, CurrentIsTheNewestLiveControllerElseTheKernel) {
    EXPECT_EQ(SceneController::Current(), nullptr);
    StartKernel();
    Zintar::ISceneController* kernel = kernel_;
    EXPECT_EQ(SceneController::Current(), kernel);
    // The kernel stands in as a scene controller when no real one is current, with a fixed
    // placeholder name and nothing that would hold up an unload.
    EXPECT_EQ(kernel->SceneName(), "<Unknown>");
    EXPECT_TRUE(kernel->ReadyToUnload());

    SceneController* first = MakeController("First");
    EXPECT_EQ(SceneController::Current(), first);
    // The message says null although Current() gave the kernel a moment ago: the kernel is only a
    // fallback and does not count as a previous controller.
    EXPECT_TRUE(Logged("scene controller for scene First awakening and setting itself current instead of null"));
    SceneController* second = MakeController("Second");
    EXPECT_EQ(SceneController::Current(), second);
    EXPECT_TRUE(Logged("scene controller Second awakening while there are other active controllers!"));
    EXPECT_TRUE(Logged("scene controller for scene Second awakening and setting itself current instead of First"));
    // A duplicate name is logged but not refused. The third controller joins the active list,
    // which then holds First, Second and Second, and becomes its last element.
    MakeController("Second");
    EXPECT_TRUE(Logged("scene controller with name Second already active!"));
    EXPECT_EQ(SceneController::ActiveControllers().size(), 3u);

    // The newest going down hands over to the kernel, not to an older live controller.
    engine::DestroyImmediate(&SceneController::ActiveControllers().back()->sceneObject());
    EXPECT_TRUE(Logged("scene controller Second going down!"));
    EXPECT_EQ(SceneController::Current(), kernel);
    // The two survivors keep the order in which they awoke. Both are still alive, yet neither has
    // become current again.
    EXPECT_EQ(SceneController::ActiveControllers(), (std::vector<SceneController*>{first, second}));
}

TEST_F(SceneControllerTest, SceneNameFallsBackToTheLoadedScene) {
    // The callback empties the name that the scene's controller was given, so SceneName() has
    // nothing of its own to return and has to take the name of the loaded scene.
    AddScene("Level7", [](engine::SceneObject& root) { root.GetComponent<SceneController>()->sceneName.clear(); });
    engine::SceneManager::LoadScene("Level7");
    auto* controller = engine::FindObjectOfType<SceneController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->SceneName(), "Level7");
}

TEST_F(SceneControllerTest, SceneWithoutEntriesStartsOneFrameAfterItsStart) {
    SceneController* controller = MakeController("Menu");
    int started = 0;
    // Subscribing before the first step matters: the event is raised once and is not repeated for
    // late subscribers, as the five further steps below show.
    controller->SubscribeSceneStarted([&] { ++started; });
    Step();  // start phase: Init begins and waits a frame
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(controller->ReadyToRun());
    Step();
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(controller->ReadyToRun());
    Step(5);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(Logged("scene Menu Starting Init with 0 scene entries"));
    // The duration is measured over the single frame Init waits, so it also shows that a plain
    // Step() advances time by 0.1 seconds.
    EXPECT_TRUE(Logged("Init Done - took 0.1 seconds, 1 frames"));
}

TEST_F(SceneControllerTest, EntriesHoldTheStartAndAddEntryIsRefusedWhileAwaited) {
    engine::SceneObject* object = nullptr;
    SceneController* controller = MakeController("Menu", &object);
    // This entry is never passed to AddEntry. The controller finds it by itself among the
    // components below its object when Init begins.
    auto* childEntry = engine::SceneObject::Create("Preloader", &object->transform())->AddComponent<ManualEntry>();
    // An entry on an inactive child is not awaited.
    engine::SceneObject* hidden = engine::SceneObject::Create("Hidden", &object->transform());
    // The entry is added while its object is still active and hidden right after. Only the state
    // at the first step counts, because that is when Init collects the entries.
    hidden->AddComponent<ManualEntry>();
    hidden->SetActive(false);
    // An entry that is no component, so the controller cannot find it by searching its objects and
    // knows of it only through AddEntry.
    struct Flag final : ISceneEntry {
        bool done = false;
        bool Done() const override { return done; }
    };
    auto pending = std::make_shared<Flag>();
    EXPECT_TRUE(controller->AddEntry(pending));
    int started = 0;
    controller->SubscribeSceneStarted([&] { ++started; });
    Step(3);
    // By now Init is waiting on its collected entries, and a new one would come too late to be
    // awaited, so the call returns false instead of silently dropping it.
    EXPECT_FALSE(controller->AddEntry(std::make_shared<Flag>()));
    // The two are the Preloader child's component and the pending flag. The hidden entry and the
    // refused flag are not counted.
    EXPECT_TRUE(Logged("scene Menu Starting Init with 2 scene entries"));
    childEntry->Finish();
    Step(3);
    EXPECT_EQ(started, 0);
    pending->done = true;
    Step();
    EXPECT_EQ(started, 0);  // the check that sees every entry done still waits one frame
    Step();
    EXPECT_EQ(started, 1);
    // After Init: accepted, never awaited.
    auto late = std::make_shared<Flag>();
    EXPECT_TRUE(controller->AddEntry(late));
    Step(3);
    // The late flag is never set to done, so an unchanged count shows that it neither holds
    // anything up nor makes the controller start again.
    EXPECT_EQ(started, 1);
}

TEST_F(SceneControllerTest, TerminateRunsEveryExitOnTheKernelAndRefusesExitsMeanwhile) {
    StartKernel();
    engine::SceneObject* object = nullptr;
    SceneController* controller = MakeController("Menu", &object);
    auto* exitA = object->AddComponent<ManualExit>();
    auto* exitB = engine::SceneObject::Create("Child", &object->transform())->AddComponent<ManualExit>();
    Step(3);
    // The controller already finds exitB on its child object. Adding it by hand does not merge the
    // two, so the list becomes exitA, exitB, exitB, which is the 3 in the log line below.
    EXPECT_TRUE(controller->AddExit(engine::Ref<ManualExit>(exitB).Lock()));  // listed twice: run twice
    controller->PrepareToUnload();
    EXPECT_TRUE(Logged("scene Menu received PrepareToUnload - calling Terminate"));
    EXPECT_TRUE(Logged("scene Menu Starting Terminate with 3 exits"));
    // Both exits are active before any frame has been stepped. They run side by side, so a slow
    // exit does not delay the activation of the next.
    EXPECT_TRUE(exitA->activated() && exitB->activated());
    // While Terminate runs, its set of exits is fixed, and a further one is refused with false.
    EXPECT_FALSE(controller->AddExit(engine::Ref<ManualExit>(exitA).Lock()));
    exitA->Finish();
    Step(3);
    EXPECT_FALSE(controller->ReadyToUnload());
    // Closing early is reported as a warning and does not cut the exits short: the scene still
    // becomes ready once exitB has finished.
    controller->OnSceneClosing();
    EXPECT_TRUE(capture_->Contains(engine::LogChannel::Warning, "scene Menu received SceneClosing without being ready!"));
    exitB->Finish();
    // One Finish ends both runs of exitB, since they watch the same component.
    Step(2);
    EXPECT_TRUE(controller->ReadyToUnload());
    // With Terminate over, exits are accepted again, so the refusal lasts only as long as the run
    // itself.
    EXPECT_TRUE(controller->AddExit(engine::Ref<ManualExit>(exitA).Lock()));
    controller->OnSceneClosing();
    EXPECT_TRUE(Logged("scene Menu received SceneClosing"));
    EXPECT_TRUE(Logged("Terminate Done in"));
}

TEST_F(SceneControllerTest, ExitSequenceEndsWhenDoneOrWhenItsObjectGoes) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy);
        engine::SceneObject* object = engine::SceneObject::Create("Exit");
        auto* exit = object->AddComponent<ManualExit>();
        Zintar::EnumeratorFactory sequence = exit->ExitSequence();
        engine::Routine routine = sequence();
        // The first advance activates the exit and the second finds it unfinished and yields
        // again. A routine like this keeps yielding until its exit is done or its object has gone.
        EXPECT_TRUE(routine.MoveNext());
        EXPECT_TRUE(exit->activated());
        EXPECT_TRUE(routine.MoveNext());
        if (destroy)
            engine::DestroyImmediate(object);
        else
            exit->Finish();
        // When the object has been destroyed the routine must notice that and end, rather than ask
        // the dead component whether it is done. The exit pointer is not used after this point in
        // that case.
        EXPECT_FALSE(routine.MoveNext());
        if (destroy) {
            // Made after the object went, a sequence ends at once.
            engine::Routine late = sequence();
            EXPECT_FALSE(late.MoveNext());
        }
    }
}

TEST_F(SceneControllerTest, BackButtonRegistrationFollowsInitAndTerminate) {
    RecordingBackButton* service = StartKernelWithBackButton();
    ASSERT_EQ(kernel_->BackButtonService().get(), static_cast<Zintar::IBackButtonService*>(service));
    for (bool handle : {true, false}) {
        SCOPED_TRACE(handle);
        // The service lives on the kernel's object and outlasts both rounds, so its lists are
        // emptied here. The defaultActions count is left alone and adds up over the rounds.
        service->listeners.clear();
        service->removed.clear();
        engine::SceneObject* object = engine::SceneObject::Create("Root");
        object->SetActive(false);
        auto* controller = object->AddComponent<SceneController>();
        controller->handleBackButton = handle;
        object->SetActive(true);
        // Terminate before the scene is ready to run unregisters nothing.
        controller->UnSubscribeFromBackButtonEvent();
        EXPECT_TRUE(service->removed.empty());
        Step(3);
        EXPECT_EQ(service->listeners.size(), handle ? 1u : 0u);
        // The listener is removed during this call, before any frame passes. There are no exits
        // here that could hold Terminate up.
        controller->PrepareToUnload();
        EXPECT_TRUE(service->listeners.empty());
        EXPECT_EQ(service->removed.size(), 1u);  // removing what was never added is the service's no-op
        // The press is handled even though the controller is no longer registered, and also when
        // handleBackButton is false. It ends in the service's default action both times, which
        // gives the 2 checked after the loop.
        EXPECT_TRUE(controller->HandleBackButtonPress());
        engine::DestroyImmediate(object);
    }
    EXPECT_EQ(service->defaultActions, 2);
}

TEST_F(SceneControllerTest, ResourcesComeFromTheCollectedLibrariesOnceEntriesAreDone) {
    engine::SceneObject* object = nullptr;
    SceneController* controller = MakeController("Menu", &object);
    auto* entry = object->AddComponent<ManualEntry>();
    engine::SceneObject* prefab = engine::SceneObject::Create("Prefab");
    prefab->AddComponent<engine::Camera>();
    auto* library = engine::SceneObject::Create("Library", &object->transform())->AddComponent<NamedLibrary>();
    library->resourceName = "Popups/Shop";
    library->resource = prefab;
    Step(3);
    // The library already holds the resource, but the lookup gives null while the entry is
    // unfinished: libraries are not consulted before the entries are done.
    EXPECT_EQ(controller->GetResource<engine::SceneObject>("Popups/Shop"), nullptr);
    entry->Finish();
    // Two frames are needed: one in which the controller sees the entry done and still waits, and
    // one in which it becomes ready to run.
    Step(2);
    ASSERT_TRUE(controller->ReadyToRun());
    EXPECT_EQ(controller->GetResource<engine::SceneObject>("Popups/Shop"), prefab);
    // Asking for a component type with the flag set gives the component on the object found under
    // that name, not the object itself.
    EXPECT_EQ(controller->GetResource<engine::Camera>("Popups/Shop", true), prefab->GetComponent<engine::Camera>());
    EXPECT_EQ(controller->GetResource<engine::SceneObject>("Popups/Other"), nullptr);
    // Through the library interface as well (the controller does not ask itself).
    Zintar::IResourceLibrary& asLibrary = *controller;
    EXPECT_EQ(asLibrary.GetResource<engine::SceneObject>("Popups/Shop"), prefab);
}

TEST_F(SceneControllerTest, SceneCameraSitsBehindTheBackgroundAlongTheNormal) {
    engine::SceneObject* background = engine::SceneObject::Create("Background");
    background->transform().SetPosition({1, 2, 3});
    engine::SceneObject* object = engine::SceneObject::Create("Camera");
    object->SetActive(false);
    auto* camera = object->AddComponent<engine::Camera>();
    camera->fieldOfView = 60;
    auto* view = object->AddComponent<Zintar::SceneCamera>();
    // The view is told to do without an injection context, as this test creates none.
    view->requiresContext = false;
    view->orthographicSize = 5;
    view->background = background;
    object->SetActive(true);
    view->UpdateCamera();
    const float t = std::tan(60 * 0.017453292f);
    // The expected distance is half the orthographic size times the tangent of the field of view,
    // multiplied by the aspect when that is above 1. For an aspect of 1 it is 2.5 * 1.7320508,
    // about 4.33, which puts the camera at z = 3 - 4.33 = -1.33.
    const float distance = std::max(camera->aspect() * 5 * 0.5f * t, 5 * 0.5f * t);
    const engine::Vector3 p = object->transform().position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3 - distance, 1e-4);

    // A turned background turns the kept normal again at every placement.
    background->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    view->UpdateCamera();
    // The background's rotation is applied to the normal that is stored, and the result is stored
    // back. A turn of 90 degrees about y takes (0, 0, 1) to (1, 0, 0).
    EXPECT_NEAR(view->normal.x, 1, 1e-4);
    EXPECT_NEAR(view->normal.z, 0, 1e-4);
    view->UpdateCamera();
    EXPECT_NEAR(view->normal.x, 0, 1e-4);
    // The background has not moved since, but the stored (1, 0, 0) is turned by the same 90
    // degrees once more and becomes (0, 0, -1). Calling UpdateCamera twice is therefore not the
    // same as calling it once.
    EXPECT_NEAR(view->normal.z, -1, 1e-4);
    const engine::Vector3 q = object->transform().position();
    // The camera sits at the background's position minus the normal times the distance. With a
    // normal of -1 along z that is 3 + distance, on the opposite side from before.
    EXPECT_NEAR(q.z, 3 + distance, 1e-4);
}

}  // namespace
}  // namespace scenetest
