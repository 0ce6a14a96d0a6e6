// The kernel: staged start-up order, time-out warnings, service resolution,
// the configuration cascade and cache, logger thresholds, creation paths,
// blocking start-up and the application events.
#include "KernelTestSupport.h"

#include <nlohmann/json.hpp>

#include "foundation/tree/DataTree.h"
#include "core/services/ComponentService.h"
#include "platform/engine/TextFormat.h"
#include "contracts/presentation/IModalityManager.h"

namespace Zintar::testing {
namespace {

// A modality manager provider component on the kernel object.
class TestModalityManager final : public engine::CopyableComponent<TestModalityManager, ComponentService>,
                                  public IModalityManager {
public:
    // Passes the handle straight back and keeps nothing, which agrees with IsModalPresent always
    // answering no.
    std::shared_ptr<IModalHandle> Add(std::shared_ptr<IModalHandle> handle, bool, bool) override { return handle; }
    bool IsModalPresent() const override { return false; }
    std::string ModalName() const override { return ""; }
    void CloseAllModals() override {}
};

// Starts the kernel the way the game does and counts the InitDone notices. Templates have to be
// added before StartKernel, because CreateOrGet builds the kernel from them.
struct GameApplicationTest : KernelFixture {
    std::shared_ptr<bool> initDone = std::make_shared<bool>(false);
    // A count rather than a flag, so a test can tell one notice from two.
    int initDoneCount = 0;

