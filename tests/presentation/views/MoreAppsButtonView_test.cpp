// The more-apps button: hidden or not interactable while the app shelf is not
// ready, re-tested on a 2-second timer four times, on another location's
// close and when the application comes back.
#include "presentation/views/MoreAppsButtonView.h"

#include <gtest/gtest.h>

#include "platform/engine/AudioResources.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Button.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Engine.h"

namespace {

using namespace Zintar;

// Counts each readiness question in asked, which lets the tests tell how often the view has
// tested. It can be ready only for the more-apps location, so a question about another one gets
// false.
struct Locations final : ILocationManager {
    bool ready = false;
    int asked = 0;
    bool IsReady(const ApplicationLocation& location) override {
        ++asked;
        return ready && location == ApplicationLocation::MoreApps();
    }
};

struct Network final : IInternetConnection {
    bool online = true;
    bool HasInternetConnection() override { return online; }
};

// The registration and application steps a context and the engine would run.
class Shelf final : public MoreAppsButtonView {
public:
    using MoreAppsButtonView::OnApplicationFocus;
    using MoreAppsButtonView::OnApplicationPause;
    using MoreAppsButtonView::OnRegister;
};

class MoreAppsButtonViewTest : public ::testing::Test {
protected:
    void SetUp() override { SoundManager::ResetForTests(); }
    void TearDown() override {
        for (auto* object : engine::AllSceneObjects())
            if (!object->transform().parent()) engine::Destroy(object);
        Step(0.1f);
        SoundManager::ResetForTests();
    }
    // Fills the view while its object is inactive, then runs the registration by hand.
    // Registration already makes the first readiness test, so asked is 1 on return, and a location
    // that is not ready has left the button hidden or not interactable.
    Shelf* Make(bool hideIfNotReady) {
        auto* go = engine::SceneObject::Create("MoreApps");
        go->SetActive(false);
        go->AddComponent<engine::Button>();
        auto* view = go->AddComponent<Shelf>();
        view->requiresContext = false;
        view->autoRegisterWithContext = false;
        view->hideIfNotReady = hideIfNotReady;
        view->locationManager = locations;
        view->networkCheck = network;
        view->locationClosedSignal = closed;
        view->requestAppShelfSignal = shelf;
        view->soundManager = soundManager;
        go->SetActive(true);
        view->OnRegister();
        return view;
    }
    // Adding 0.5 rounds to the nearest number of frames before the cast cuts off the fraction: 1
    // second gives 4.5, so 4 frames, and 2 seconds give 8.
    static void Step(float seconds) {
        // Frames of 0.25 s: the timer's 2-second waits end on frame boundaries.
        for (int i = 0; i < static_cast<int>(seconds / 0.25f + 0.5f); ++i) engine::Engine::Instance().Tick(0.25f);
    }
    // Not the opposite of Hidden(): a view without a canvas group is neither, so a test has to ask
    // for the state it means.
    static bool Visible(Shelf* view) {
        auto* group = view->sceneObject().GetComponent<engine::CanvasGroup>();
        return group && group->alpha() == 1.0f && group->blocksRaycasts;
    }
    static bool Hidden(Shelf* view) {
        auto* group = view->sceneObject().GetComponent<engine::CanvasGroup>();
        return group && group->alpha() == 0.0f && !group->blocksRaycasts;
    }
    static bool Interactable(Shelf* view) { return view->sceneObject().GetComponent<engine::Button>()->interactable; }
    // Only the location differs between calls. The other result values stay the same, so a
    // different reaction can come only from the name.
    void CloseLocation(const char* name) {
        closed->Dispatch(std::make_shared<LocationResult>(ApplicationLocation(name), true, true, false));
    }

