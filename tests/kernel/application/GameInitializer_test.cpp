// The first scene: the game initializer with and without a splash screen,
// its pre-initialisers, the double-start check, and the splash screen's
// pictures, transition parameters and end.
#include "KernelTestSupport.h"

#include "core/services/ComponentService.h"
#include "kernel/application/GameInitializer.h"
#include "kernel/application/SplashScreen.h"
#include "platform/engine/Texture.h"

namespace Zintar::testing {
namespace {

// A pre-initialiser that reports when the test says (or inside Init).
class TestPreInit final : public engine::CopyableComponent<TestPreInit, ComponentService>, public IApplicationPreInit {
public:
    // Empty means that Init reports nothing and the test must call Report itself. A held value is
    // what Init reports on the spot.
    std::optional<bool> reportInsideInit;
    int inits = 0;

    HandlerId SubscribeDone(std::function<void(bool)> handler) override { return done_.Subscribe(std::move(handler)); }
    void UnsubscribeDone(HandlerId id) override { done_.Unsubscribe(id); }
    void Init() override {
        ++inits;
        // The condition asks whether a value is held, not whether it is true, so a held false is
        // still reported.
        if (reportInsideInit) done_.Invoke(*reportInsideInit);
    }
    void Report(bool result) { done_.Invoke(result); }

private:
    EventList<bool> done_;
};

// Each test registers a kernel template with KernelTakes, loads a "Start" scene that holds a
// GameInitializer, then steps frames and checks the active scene, the journal and the engine
// state.
struct GameInitializerTest : KernelFixture {
    std::shared_ptr<Journal> events = journal;
    int mainMenuBuilds = 0;

    void SetUp() override {
        // The base goes first because it resets the SceneManager. The scene added below has to be
        // registered after that reset.
        KernelFixture::SetUp();
        engine::SceneManager::AddScene("MainMenu", [this] { ++mainMenuBuilds; });
    }
    // The kernel template: one module that takes `startUpSeconds` and then,
    // when started, plays the IoC root's part.
    void KernelTakes(float startUpSeconds) {
        // AddKernelTemplate adds GameApplication to the root before it calls this function, so the
        // module can find the kernel on its own object when it is started.
        AddKernelTemplate([this, startUpSeconds](engine::SceneObject& root) {
            auto* module = root.AddComponent<TestModule<1>>();
            // The module writes to its journal without a null check, so this must be set before
            // its initialisation runs.
            module->journal = journal;
            module->initSeconds = startUpSeconds;
            module->marksIocServicesReady = true;
        });
        // The frame number is part of the line, as in "InitDone@7", so tests search for the
        // "InitDone" prefix alone.
        GameApplication::SubscribeInitDone([this] { journal->push_back("InitDone@" + std::to_string(engine::Time::frameCount())); });
    }
    // The start scene, built by the given function and loaded now.
    void LoadStartScene(std::function<void()> build) {
        // The builder stays registered under "Start", so a test can load the scene again and have
        // the same function run a second time.
        engine::SceneManager::AddScene("Start", std::move(build));
        // A failed ASSERT leaves only this helper. The calling test carries on, so its own checks
        // must notice a scene that did not load.
        ASSERT_TRUE(engine::SceneManager::LoadScene("Start"));
    }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