    // Subscribes before the routine starts, so no notice can be missed. Init(false) spreads its
    // work over frames; the caller has to step them. The subscription outlives a single run: a
    // second Init raises the same counter.
    GameApplication* StartKernel() {
        GameApplication* kernel = GameApplication::CreateOrGet();
        GameApplication::SubscribeInitDone([this] {
            ++initDoneCount;
            journal->push_back("InitDone");
        });
        kernel->StartCoroutine(kernel->Init(false));
        return kernel;
    }
    // Each Id is a component type of its own, so several modules fit on one kernel and can be told
    // apart by type and by the number in their journal lines. The stage is passed separately and
    // need not equal the Id.
    template <int Id>
    static TestModule<Id>* AddModule(engine::SceneObject& root, std::shared_ptr<Journal> journal, int stage) {
        auto* module = root.AddComponent<TestModule<Id>>();
        module->journal = std::move(journal);
        module->loadingStage = stage;
        return module;
    }
};

// The modules are added as 3, 0, -5, so the order seen later can only come from their stages and
// not from the order of adding.
TEST_F(GameApplicationTest, StartUpRunsEveryQueueEntryStageAndModuleInOrder) {
    AddKernelTemplate([this](engine::SceneObject& root) {
        AddModule<3>(root, journal, 3);
        AddModule<0>(root, journal, 0);
        // This module does not report the IoC services ready, which keeps InitDone back until the
        // test reports them itself further down.
        AddModule<-5>(root, journal, -5)->marksIocServicesReady = false;
        root.AddComponent<TestModalityManager>();
    });
    GameApplication* kernel = StartKernel();
    // "start 3" is the last module line of a start-up, so once it is there the journal holds
    // everything checked below.
    ASSERT_TRUE(FramesUntil([&] { return Has("start 3"); }));
    EXPECT_EQ(initDoneCount, 0) << "InitDone waits for the IoC services";

    // The list has 23 entries and is compared exactly. A queue step added to or removed from the
    // kernel changes it, and also the count of 23 that the early access test waits for.
    const std::vector<std::string> expected = {
        "Create Resolvers", "Add Service Providers to Service Resolver",
        "", "find service IConfigurationService", "", "find service IModalityManager",
        "", "find service IBackButtonService", "", "find service IGeneralDialogService",
        "",                                       // logger configuration
        "", "",                                   // stages below 0 and their wait
        "", "find service IAssetManager", "", "find service ISceneManager",
        "", "",                                   // stage 0
        "", "",                                   // stages above 0
        "",                                       // logger configuration again
        "",                                       // end of early access
    };
    EXPECT_EQ(QueueEntries(), expected);

    // Stages in order, each between the resolutions the kernel puts around it.
    EXPECT_LT(IndexOf("find service IGeneralDialogService"), IndexOf("init -5"));
    // A module below stage 0 runs before the asset and scene managers are resolved and cannot rely
    // on them; one at stage 0 or above can.
    EXPECT_LT(IndexOf("init -5"), IndexOf("find service IAssetManager"));
    EXPECT_LT(IndexOf("find service ISceneManager"), IndexOf("init 0"));
    EXPECT_LT(IndexOf("inited 0"), IndexOf("init 3"));
    // Modules start after every stage, in the order they finished.
    EXPECT_LT(IndexOf("inited 3"), IndexOf("start -5"));
    // Start is a separate pass: even the module of stage -5 is not started until stage 3 has
    // finished its init.
    EXPECT_LT(IndexOf("start -5"), IndexOf("start 0"));
    EXPECT_LT(IndexOf("start 0"), IndexOf("start 3"));

    // The resolved services and their done lines.
    EXPECT_EQ(kernel->Configuration(), nullptr) << "nothing provides IConfigurationService";
    EXPECT_TRUE(Has("done preparing service IConfigurationService: Done; provider is: null"));
    EXPECT_TRUE(Has("done preparing service IModalityManager: Done; provider is: TestModalityManager"));
    EXPECT_TRUE(Has("done preparing service IBackButtonService: Done; provider is: NullBackButtonService"));
    EXPECT_TRUE(Has("done preparing service ISceneManager: Done; provider is: EngineSceneManager"));
    // The interface pointer is cast back to the test's type to show that the component on the
    // kernel was chosen, not some default.
    EXPECT_NE(dynamic_cast<TestModalityManager*>(kernel->ModalityManager().get()), nullptr);
    EXPECT_TRUE(Has("done creating module containers: Done"));
    EXPECT_TRUE(Has("done finding service providers: Done"));

    // The IoC start-up reports its services ready: InitDone follows, once.
    Frame();
    // The report alone raises nothing: the count is still 0 right after the call and becomes 1 in
    // the next frame, when the waiting routine moves on.
    kernel->IocServicesInitDone(true);
    EXPECT_EQ(initDoneCount, 0);
    Frame();
    EXPECT_EQ(initDoneCount, 1);
    // The text has to match the logged line letter for letter, spelling included.
    EXPECT_TRUE(Has("GameApplication succesfully finished Init!"));
    // Five further frames show that the notice is not repeated.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(initDoneCount, 1);
}

// A start-up held for good (a handshake waiting on a silent server) must not flood the log.
TEST_F(GameApplicationTest, ALateStartUpWarnsOnceThenEveryFewSecondsNamingWhatItWaitsFor) {
    // Shared by pointer, so the module on the running kernel sees the change although it was set
    // up on the template.
    auto release = std::make_shared<bool>(false);
    AddKernelTemplate([this, release](engine::SceneObject& root) {
        // Set on the template, so the kernel already has the short limit when Init begins.
        root.GetComponent<GameApplication>()->initTimeout = 2;
        auto* slow = AddModule<1>(root, journal, 1);
        slow->release = release;
        slow->marksIocServicesReady = true;
    });
    StartKernel();
    const float start = engine::Time::time();
    std::vector<float> warnedAt;
    for (int i = 0; i < 120; ++i) {  // 30 s of game time
        // Counting before and after each frame gives the time of every warning, exact to one frame
        // of 0.25 s.
        const std::size_t before = CountLines("timeout in creating GameApplication object");
        Frame(0.25f);
        if (CountLines("timeout in creating GameApplication object") > before) warnedAt.push_back(engine::Time::time() - start);
    }
    // The first warning comes just after 2 s, leaving 28 s. Five more fit if they are at most 5.6
    // s apart, and a sixth does not if they are more than about 4.7 s apart. Changing
    // TimeoutWarningInterval beyond that needs another count here.
    ASSERT_EQ(warnedAt.size(), 6u);
    EXPECT_GT(warnedAt[0], 2.0f);
    // The limit is 2 s and a frame lasts 0.25 s, so this allows two frames of delay.
    EXPECT_LE(warnedAt[0], 2.5f);
    // The 0.01 makes up for rounding when float times are subtracted.
    for (std::size_t i = 1; i < warnedAt.size(); ++i)
        EXPECT_GE(warnedAt[i] - warnedAt[i - 1], GameApplication::TimeoutWarningInterval - 0.01f) << i;
    // Asked of the registry, so the test does not fix how the name of a template type is written.
    const std::string module = engine::TypeRegistry::Instance().SimpleNameOf(typeid(TestModule<1>));
    EXPECT_TRUE(Has("timeout in creating GameApplication object; waiting 2 s for the module " + module)) << module;
    EXPECT_EQ(initDoneCount, 0);
    *release = true;
    // Once the module is let go, ten frames must be enough for the rest of the start-up.
    ASSERT_TRUE(FramesUntil([&] { return initDoneCount == 1; }, 10));
    const std::size_t warnings = CountLines("timeout in creating GameApplication object");
    Frame();
    EXPECT_EQ(CountLines("timeout in creating GameApplication object"), warnings) << "no warnings once done";
}

TEST_F(GameApplicationTest, EarlyAccessWarnsUntilTheStagesAreDone) {
    // Asking before any kernel exists gives null and exactly one warning; it does not create a
    // kernel.
    EXPECT_EQ(GameApplication::Instance(), nullptr);
    EXPECT_EQ(CountLines("early access to application singleton - consider revising!"), 1u);
    // Null means a kernel without additions, so there are no modules to wait for.
    AddKernelTemplate(nullptr);
    GameApplication* kernel = StartKernel();
    // No frame has been stepped since StartKernel, so this also relies on StartCoroutine running
    // the first step at once.
    EXPECT_EQ(GameApplication::Instance(), kernel) << "Init's first step sets the instance";
    // There is no module to write an "inited" line, so it is the queue length that ends this wait.
    ASSERT_TRUE(FramesUntil([&] { return Has("inited") || QueueEntries().size() == 23; }, 5));
    Frame();
    // Instance is asked once more after this count; with the stages done the number must stay the
    // same.
    const std::size_t warnings = CountLines("early access");
    EXPECT_EQ(GameApplication::Instance(), kernel);
    EXPECT_EQ(CountLines("early access"), warnings);
}

TEST_F(GameApplicationTest, ASecondInitWhileOneRunsIsRefusedAndARepeatedOneRedoesNothingTwice) {
    AddKernelTemplate([this](engine::SceneObject& root) { AddModule<0>(root, journal, 0)->marksIocServicesReady = true; });
    GameApplication* kernel = StartKernel();
    // The first Init is still waiting for frames at this point. The refusal is logged in the
    // second routine's first step, so no frame is needed before the check.
    kernel->StartCoroutine(kernel->Init(false));
    EXPECT_TRUE(Has("attempt to initialize kernel while already doing so!"));
    ASSERT_TRUE(FramesUntil([&] { return initDoneCount == 1; }));

    // After a finished start-up a further Init is allowed: it runs through and raises InitDone
    // again, but leaves modules alone that are already initialised and started.
    kernel->StartCoroutine(kernel->Init(false));
    ASSERT_TRUE(FramesUntil([&] { return initDoneCount == 2; }));
    EXPECT_EQ(CountLines("init 0"), 1u) << "no module is initialised again";
    EXPECT_EQ(CountLines("start 0"), 1u);
    EXPECT_TRUE(Has("Start called twice!"));
    // After the second run the kernel still hands out the very object its resolver holds.
    EXPECT_EQ(kernel->ModalityManager(), kernel->ServiceResolver().Get<IModalityManager>());
}

TEST_F(GameApplicationTest, BlockingStartUpRunsWithinTheCallAndRaisesNoInitDone) {
    AddKernelTemplate([this](engine::SceneObject& root) {
        AddModule<-1>(root, journal, -1);
        AddModule<2>(root, journal, 2);
    });
    GameApplication* kernel = GameApplication::CreateOrGet();
    // Subscribed by hand, as StartKernel would begin the staged start-up instead.
    GameApplication::SubscribeInitDone([this] { ++initDoneCount; });
    // The test never steps the engine. MoveNext returning false on its first call means the
    // routine ended without waiting once, so modules of every stage must get through without a
    // frame.
    engine::Routine init = kernel->Init(true);
    EXPECT_FALSE(init.MoveNext()) << "everything happens in the first step";
    EXPECT_TRUE(Has("start -1"));
    EXPECT_TRUE(Has("start 2"));
    EXPECT_NE(kernel->SceneManager(), nullptr);
    // A caller that starts the kernel this way goes on after the call and must not wait for the
    // notice.
    EXPECT_EQ(initDoneCount, 0);
    EXPECT_FALSE(Has("early access to application singleton")) << "the stages are done";
}

// Covers three cases: creation allowed, refused with a fallback scene, and refused without one.
// Both refusals return null and differ in the line they log.
TEST_F(GameApplicationTest, SynchronousCreationFollowsItsSettings) {
    AddKernelTemplate([this](engine::SceneObject& root) { AddModule<0>(root, journal, 0); });
    GameApplication* kernel = GameApplication::CreateInstanceSync();
    ASSERT_NE(kernel, nullptr);
    EXPECT_TRUE(Has("creating GameApplication instance synchronously"));
    EXPECT_TRUE(Has("start 0"));
    // A second call gives back the running kernel and logs a line instead of building another.
    EXPECT_EQ(GameApplication::CreateInstanceSync(), kernel);
    EXPECT_TRUE(Has("calling GameApplication sync init while in async init"));

    // The engine holds the scene objects and GameApplication its own static state, so both are
    // reset before the next case.
    engine::Engine::ResetForTests();
    GameApplication::ResetForTests();
    AddKernelTemplate([](engine::SceneObject& root) {
        auto* k = root.GetComponent<GameApplication>();
        k->AllowSynchronousCreation = false;
        k->synchronousCreationFallbackScene = "Fallback";
    });
    EXPECT_EQ(GameApplication::CreateInstanceSync(), nullptr);
    EXPECT_TRUE(Has("synchronous creation not allowed in this game - reverting to scene Fallback"));
    // The refused kernel object is gone only after a frame, so the search has to wait for one.
    Frame();
    EXPECT_EQ(engine::FindObjectOfType<GameApplication>(), nullptr) << "the kernel's object is destroyed";

    engine::Engine::ResetForTests();
    GameApplication::ResetForTests();
    // No fallback scene is set here, so the refusal has nowhere to go and is only logged.
    AddKernelTemplate([](engine::SceneObject& root) { root.GetComponent<GameApplication>()->AllowSynchronousCreation = false; });
    EXPECT_EQ(GameApplication::CreateInstanceSync(), nullptr);
    EXPECT_TRUE(Has("synchrnous creation not allowed in this Game!!!"));
}

TEST_F(GameApplicationTest, CreateOrGetCopiesTheTemplateOrFallsBackToDefaults) {
    {
        // The capture lives just for this block, so the error expected here is not mixed with the
        // logs of the second half. The kernel pointer ends with it, before the engine is reset.
        engine::LogCapture log;
        GameApplication* kernel = GameApplication::CreateOrGet();
        ASSERT_NE(kernel, nullptr);
        EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "\"Zintar_Application\" was not found"));
        EXPECT_TRUE(kernel->sceneObject().isPersistent());
        // No template was found, so 20 is the component's own default; the second half shows the
        // template's 7 replacing it.
        EXPECT_FLOAT_EQ(kernel->initTimeout, 20);
        EXPECT_EQ(GameApplication::CreateOrGet(), kernel);
        EXPECT_TRUE(Has("an instance of GameApplication has miraculously appeared..."));
    }
    engine::Engine::ResetForTests();
    GameApplication::ResetForTests();
    // This time the template comes from a resource file. Its "type" names are matched with the
    // makers registered below, which must therefore be in place before CreateOrGet.
    WriteResource("Framework/Zintar_Application.template.json",
                  R"({ "components": [ { "type": "GameApplication", "settings": { "initTimeout": 7, "targetFrameRate": 30 } },
                                       { "type": "TestModule" } ] })");
    engine::ComponentTypes::Register("GameApplication", [](const engine::ComponentSettings& s) {
        auto k = std::make_shared<GameApplication>();
        s.Read("initTimeout", k->initTimeout);
        s.Read("targetFrameRate", k->targetFrameRate);
        return k;
    });
    // The file asks for "TestModule"; which Id that means is decided here, and the check on the
    // module container has to use the same one.
    engine::ComponentTypes::Register("TestModule", [this](const engine::ComponentSettings&) {
        auto module = std::make_shared<TestModule<4>>();
        module->journal = journal;
        return module;
    });
    GameApplication* kernel = GameApplication::CreateOrGet();
    ASSERT_NE(kernel, nullptr);
    EXPECT_FLOAT_EQ(kernel->initTimeout, 7);
    // The suffix shows that the kernel is a copy and not the template itself.
    EXPECT_EQ(kernel->sceneObject().name(), "Zintar_Application(Clone)");
    EXPECT_TRUE(kernel->sceneObject().isPersistent());
    EXPECT_NE(kernel->ModuleContainer().Get<TestModule<4>>(), nullptr) << "the template's module is collected";
    kernel->StartCoroutine(kernel->Init(false));
    // The frame rate from the template is applied in Init's first step, since no frame has been
    // run.
    EXPECT_EQ(engine::Engine::Instance().targetFrameRate(), 30);
}

