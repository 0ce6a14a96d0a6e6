// The default asset manager over the packed resources: the framework-folder
// cascade, type checks, the loader tasks and batch loads.
#include "AssetsTestSupport.h"

#include "kernel/application/EngineAssetManager.h"

namespace Zintar::testing {
namespace {

using AssetManagement::EngineAssetManager;
using AssetManagement::ResourceDictionary;

// The scene object and the manager are built as the fixture is constructed, before SetUp runs.
// Declaration order matters: owner comes first because the manager's constructor takes a reference
// to it.
struct EngineAssetManagerTest : AssetsFixture {
    RoutineFactory* owner = engine::SceneObject::Create("Kernel")->AddComponent<RoutineFactory>();
    EngineAssetManager manager{*owner, [](const std::string& name) { return GameApplication::LoadFrameworkResource(name); }};
};

TEST_F(EngineAssetManagerTest, TheCascadePrefersTheMostSpecificFrameworkFolderOfTheRightType) {
    // The most specific folder carries the platform's name, so it is asked from the engine and the
    // test holds on whichever platform it runs.
    const std::string platform = engine::Application::PlatformName(engine::Application::platform());
    AddLocal(platform + "/LocalFramework/Popups/Shop", true);
    AddLocal("Framework/Popups/Shop", true);
    AddLocal("Popups/Shop", true);
    AddLocal("Framework/Popups/Plain");  // no Marker
    AddLocal("Popups/Plain", true);

    struct Case {
        std::string name;
        bool cascading;
        std::string expected;  // the template's name, "" for none
    };
    // Popups/Shop exists in three places, all with a Marker, so only the folder order decides
    // which one is found. Popups/Plain exists twice, and its framework template has no Marker, so
    // the type decides.
    const std::vector<Case> cases = {
        {"Popups/Shop", true, "Local:" + platform + "/LocalFramework/Popups/Shop"},
        {"Popups/Shop", false, "Local:Popups/Shop"},
        // A framework resource of another type is passed over for the plain path.
        {"Popups/Plain", true, "Local:Popups/Plain"},
    };
    for (const auto& c : cases) {
        Marker* found = manager.GetResource<Marker>(c.name, c.cascading);
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_EQ(found->sceneObject().name(), c.expected) << c.name << " cascading " << c.cascading;
    }
    // Asked for as a plain scene object, the framework template is found, which proves the last
    // case skipped it for its type and not because it was absent.
    EXPECT_EQ(manager.GetResource<engine::SceneObject>("Framework/Popups/Plain")->name(), "Local:Framework/Popups/Plain");
}

TEST_F(EngineAssetManagerTest, AResourceOfAnotherTypeIsNoneWithoutAWarningAndAMissingOneIsWarned) {
    AddLocal("Popups/Plain");
    // This has to precede the missing lookups below, since their warnings contain the same words
    // and would make the negative check fail.
    EXPECT_EQ(manager.GetResource<Marker>("Popups/Plain"), nullptr);
    EXPECT_FALSE(Has("not found"));

    EXPECT_EQ(manager.GetResource<engine::SceneObject>("Popups/Missing"), nullptr);
    EXPECT_TRUE(Has("EngineResourceManager:resource Popups/Missing not found in framework paths!"));
    // The source of the warning tells the two paths apart: a plain lookup logs as
    // EngineResourceManager, a cascading one as GameApplication.
    EXPECT_EQ(manager.GetResource<engine::SceneObject>("Popups/Missing", true), nullptr);
    EXPECT_TRUE(Has("GameApplication:resource Popups/Missing not found in framework paths!"));
}

TEST_F(EngineAssetManagerTest, ALoaderNobodyStartsStillReportsOnTheNextFrame) {
    AddLocal("Popups/Shop", true);
    // The lookup is finished by the time the call returns: name and progress already reflect the
    // template. Only the report waits for the next frame, which leaves the caller time to
    // subscribe.
    auto task = manager.LoadResource<Marker>("Popups/Shop");
    EXPECT_EQ(task->Name(), "ResourceLoader:Local:Popups/Shop");
    EXPECT_EQ(task->Progress(), 1.0f);
    std::vector<TaskEnding> endings;
    std::vector<engine::Ref<Marker>> results;
    task->SubscribeDone([&](TaskEnding e) { endings.push_back(e); });
    task->SubscribeResultSet([&](const engine::Ref<Marker>& r) { results.push_back(r); });
    EXPECT_TRUE(endings.empty());
    Frame();
    EXPECT_EQ(endings, std::vector<TaskEnding>{TaskEnding::Done});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Get(), task->Result().Get());
    EXPECT_EQ(task->State(), TaskState::Done);
    EXPECT_EQ(task->Progress(), 1.0f);

