// Resource preloading through the kernel's asset manager: the scene entry that
// holds its scene back until its resources are loaded, and the loading-scene
// action that brings bundles into memory. With the engine's asset manager
// everything is at hand at once; with the bundle-backed one the kernel
// resolves from its template, it comes over a real loopback HTTP server.
#include "AssetsTestSupport.h"

#include "presentation/preloading/AssetPreloader.h"
#include "presentation/preloading/ResourcesLoader.h"

namespace Zintar::testing {
namespace {

using AssetManagement::AssetManager;
using SceneManager::AssetPreloader;
using SceneManager::ResourcesLoader;

struct PreloadingTest : AssetsFixture {
    // Needs the kernel template to be added beforehand, since the kernel's services are taken from
    // it. The start-up runs as a coroutine over several ticks, and the log line of the scene
    // manager tells when it has got far enough.
    GameApplication* StartKernel() {
        GameApplication* kernel = GameApplication::CreateOrGet();
        kernel->StartCoroutine(kernel->Init(false));
        // An EXPECT and not an ASSERT, because the fatal form can be used only in functions that
        // return void. A timeout marks the test as failed but lets it run on.
        EXPECT_TRUE(zintar::testing::TickUntil([&] { return Has("done preparing service ISceneManager"); }));
        return kernel;
    }
    // The kernel serves its own configuration: the addresses go into its documents.
    void WriteAddresses() {
        // The port is known only at run time, so the documents are written by the test. The same
        // server plays both the asset and the bundle server.
        nlohmann::json address = {{"ip", "127.0.0.1"}, {"port", server.Port()}};
        WriteResource("Framework/Config/assetBundles.json",
                      nlohmann::json{{"scheme", "http"}, {"assetServer", address}, {"bundleServer", address}}.dump());
    }
};

TEST_F(PreloadingTest, WithTheEngineAssetManagerTheEntryIsDoneInTheStepThatStartsTheLoad) {
    // No bundle manager is added to the template, so the kernel falls back on the engine's own
    // asset manager.
    AddKernelTemplate(nullptr);
    StartKernel();
    AddLocal("Popups/Shop", true);

    auto* preloader = engine::SceneObject::Create("Scene")->AddComponent<AssetPreloader>();
    // One name that exists and one that does not: a missing resource must not keep the entry from
    // being done.
    preloader->resourceNames = {"Popups/Shop", "Popups/Missing"};
    EXPECT_FALSE(preloader->Done());
    EXPECT_EQ(preloader->GetResource<engine::SceneObject>("Popups/Shop"), nullptr) << "nothing before the load";
    Frame();  // the entry starts
    EXPECT_TRUE(preloader->Done());
    // The same resource can be asked for as a component type. The pointers are equal, so the
    // preloader hands out the loaded resource itself and not a copy.
    EXPECT_EQ(preloader->GetResource<Marker>("Popups/Shop"), engine::Resources::Load<Marker>("Popups/Shop"));
    // Null comes back both for a listed name that could not be loaded and for a name that was
    // never listed, so callers cannot tell the two apart.
    EXPECT_EQ(preloader->GetResource<engine::SceneObject>("Popups/Missing"), nullptr);
    EXPECT_EQ(preloader->GetResource<engine::SceneObject>("Popups/Other"), nullptr);

    // An empty list is also finished after its first frame and leaves an empty result.
    auto* empty = engine::SceneObject::Create("Empty")->AddComponent<AssetPreloader>();
    Frame();
    EXPECT_TRUE(empty->Done());
    EXPECT_TRUE(empty->Resources().empty());
}

// No kernel is started, so there is no asset manager to ask. The entry reports itself done and
// logs the reason, because the scene waits for Done() and would otherwise never appear.
TEST_F(PreloadingTest, WithoutAKernelTheEntryIsDoneWithNothingRatherThanHoldingItsSceneForEver) {
    auto* preloader = engine::SceneObject::Create("Scene")->AddComponent<AssetPreloader>();
    preloader->resourceNames = {"Popups/Shop"};
    Frame();
    EXPECT_TRUE(preloader->Done());
    EXPECT_TRUE(preloader->Resources().empty());
    EXPECT_TRUE(Has("there is no asset manager; nothing is preloaded"));
}

TEST_F(PreloadingTest, TheLoaderReportsItsProgressOnceItsRoutineIsBuilt) {
    AddKernelTemplate(nullptr);
    StartKernel();
    auto* loader = engine::SceneObject::Create("Loading")->AddComponent<ResourcesLoader>();
    loader->bundleLists = {StringListAsset{{"a", "b"}}};
    EXPECT_EQ(loader->Name(), "Loading");
    EXPECT_EQ(loader->Progress(), 0.0f);
    // Action() returns a factory and not a running routine. Calling the factory builds the
    // routine, and that call moves the progress from 0 to 1, so the value says nothing about how
    // much has been loaded.
    EnumeratorFactory action = loader->Action();
    EXPECT_EQ(loader->Progress(), 0.0f) << "reading the action builds nothing yet";
    engine::Routine routine = action();
    EXPECT_EQ(loader->Progress(), 1.0f) << "before the routine has run a step";
    // False on the first step means the routine ends at once: the two listed bundles cause no
    // waiting with this asset manager.
    EXPECT_FALSE(routine.MoveNext()) << "the engine's asset manager holds no bundles";
}

TEST_F(PreloadingTest, TheKernelServesTheBundleManagerFromItsTemplateAndPreloadsComeFromBundles) {
    // The addresses must be in the configuration before the kernel starts, because the bundle
    // manager fetches its catalog during that start.
    WriteAddresses();
    ServeBundle("ui", {"Hud", "Menu"});
    ServeBundle("extra", {"Banner"});
    // For each bundle the catalog maps a resource name to the asset inside it, so "UI/Hud" is
    // found as "Hud" in the bundle "ui".
    ServeCatalog({{"ui", {{"UI/Hud", "Hud"}, {"UI/Menu", "Menu"}}}, {"extra", {{"UI/Banner", "Banner"}}}});
    AddKernelTemplate([](engine::SceneObject& root) { root.AddComponent<AssetManager>(); });
    GameApplication* kernel = StartKernel();
    EXPECT_TRUE(Has("done preparing service IAssetManager: Done; provider is: AssetManager"));
    // The kernel gives out the interface. The cast shows that the bundle manager from the template
    // is behind it, and gives access to its catalog and held bundles.
    auto* manager = dynamic_cast<AssetManager*>(kernel->AssetManager().get());
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->CatalogReady());
    EXPECT_EQ(manager->GetBundleName("UI/Banner"), "extra");