TEST_F(GameApplicationTest, KernelAsSceneControllerAndComponentContainer) {
    AddKernelTemplate([](engine::SceneObject& root) { root.AddComponent<TestModalityManager>(); });
    // Held through the interface, so the calls below go through the contract rather than the
    // class.
    IGameApplication* kernel = GameApplication::CreateOrGet();
    EXPECT_EQ(kernel->SceneName(), "<Unknown>");
    // As a scene controller the kernel takes no exits and is ready to unload at any time it is
    // asked here.
    EXPECT_FALSE(kernel->AddExit(nullptr));
    EXPECT_TRUE(kernel->ReadyToUnload());
    EXPECT_NE(kernel->GetComponent<TestModalityManager>(), nullptr);
    // Addresses are compared to show that the interface returns the object's own transform, not a
    // copy.
    EXPECT_EQ(&kernel->Transform(), &dynamic_cast<GameApplication*>(kernel)->transform());
    // The kernel is its own task factory.
    EXPECT_EQ(dynamic_cast<GameApplication*>(&kernel->TaskFactory()), kernel);
    // The handler has to cope with a null first argument; the visible effect is the logged line.
    kernel->PopupResultHandler()(nullptr, Publishing::PopupResult(Publishing::PopupEndResult::Close));
    EXPECT_TRUE(Has("received popup result handler: PopupResult(Close)"));
}