    static std::shared_ptr<engine::Sprite> Picture(const std::string& name, int height) {
        // The width is twice the height, but the camera checks depend on the height alone.
        return std::make_shared<engine::Sprite>(name, std::make_shared<engine::Texture2D>(height * 2, height));
    }
};

TEST_F(GameInitializerTest, WithoutSplashTheKernelStartsAtCreationAndInitDoneSwitchesScenes) {
    KernelTakes(0);
    engine::LogCapture log(true);
    LoadStartScene([] { engine::SceneObject::Create("Initializer")->AddComponent<GameInitializer>(); });
    EXPECT_TRUE(log.Contains("GameInitializer.OnCreate"));
    ASSERT_NE(GameApplication::Instance(), nullptr) << "the kernel's start-up began inside the creation step";
    EXPECT_FALSE(log.Contains(engine::LogChannel::Error, "called twice"));

    // A frame lasts 0.1 s by default, so 20 frames allow 2 s of game time for the start-up and the
    // switch.
    ASSERT_TRUE(FramesUntil([&] { return ActiveScene() == "MainMenu"; }, 20));
    EXPECT_TRUE(log.Contains("+++ GameInitializer SwitchScene nextScene: MainMenu"));
    EXPECT_EQ(mainMenuBuilds, 1);
    EXPECT_TRUE(Has("InitDone"));
    EXPECT_EQ(engine::SceneObject::Find("Initializer"), nullptr) << "the first scene is gone";
    EXPECT_NE(engine::FindObjectOfType<GameApplication>(), nullptr) << "the kernel survives the switch";
}

TEST_F(GameInitializerTest, TheOpeningSceneIsASettingAndASecondStartIsCaught) {
    KernelTakes(0);
    engine::SceneManager::AddScene("Lobby", [] {});
    LoadStartScene([] {
        auto* root = engine::SceneObject::Create("Initializer");
        // The object stays inactive while it is set up, so that openingScene already holds "Lobby"
        // when activation lets the initializer run.
        root->SetActive(false);
        root->AddComponent<GameInitializer>()->openingScene = "Lobby";
        root->SetActive(true);
    });
    ASSERT_TRUE(FramesUntil([&] { return ActiveScene() == "Lobby"; }, 20));

    // Loading "Start" again runs the builder while the first kernel is still alive, which is what
    // triggers the message checked next.
    ASSERT_TRUE(engine::SceneManager::LoadScene("Start"));
    EXPECT_TRUE(Has("Default:GameApplication initialization called twice!"));
    EXPECT_EQ(engine::FindObjectsOfType<GameApplication>().size(), 1u) << "the existing kernel is reused";
}

TEST_F(GameInitializerTest, APreInitialiserThatFailsQuitsAfterAllHaveReported) {
    KernelTakes(0);
    TestPreInit* early = nullptr;
    TestPreInit* late = nullptr;
    LoadStartScene([&] {
        auto* root = engine::SceneObject::Create("Initializer");
        root->SetActive(false);
        early = root->AddComponent<TestPreInit>();
        // This has to be set before the root is activated, because Init reads it. The early one
        // thus reports failure during the scene load, while the late one stays silent.
        early->reportInsideInit = false;
        late = root->AddComponent<TestPreInit>();
        root->AddComponent<GameInitializer>();
        root->SetActive(true);
    });
    EXPECT_EQ(early->inits, 1);
    EXPECT_EQ(late->inits, 1);
    EXPECT_FALSE(engine::Engine::Instance().quitRequested()) << "the outcome waits for the second pre-initialiser";
    // The last report is a success, yet the application quits: the earlier false decides the
    // outcome, and this call only completes the set.
    late->Report(true);
    EXPECT_TRUE(engine::Engine::Instance().quitRequested());
    EXPECT_TRUE(Has("Init:failed to start the application"));
    EXPECT_EQ(GameApplication::Instance(), nullptr) << "the kernel's start-up never began";
    // One report more than there are pre-initialisers. The journal must still hold a single
    // failure line.
    late->Report(true);
    EXPECT_EQ(CountLines("failed to start the application"), 1u) << "the outcome is reported once";
}

TEST_F(GameInitializerTest, PreInitialisersThatAllSucceedStartTheKernel) {
    KernelTakes(0);
    TestPreInit* preInit = nullptr;
    LoadStartScene([&] {
        auto* root = engine::SceneObject::Create("Initializer");
        root->SetActive(false);
        preInit = root->AddComponent<TestPreInit>();
        root->AddComponent<GameInitializer>();
        root->SetActive(true);
    });
    EXPECT_EQ(GameApplication::Instance(), nullptr);
    // The kernel exists as soon as this call returns, with no frame in between, so the last report
    // itself starts it.
    preInit->Report(true);
    EXPECT_NE(GameApplication::Instance(), nullptr);
    ASSERT_TRUE(FramesUntil([&] { return ActiveScene() == "MainMenu"; }, 20));
}

// The first scene with a splash screen: the initializer's object holds a
// camera object and the splash screen's object.
struct SplashScreenTest : GameInitializerTest {
    // The scene builder fills this pointer and the camera's, and the scene owns both objects. The
    // camera stays null when the scene is loaded without one.
    SplashScreen* splash = nullptr;
    engine::Camera* camera = nullptr;