    // The loading scene's action: bundles of the lists, each once.
    auto* loader = engine::SceneObject::Create("Loading")->AddComponent<ResourcesLoader>();
    // Resource names are turned into bundle names first. "UI/Hud" and "UI/Menu" both lead to "ui",
    // the unknown name leads to none, and "extra" is named directly. Two bundles are held in the
    // end, and "ui" is requested once.
    loader->resourceLists = {StringListAsset{{"UI/Hud"}}, StringListAsset{{"UI/Menu", "UI/Unknown"}}};
    loader->bundleLists = {StringListAsset{{"extra"}}};
    // The loader gives out a routine but does not run it, so another component is needed to host
    // the coroutine.
    auto* host = engine::SceneObject::Create("Host")->AddComponent<Marker>();
    // The first call gets the factory and the second builds the routine, which is why the progress
    // already reads 1 before any bundle has arrived.
    engine::RoutineHandle run = host->StartCoroutine(loader->Action()());
    EXPECT_EQ(loader->Progress(), 1.0f);
    ASSERT_TRUE(zintar::testing::TickUntil([&] { return run.isDone(); }));
    EXPECT_EQ(manager->HeldBundleNames(), (std::vector<std::string>{"extra", "ui"}));
    EXPECT_EQ(RequestsFor("/ui.enginebundle"), 1u);

    // A preloader in the next scene loads over frames and then serves from the bundles.
    auto* preloader = engine::SceneObject::Create("Scene")->AddComponent<AssetPreloader>();
    // The last name is not in the catalog. The entry must still finish, with null for that name.
    preloader->resourceNames = {"UI/Hud", "UI/Banner", "UI/Nowhere"};
    Frame();
    EXPECT_FALSE(preloader->Done()) << "bundle loads take frames";
    ASSERT_TRUE(zintar::testing::TickUntil([&] { return preloader->Done(); }));
    ASSERT_NE(preloader->GetResource<engine::SceneObject>("UI/Hud"), nullptr);
    // The name is that of the root object stored in the bundle, not the resource name, which shows
    // that the object really came from there.
    EXPECT_EQ(preloader->GetResource<engine::SceneObject>("UI/Hud")->name(), "HudRoot");
    EXPECT_EQ(preloader->GetResource<engine::SceneObject>("UI/Banner")->name(), "BannerRoot");
    EXPECT_EQ(preloader->GetResource<engine::SceneObject>("UI/Nowhere"), nullptr);
    // Still one request for each bundle: the loader's bundles stayed in memory, and the preloader
    // was served from them without another download.
    EXPECT_EQ(RequestsFor("/ui.enginebundle"), 1u);
    EXPECT_EQ(RequestsFor("/extra.enginebundle"), 1u);
}

}  // namespace
}  // namespace Zintar::testing