TEST_F(GameApplicationTest, ApplicationNoticesReachTheApplicationEvents) {
    AddKernelTemplate(nullptr);
    GameApplication* kernel = GameApplication::CreateOrGet();
    auto& events = kernel->ApplicationEvents();
    std::vector<std::string> heard;
    events.SubscribeGainedFocus([&] { heard.push_back("gained"); });
    events.SubscribeLostFocus([&] { heard.push_back("lost"); });
    events.SubscribePaused([&] { heard.push_back("paused"); });
    events.SubscribeResumed([&](float s) { heard.push_back("resumed " + engine::TextFormat::ToText(s)); });
    events.SubscribeQuit([&] { heard.push_back("quit"); });
    // The token is kept because UnsubscribeLevelLoaded needs it further down.
    auto level = events.SubscribeLevelLoaded([&](int i) { heard.push_back("level " + std::to_string(i)); });

    engine::Time::SetRealtime(4);
    // Without an earlier pause the time away is counted from 0, so at time 4 this gives "resumed
    // 4".
    engine::Engine::Instance().SendApplicationPause(false);  // a resume without a pause
    engine::Engine::Instance().SendApplicationFocus(false);
    engine::Engine::Instance().SendApplicationPause(true);
    // Paused at 4 and resumed at 6.5, so the subscriber is told 2.5 seconds.
    engine::Time::SetRealtime(6.5);
    engine::Engine::Instance().SendApplicationPause(false);
    engine::Engine::Instance().SendApplicationFocus(true);
    engine::Engine::Instance().SendLevelLoaded(2);
    // Level 3 is loaded after this and must not appear among the notices heard.
    events.UnsubscribeLevelLoaded(level);
    engine::Engine::Instance().SendLevelLoaded(3);
    engine::Engine::Instance().SendApplicationQuit();

    const std::vector<std::string> expected = {"resumed 4", "lost", "paused", "resumed 2.5", "gained", "level 2", "quit"};
    EXPECT_EQ(heard, expected);
    EXPECT_TRUE(Has("Game Resumed at time 4, after 4 seconds"));
    EXPECT_TRUE(Has("Game lost focus at time: 4"));
    EXPECT_TRUE(Has("Game Paused at time 4"));
    EXPECT_TRUE(Has("Game Resumed at time 6.5, after 2.5 seconds"));
    EXPECT_TRUE(Has("Game gained focus at time: 6.5"));
    EXPECT_TRUE(Has("application quit!"));
}