    // A missing resource still ends Done, with no result.
    auto missing = manager.LoadResource<engine::SceneObject>("Popups/None");
    // Code that waits for completion has to use the done handler, because the result handler is
    // not called for a missing resource.
    bool resultSet = false;
    std::vector<TaskEnding> missingEndings;
    missing->SubscribeDone([&](TaskEnding e) { missingEndings.push_back(e); });
    missing->SubscribeResultSet([&](const engine::Ref<engine::SceneObject>&) { resultSet = true; });
    Frame();
    EXPECT_EQ(missingEndings, std::vector<TaskEnding>{TaskEnding::Done});
    EXPECT_FALSE(resultSet);
    EXPECT_FALSE(missing->Result());
    EXPECT_EQ(missing->Name(), "ResourceLoader:");
}

TEST_F(EngineAssetManagerTest, CancellingALoaderOnlyWarns) {
    AddLocal("Popups/Shop");
    auto task = manager.LoadResource<engine::SceneObject>("Popups/Shop");
    std::vector<TaskEnding> endings;
    // The handler given to Cancel is kept as one more done handler, so it receives Done and not
    // Cancelled, exactly once.
    task->Cancel([&](TaskEnding e) { endings.push_back(e); });
    EXPECT_TRUE(endings.empty());
    EXPECT_TRUE(Has("SceneManager:resource loader ResourceLoader:Local:Popups/Shop received Cancel, which is not supported!"));
    Frame();  // the next-frame report still comes, to the cancel's handler too
    EXPECT_EQ(endings, std::vector<TaskEnding>{TaskEnding::Done});
}

TEST_F(EngineAssetManagerTest, ABatchLoadCallsItsHandlerOnceBeforeReturning) {
    AddLocal("Popups/Shop");
    int calls = 0;
    ResourceDictionary received{AssetManagement::ResourceRef()};
    manager.LoadResources({"Popups/Shop", "Popups/Missing"}, [&](const ResourceDictionary& d) {
        ++calls;
        received = d;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(received.size(), 2u);
    EXPECT_EQ(received.Get("Popups/Shop").Get(), engine::Resources::LoadTemplate("Popups/Shop"));
    // A missing path keeps its key with an empty reference, so two requested paths give two
    // entries. A path that was not requested reads as empty too, so the reference alone does not
    // tell the two apart.
    EXPECT_TRUE(received.contains("Popups/Missing"));
    EXPECT_FALSE(received.Get("Popups/Missing"));
    EXPECT_FALSE(received.Get("never asked"));
    Frame();  // the loaders report again; the handler is not called again
    Frame();
    EXPECT_EQ(calls, 1);

    int emptyCalls = 0;
    manager.LoadResources({}, [&](const ResourceDictionary& d) {
        ++emptyCalls;
        EXPECT_TRUE(d.empty());
    });
    EXPECT_EQ(emptyCalls, 1);
}

TEST_F(EngineAssetManagerTest, ItIsReadyAtOnceAndItsCachersEndAtOnce) {
    ServiceResolver resolver(*engine::SceneObject::Create("Factory")->AddComponent<TaskQueue>(), 0);
    auto init = manager.GetInitializer(resolver);
    TaskEnding ending = TaskEnding::Cancelled;
    init->Start([&](TaskEnding e) { ending = e; }, 0);
    EXPECT_EQ(ending, TaskEnding::Done);

    for (auto factory : {manager.GetBundleCacher({"a", "b"}), manager.GetResourceCacher({"Popups/Shop"})}) {
        // The first MoveNext returns false, so a coroutine waiting on a cacher is not held up.
        engine::Routine routine = factory();
        EXPECT_FALSE(routine.MoveNext());
    }
}

TEST_F(EngineAssetManagerTest, TheKernelsOwnAssetManagersCascadeThroughItsFrameworkFolders) {
    AddKernelTemplate(nullptr);
    GameApplication* kernel = GameApplication::CreateOrGet();
    // No platform folder is registered here, so the cascade goes on to LocalFramework, which still
    // wins over the plain path.
    AddLocal("LocalFramework/Popups/Dialog");
    AddLocal("Popups/Dialog");
    EXPECT_EQ(kernel->AssetManager()->GetResource<engine::SceneObject>("Popups/Dialog", true)->name(),
              "Local:LocalFramework/Popups/Dialog");
    EXPECT_EQ(kernel->AssetManager()->GetResource<engine::SceneObject>("Popups/Dialog")->name(), "Local:Popups/Dialog");

    // The provider the kernel's resolver makes does the same.
    kernel->StartCoroutine(kernel->Init(false));
    // Init is a coroutine, so the test ticks until the log reports the service as prepared; the
    // assert stops the test if that does not happen.
    ASSERT_TRUE(zintar::testing::TickUntil([&] { return Has("done preparing service IAssetManager"); }));
    EXPECT_TRUE(Has("done preparing service IAssetManager: Done; provider is: EngineAssetManager"));
    EXPECT_EQ(kernel->AssetManager()->GetResource<engine::SceneObject>("Popups/Dialog", true)->name(),
              "Local:LocalFramework/Popups/Dialog");
}

}  // namespace
}  // namespace Zintar::testing