    void LoadSplashScene(std::vector<SplashScreen::SplashScreenSegment> segments,
                         std::shared_ptr<engine::Material> effect, bool cyclic = false, bool withCamera = true) {
        // The parameters are captured by value because the SceneManager keeps this function after
        // the call has returned. The reference capture serves the fixture's own members, splash
        // and camera.
        LoadStartScene([&, segments, effect, cyclic, withCamera] {
            auto* root = engine::SceneObject::Create("Initializer");
            // Both child objects hang below the inactive root, so nothing starts before the
            // segments, the cyclic flag and the effect are in place.
            root->SetActive(false);
            if (withCamera) camera = engine::SceneObject::Create("Camera", &root->transform())->AddComponent<engine::Camera>();
            auto* splashObject = engine::SceneObject::Create("Splash", &root->transform());
            splash = splashObject->AddComponent<SplashScreen>();
            splash->segments = segments;
            splash->cyclic = cyclic;
            splash->transition.effect = effect;
            root->AddComponent<GameInitializer>();
            root->SetActive(true);
        });
    }
    // The raw pointer is null until a picture is shown, and tests compare it by identity with the
    // sprites they made.
    engine::Sprite* Shown() const { return splash->GetComponent<engine::SpriteRenderer>()->sprite.get(); }
};

TEST_F(SplashScreenTest, PicturesChangeThroughTheTransitionUntilTheStartUpTaskHasEnded) {
    // A start-up of 5 s outlasts the change to the second picture, which comes about 2.4 s in, so
    // the queue is still busy while the transition is checked.
    KernelTakes(5);
    auto first = Picture("first", 400);
    auto second = Picture("second", 600);
    auto effect = std::make_shared<engine::Material>("Hidden/Fade");
    engine::LogCapture log(true);
    LoadSplashScene({{first, 1}, {second, 1}}, effect);
    EXPECT_EQ(splash->Count(), 1) << "\"Build Game Application\" waits on the splash screen's queue";
    EXPECT_TRUE(log.Contains("+++ GameInitializer serviceInitializer.Run "));
    EXPECT_TRUE(log.Contains("+++ GameInitializer serviceInitializer.Run result: True"));

    Frame();  // the splash screen starts: camera, capture, material, queue
    EXPECT_TRUE(Has("SplashScreen:starting with 2 sprites and 1 tasks..."));
    EXPECT_TRUE(Has(":starting task...Build Game Application"));
    EXPECT_EQ(splash->Camera(), camera);
    EXPECT_TRUE(camera->orthographic);
    EXPECT_FLOAT_EQ(camera->transform().position().z, -1);
    auto material = splash->Material();
    ASSERT_NE(material, nullptr);
    EXPECT_NE(material, effect) << "the splash screen works on a copy";
    EXPECT_NE(material->GetTexture("_tex1"), nullptr);
    EXPECT_FLOAT_EQ(material->GetFloat("_startTime"), 0);
    EXPECT_FLOAT_EQ(material->GetFloat("_endTime"), 2);
    EXPECT_FLOAT_EQ(material->GetFloat("_now"), 2) << "the end state before any change";
    EXPECT_EQ(Shown(), nullptr);

    Frame();
    EXPECT_EQ(Shown(), first.get()) << "one frame after the start, without transition";
    EXPECT_FLOAT_EQ(camera->orthographicSize, 2) << "half the picture's height (400 px at 100 px per unit)";
    EXPECT_FLOAT_EQ(material->GetFloat("_now"), 2);

    // The transition's length (2 s) outlasts the picture's delay (1 s).
    const float firstShown = engine::Time::time();
    // The limit of 40 frames is 4 s of game time, well above the expected 2.2 s.
    ASSERT_TRUE(FramesUntil([&] { return Shown() == second.get(); }, 40));
    // The tolerance is just over one 0.1 s frame, so a change one frame early or late, at 2.1 s or
    // 2.3 s, still passes.
    EXPECT_NEAR(engine::Time::time() - firstShown, 2.2f, 0.11f) << "2 s, then a frame to capture, then the change";
    Frame();
    Frame();
    EXPECT_NEAR(material->GetFloat("_now"), 0.3f, 0.01f) << "the transition runs from the captured screen";
    // The second picture is 600 px high, which is 6 units at 100 px per unit, and half of that is
    // 3.
    EXPECT_FLOAT_EQ(camera->orthographicSize, 3);

    ASSERT_TRUE(FramesUntil([&] { return ActiveScene() == "MainMenu"; }, 100));
    EXPECT_TRUE(Has("SplashScreen:done showing"));
    EXPECT_TRUE(Has("sprites out of 2, with 1 tasks"));
    EXPECT_LT(IndexOf("InitDone"), IndexOf("SplashScreen:done showing")) << "the task lasts the whole start-up";
    EXPECT_TRUE(log.Contains("+++ 2 GameInitializer SwitchScene nextScene: MainMenu"));
    EXPECT_TRUE(Has("Default:GameApplication.Instance == Zintar_Application(Clone) (GameApplication)"));
    EXPECT_TRUE(Has("Default:GameApplication.Instance.SceneManager ==EngineSceneManager"));
}

TEST_F(SplashScreenTest, WithoutSegmentsDoneComesAtTheEndOfTheFrameInWhichTheQueueEmpties) {
    KernelTakes(1);
    // Frame numbers are not negative here, so -1 marks an event that has not been seen yet. The
    // loop and the check after it rely on this.
    std::int64_t doneFrame = -1;
    std::int64_t emptyFrame = -1;
    LoadSplashScene({}, nullptr);
    splash->SubscribeDone([&] { doneFrame = engine::Time::frameCount(); });
    for (int i = 0; i < 40 && doneFrame < 0; ++i) {
        Frame();
        // Only the first frame with an empty queue is kept. The check follows Frame in the same
        // pass, so emptyFrame is still recorded in the pass in which the done handler ends the
        // loop.
        if (emptyFrame < 0 && splash->Count() == 0) emptyFrame = engine::Time::frameCount();
    }
    ASSERT_GE(doneFrame, 0);
    EXPECT_EQ(doneFrame, emptyFrame);
    EXPECT_TRUE(Has("SplashScreen:finished with 0 sprites and 1 tasks"));
    EXPECT_LT(IndexOf("InitDone"), IndexOf("SplashScreen:finished"));
    EXPECT_TRUE(FramesUntil([&] { return ActiveScene() == "MainMenu"; }, 10));
}

TEST_F(SplashScreenTest, CyclicPicturesRunRoundUntilTheQueueIsEmptyAndStayTheirDelay) {
    // With 4 s of start-up and 0.5 s for each picture there is time for about eight pictures, so
    // the list of three has to wrap round.
    KernelTakes(4);
    auto a = Picture("a", 100);
    auto b = Picture("b", 100);
    auto c = Picture("c", 100);
    LoadSplashScene({{a, 0.5f}, {b, 0.5f}, {c, 0.5f}}, nullptr, true);
    std::vector<std::string> seen;
    bool done = false;
    splash->SubscribeDone([&] { done = true; });
    for (int i = 0; i < 80 && !done; ++i) {
        Frame();
        // A name is added only when it differs from the last one, so a picture that stays for
        // several frames counts once.
        if (Shown() && (seen.empty() || seen.back() != Shown()->name())) seen.push_back(Shown()->name());
    }
    ASSERT_TRUE(done);
    // Five entries prove the wrap: a, b, c, then a and b again.
    ASSERT_GE(seen.size(), 5u);
    // The expected letter follows from the index modulo 3, so index 3 gives "a" and index 4 gives
    // "b".
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], std::string(1, static_cast<char>('a' + i % 3)));
    // No effect was passed in, so the splash screen has nothing to copy and holds no material.
    EXPECT_EQ(splash->Material(), nullptr);
}

TEST_F(SplashScreenTest, WithoutACameraNearbyOneIsMade) {
    KernelTakes(0);
    LoadSplashScene({}, nullptr, false, false);
    // One frame is needed because the splash screen sets up its camera when it starts, not while
    // the scene is being built.
    Frame();
    engine::SceneObject* made = engine::SceneObject::Find("Splash_Camera");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(splash->Camera(), made->GetComponent<engine::Camera>());
    EXPECT_TRUE(splash->Camera()->orthographic);
}

}  // namespace
}  // namespace Zintar::testing