// --- configuration ---

struct ConfigurationTest : KernelFixture {};

TEST_F(ConfigurationTest, DocumentsCascadeMostSpecificFirstAndMergeTopLevelKeysOnly) {
    // The more specific folder wins for each top-level key: k1 is 1 and not 9, and k2 is taken
    // whole, so k4 from the other file is lost. k5 exists only in the general file and is added.
    WriteResource("LinuxEditor/LocalFramework/Config/test.json", R"({"k1": 1, "k2": {"k3": 1}})");
    WriteResource("Framework/Config/test.json", R"({"k2": {"k4": 2}, "k5": 3, "k1": 9})");
    auto config = GameApplication::GetConfiguration("test");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ((*config)["k1"].To<int>(), 1);
    EXPECT_EQ((*config)["k2"]["k3"].To<int>(), 1);
    EXPECT_FALSE((*config)["k2"].ContainsKey("k4")) << "nested objects are not merged";
    EXPECT_EQ((*config)["k5"].To<int>(), 3);
    // Pointers are compared, so this is the same object and not an equal one built again.
    EXPECT_EQ(GameApplication::GetConfiguration("test"), config) << "served from the cache";
}

TEST_F(ConfigurationTest, EveryFolderOfTheCascadeCountsInOrder) {
    // The folder names depend on the platform, so it is fixed before they are asked for.
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    const std::vector<std::string> folders = GameApplication::FrameworkFolders();
    const std::vector<std::string> expected = {"Android/LocalFramework", "LocalFramework", "Android/Framework",
                                               "Framework"};
    EXPECT_EQ(folders, expected);
    // File i holds a key of its own, "from" plus i, and the common key "shared", both with the
    // value i. Shared must then be 0, from the first folder, while the four own keys show that no
    // folder was skipped.
    for (std::size_t i = 0; i < folders.size(); ++i)
        WriteResource(folders[i] + "/Config/order.json",
                      "{\"from" + std::to_string(i) + "\": " + std::to_string(i) + ", \"shared\": " + std::to_string(i) + "}");
    auto config = GameApplication::GetConfiguration("order");
    EXPECT_EQ((*config)["shared"].To<int>(), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ((*config)["from" + std::to_string(i)].To<int>(), i);
}

TEST_F(ConfigurationTest, AMissingDocumentIsTheNullElementAndIsLookedUpAgain) {
    // The result is a null element and not a null pointer, so callers may use it without a check.
    // It is not cached, so the file written next is found without a reset.
    auto missing = GameApplication::GetConfiguration("later");
    EXPECT_TRUE(missing->IsNull());
    WriteResource("Framework/Config/later.json", R"({"found": true})");
    EXPECT_TRUE(GameApplication::GetConfiguration("later")->GetBool("found"));
}

TEST_F(ConfigurationTest, TheEmptyIdIsTheDefaultDocument) {
    WriteResource("Framework/Config/gameConfig.json", R"({"a": 1})");
    auto byDefault = GameApplication::GetConfiguration("");
    EXPECT_FALSE(byDefault->IsNull());
    // Both ids give the same object, so they share one cache entry.
    EXPECT_EQ(GameApplication::GetConfiguration("gameConfig"), byDefault);
}

TEST_F(ConfigurationTest, ABrokenDocumentIsLeftOutAndTheOthersStillServe) {
    // The broken file lies in the folder that is searched earlier, so a failure there must not end
    // the search before the good one is reached.
    WriteResource("LocalFramework/Config/mixed.json", "{ not json");
    WriteResource("Framework/Config/mixed.json", R"({"kept": 5})");
    auto config = GameApplication::GetConfiguration("mixed");
    EXPECT_EQ((*config)["kept"].To<int>(), 5);
    EXPECT_TRUE(Has("configuration LocalFramework/Config/mixed is not valid JSON and is ignored"));
}

TEST_F(ConfigurationTest, TheKernelServesItsConfigurationToLowLevelReaders) {
    WriteResource("Framework/Config/database.json", R"({"forceReset": true, "list": [1, 2.5, "x", {"deep": [false]}], "n": null})");
    // Low-level readers get an empty result until a kernel exists; creating one is enough, Init is
    // not needed.
    EXPECT_FALSE(ConfigurationSource::GetConfiguration("database")) << "no kernel yet";
    AddKernelTemplate(nullptr);
    GameApplication::CreateOrGet();
    auto document = ConfigurationSource::GetConfiguration("database");
    ASSERT_TRUE(document);
    // Nested lists and objects, whole and fractional numbers, booleans and null must all come
    // through unchanged.
    EXPECT_EQ(*document, nlohmann::json::parse(R"({"forceReset": true, "list": [1, 2.5, "x", {"deep": [false]}], "n": null})"));
    // Here an absent document is an empty result, unlike the null element
    // GameApplication::GetConfiguration returns.
    EXPECT_FALSE(ConfigurationSource::GetConfiguration("absent"));
}

TEST_F(ConfigurationTest, TheLoggerDocumentSetsEveryModuleThenItsOwnKeys) {
    AddKernelTemplate(nullptr);
    GameApplication* kernel = GameApplication::CreateOrGet();
    // Registered before the document is read, so "Default" reaches this module although no key
    // names it.
    CoreLogger::RegisterModule("Other");
    WriteResource("Framework/Config/logger.json", R"({"Default": "Warning", "Tasks": "Debug", "Fresh": "Error"})");
    kernel->LoadLoggerConfig();
    EXPECT_EQ(CoreLogger::GetThreshold("Default"), CoreLogger::Severity::Warning);
    EXPECT_EQ(CoreLogger::GetThreshold("Other"), CoreLogger::Severity::Warning);
    EXPECT_EQ(CoreLogger::GetThreshold("GameApplication"), CoreLogger::Severity::Warning);
    // A module's own key beats "Default", whatever level that gives to the others.
    EXPECT_EQ(CoreLogger::GetThreshold("Tasks"), CoreLogger::Severity::Debug);
    EXPECT_EQ(CoreLogger::GetThreshold("Fresh"), CoreLogger::Severity::Error) << "a new key registers its module";

    // Drops the cached logger document, so the new file is read. The engine is not reset, which
    // keeps the kernel object alive for the next call.
    GameApplication::ResetForTests();
    WriteResource("Framework/Config/logger.json", R"({"Tasks": "Notice"})");
    kernel->LoadLoggerConfig();
    // Loading starts from scratch: "Other" had Warning from the first document and falls to 0
    // instead of keeping it.
    EXPECT_EQ(CoreLogger::GetThreshold("Other"), 0) << "without \"Default\" every module starts at 0";
    EXPECT_EQ(CoreLogger::GetThreshold("Default"), 0);
    EXPECT_EQ(CoreLogger::GetThreshold("Tasks"), CoreLogger::Severity::Notice);
}

TEST_F(ConfigurationTest, WithoutALoggerDocumentNothingChanges) {
    AddKernelTemplate(nullptr);
    GameApplication* kernel = GameApplication::CreateOrGet();
    // Set by hand so that any write would show. A document without "Default" would have set 0;
    // having no document at all leaves the thresholds as they are.
    CoreLogger::SetThreshold("Tasks", 444);
    kernel->LoadLoggerConfig();
    EXPECT_EQ(CoreLogger::GetThreshold("Tasks"), 444);
}

}  // namespace
}  // namespace Zintar::testing