namespace Zintar::testing {
namespace {

TEST_F(PreloadingTest, DescriptionsSetTheComponentsSettingsAndRefuseMalformedOnes) {
    // The descriptions name their components as text, so each type has to be registered before a
    // template that uses it is loaded.
    AssetManager::RegisterComponentType();
    AssetPreloader::RegisterComponentType();
    ResourcesLoader::RegisterComponentType();
    engine::ResourceFiles::AddTemplate("Framework/Kernel", nlohmann::json::parse(R"({
        "components": [
          {"type": "AssetManager", "settings": {"memoryCachedBundles": 5, "maintainBundleCache": false,
             "scheme": "http", "assetServerAddress": {"ip": "10.0.0.1", "port": 9000},
             "bundleServerAddress": {"ip": "10.0.0.2", "port": 9001}}},
          {"type": "AssetPreloader", "settings": {"resourceNames": ["UI/Hud", "UI/Menu"]}},
          {"type": "ResourcesLoader", "settings": {"resourceLists": [{"strings": ["UI/Hud"]}],
             "bundleLists": [{"strings": ["ui", "extra"]}, {"strings": []}]}}
        ]})"));
    engine::SceneObject* kernel = engine::ResourceFiles::LoadTemplate("Framework/Kernel");
    ASSERT_NE(kernel, nullptr);
    auto* manager = kernel->GetComponent<AssetManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->memoryCachedBundles, 5);
    EXPECT_FALSE(manager->maintainBundleCache);
    EXPECT_EQ(manager->assetServerAddress, ServerAddress("10.0.0.1", 9000));
    // The setting keeps the value as it was written. The rule about the scheme is applied when a
    // URL is built, so "http" here and "https" in the URL below do not contradict each other.
    EXPECT_EQ(manager->scheme, "http");
    // Plain http is used for loopback servers only.
    EXPECT_EQ(manager->GetBundleUrl("ui"), "https://10.0.0.2:9001/ui.enginebundle");
    EXPECT_EQ(kernel->GetComponent<AssetPreloader>()->resourceNames, (std::vector<std::string>{"UI/Hud", "UI/Menu"}));
    auto* loader = kernel->GetComponent<ResourcesLoader>();
    // The second list is empty but still counts: lists are kept one for one as described and are
    // not dropped.
    ASSERT_EQ(loader->bundleLists.size(), 2u);
    EXPECT_EQ(loader->bundleLists[0].strings, (std::vector<std::string>{"ui", "extra"}));
    EXPECT_EQ(loader->resourceLists[0].strings, std::vector<std::string>{"UI/Hud"});

    // Created after the good template has been loaded, so the errors found below come from the
    // malformed one.
    engine::LogCapture log;
    // Two kinds of mistake: a scheme that is not supported, and a bare string where an object with
    // a "strings" list is expected.
    engine::ResourceFiles::AddTemplate("Framework/Bad", nlohmann::json::parse(R"({
        "components": [
          {"type": "AssetManager", "settings": {"scheme": "ftp"}},
          {"type": "ResourcesLoader", "settings": {"bundleLists": ["ui"]}}
        ]})"));
    engine::SceneObject* bad = engine::ResourceFiles::LoadTemplate("Framework/Bad");
    // A malformed setting does not make the whole template fail. The object is still created, the
    // component with the refused settings is left out, and an error naming the setting is logged.
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->GetComponent<AssetManager>(), nullptr);
    EXPECT_EQ(bad->GetComponent<ResourcesLoader>(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "\"scheme\" must be \"http\" or \"https\""));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "\"bundleLists\" must be a list of"));
}

}  // namespace
}  // namespace Zintar::testing