    std::shared_ptr<Locations> locations = std::make_shared<Locations>();
    std::shared_ptr<Network> network = std::make_shared<Network>();
    std::shared_ptr<LocationClosedSignal> closed = std::make_shared<LocationClosedSignal>();
    std::shared_ptr<RequestAppShelfSignal> shelf = std::make_shared<RequestAppShelfSignal>();
    std::shared_ptr<SoundManager> soundManager = std::make_shared<SoundManager>();
};

TEST_F(MoreAppsButtonViewTest, NotReadyHidesItAndTheTimerShowsItOnceReady) {
    engine::LogCapture log;
    auto* view = Make(true);
    EXPECT_TRUE(Hidden(view));
    EXPECT_TRUE(log.Contains("MoreAppsButtonView - Hiding more apps since it is not ready"));
    Step(1.0f);
    // Becoming ready sends no signal. The view learns of it only at its next test, so it is still
    // hidden halfway through the 2-second wait.
    locations->ready = true;
    EXPECT_TRUE(Hidden(view)) << "not before the next test";
    Step(1.0f);  // 2 s: the first timed test
    EXPECT_TRUE(Visible(view));
    EXPECT_TRUE(Interactable(view));
}

// Follows the count of questions: 1 at registration, 2 after two seconds, 5 after eight, and still
// 5 ten seconds later. The closing of another location then makes it 6, although the timer has
// finished.
TEST_F(MoreAppsButtonViewTest, TheTimerTestsFourTimesThenOnlyOtherLocationsClosesAndComingBackDo) {
    auto* view = Make(true);
    EXPECT_EQ(locations->asked, 1);
    Step(2.0f);
    EXPECT_EQ(locations->asked, 2);
    Step(6.0f);
    EXPECT_EQ(locations->asked, 5) << "tests at 2, 4, 6 and 8 seconds";
    EXPECT_FALSE(view->keepChecking);
    Step(10.0f);
    EXPECT_EQ(locations->asked, 5);

    CloseLocation("moreApps");
    EXPECT_EQ(locations->asked, 5) << "the shelf's own close changes nothing";
    // Set only after the shelf's own close, so that the interstitial's close is the event that
    // makes the button visible.
    locations->ready = true;
    CloseLocation("interstitial");
    EXPECT_EQ(locations->asked, 6);
    EXPECT_TRUE(Visible(view));
}

TEST_F(MoreAppsButtonViewTest, KeptVisibleButNotInteractableWhenItMayNotHide) {
    engine::LogCapture log;
    auto* view = Make(false);
    EXPECT_FALSE(Interactable(view));
    // Make() adds no canvas group, so one could come only from the view. Its absence shows that
    // the code for hiding never ran.
    EXPECT_EQ(view->sceneObject().GetComponent<engine::CanvasGroup>(), nullptr) << "visibility untouched";
    EXPECT_TRUE(log.Contains("MoreAppsButtonView - More apps set to non-interactable since it is not ready"));
}

// The shelf is never ready and no frame passes here, so neither the timer nor a readiness test can
// explain the button appearing. It takes both a connection and a return to the application; either
// one alone leaves it hidden.
TEST_F(MoreAppsButtonViewTest, ComingBackOnlineShowsItEvenWhenTheShelfIsNotReady) {
    auto* view = Make(true);
    network->online = false;
    view->OnApplicationFocus(true);
    EXPECT_TRUE(Hidden(view));
    network->online = true;
    view->OnApplicationFocus(false);
    EXPECT_TRUE(Hidden(view));
    view->OnApplicationFocus(true);
    EXPECT_TRUE(Visible(view));
    // Hides the button again, so that the return from a pause is tested apart from the return of
    // focus.
    view->SetVisible(false);
    view->OnApplicationPause(true);
    EXPECT_TRUE(Hidden(view));
    view->OnApplicationPause(false);
    EXPECT_TRUE(Visible(view));
    EXPECT_TRUE(Interactable(view));
}

TEST_F(MoreAppsButtonViewTest, AClickAsksForTheShelfAndADestroyedButtonStopsTesting) {
    int requests = 0;
    shelf->AddListener([&requests] { ++requests; });
    // This is the only test here that clicks, so it is the only one that initialises the sound
    // manager.
    soundManager->soundManagerReadySignal = std::make_shared<SoundManagerReadySignal>();
    soundManager->Init();
    auto* view = Make(true);
    // The button was left hidden because the shelf is not ready, so it is made interactable by
    // hand before the click handler is called.
    view->sceneObject().GetComponent<engine::Button>()->interactable = true;
    view->OnClick();
    EXPECT_EQ(requests, 1);

    engine::Destroy(&view->sceneObject());
    // Runs one frame after the destruction before the number of questions is noted as the
    // baseline.
    Step(0.25f);
    const int asked = locations->asked;
    CloseLocation("interstitial");
    // Four seconds would hold two timed tests, and the close above would cause another. An
    // unchanged count shows that both the timer and the listener ended with the button.
    Step(4.0f);
    EXPECT_EQ(locations->asked, asked);
}

}  // namespace
