// The bundle-backed asset manager against a real loopback HTTP server: the
// catalogue, downloads through the versioned cache, bundles held in memory
// and evicted by request frequency, and the fallback to packed resources.
#include "AssetsTestSupport.h"

#include <fstream>
#include <sstream>

#include "platform/bundles/Caching.h"

namespace Zintar::testing {
namespace {

using AssetManagement::AssetManager;
using AssetManagement::BundleManager;
using AssetManagement::ResourceDictionary;
using AssetManagement::ResourceRef;

using AssetsTest = AssetsFixture;

// Binary mode keeps the bytes as they are on disk. If the file cannot be opened the result is an
// empty string and no error is raised here, so the failure shows up later, when the bundle is
// loaded.
std::string ReadSampleBundle() {
    std::ifstream in(ZINTAR_SAMPLE_BUNDLE, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(AssetsTest, TheCatalogueComesFromTheConfiguredAddressAndTheLaterEntryWins) {
    // "UI/Shop" is listed under popups first and under items after it. The lookup must give items,
    // and the count is 2 because it counts distinct paths and not the three entries.
    ServeCatalog({{"popups", {{"UI/Shop", "Popups/Shop"}, {"UI/Quit", "Popups/Quit"}}},
                  {"items", {{"UI/Shop", "Items/ShopIcon"}}}});
    AssetManager* manager = StartManager();
    EXPECT_TRUE(Has("AssetManager:url " + server.Url("/api/assetcatalogs") + " requested"));
    // Only the start of the logged catalogue is compared, so the rest of its text may change
    // freely.
    EXPECT_TRUE(Has("AssetManager:received catalog: [{\"assetbundle_set\":"));
    EXPECT_TRUE(manager->CatalogReady());
    EXPECT_EQ(manager->GetBundleName("UI/Quit"), "popups");
    EXPECT_EQ(manager->GetAssetName("UI/Quit"), "Popups/Quit");
    EXPECT_EQ(manager->GetBundleName("UI/Shop"), "items");
    EXPECT_EQ(manager->GetAssetName("UI/Shop"), "Items/ShopIcon");
    // An unknown path gives an empty name and no error, so callers have to test for it.
    EXPECT_EQ(manager->GetBundleName("UI/Unknown"), "");
    EXPECT_EQ(manager->Catalog()->Count(), 2);
}

TEST_F(AssetsTest, RepliesThatAreNoCatalogueLeaveAnEmptyOneAndTheProviderReady) {
    struct Case {
        LoopbackHttpServer::Reply reply;
        std::string expected;
    };
    // An array is accepted whatever its elements are: the one with an unknown key is logged as
    // received and adds nothing. The 404 reply carries a valid empty array, which shows that the
    // status decides before the body does.
    const std::vector<Case> cases = {
        {{200, R"({"assetbundle_set": []})"}, "AssetManager:response is not a json array - no catalog will be available"},
        {{200, "[]"}, "AssetManager:received catalog: []"},
        {{200, "[{\"other\": 1}]"}, "AssetManager:received catalog: [{\"other\": 1}]"},
        {{200, "not json at all"}, "AssetManager:response is not a json array - no catalog will be available"},
        {{404, "[]"}, "AssetManager:failed to retrieve url - HTTP status 404"},
    };
    for (const auto& c : cases) {
        // Two cases expect the same message, so without clearing the journal the fourth could pass
        // on the text left by the first.
        journal->clear();
        server.On("GET", "/api/assetcatalogs", c.reply);
        AssetManager* manager = StartManager();
        EXPECT_TRUE(Has(c.expected)) << c.expected;
        // Ready means that the attempt has ended, not that it succeeded. Tasks wait for this
        // state, so a failed catalogue must reach it as well.
        EXPECT_TRUE(manager->CatalogReady());
        EXPECT_EQ(manager->Catalog()->Count(), 0);
        engine::DestroyImmediate(&manager->sceneObject());
    }

    // Nothing listening: a transport failure, then the same empty catalogue.
    int port = 0;
    {
        // The server lives just long enough to be given a port. After the block nothing listens
        // there, and a connection to it is refused.
        LoopbackHttpServer gone;
        port = gone.Port();
    }
    ConfigurationSource::Install(std::make_shared<FixedConfiguration>(nlohmann::json{
        {"assetBundles", {{"scheme", "http"}, {"assetServer", {{"ip", "127.0.0.1"}, {"port", port}}}}}}));
    journal->clear();
    AssetManager* manager = StartManager();
    EXPECT_TRUE(Has("AssetManager:failed to retrieve url - ConnectionRefused"));
    // After a transport failure the missing body is also reported as not being an array, so both
    // messages are expected.
    EXPECT_TRUE(Has("AssetManager:response is not a json array - no catalog will be available"));
    EXPECT_TRUE(manager->CatalogReady());
}

TEST_F(AssetsTest, AddressesDefaultToHttpsAndTakeOnlySoundConfiguration) {
    // Created directly and not through StartManager, so the addresses seen first are the
    // component's own defaults.
    auto* manager = engine::SceneObject::Create("Assets")->AddComponent<AssetManager>();
    EXPECT_EQ(manager->GetBundleUrl("popups"), "https://127.0.0.1:8080/popups.enginebundle");
    manager->ApplyConfiguration({{"scheme", "ftp"}, {"bundleServer", {{"ip", "10.0.0.2"}, {"port", 70000}}}});
    EXPECT_EQ(manager->GetBundleUrl("popups"), "https://127.0.0.1:8080/popups.enginebundle");
    EXPECT_TRUE(Has("configuration scheme \"ftp\" is not \"http\" or \"https\" - keeping https"));
    EXPECT_TRUE(Has("is not {\"ip\": text, \"port\": 1..65535} - keeping 127.0.0.1:8080"));
    // Plain http only for a loopback server: any other host is reached with https.
    manager->ApplyConfiguration({{"scheme", "http"}, {"bundleServer", {{"ip", "10.0.0.2"}, {"port", 81}}}});
    EXPECT_EQ(manager->GetBundleUrl("popups"), "https://10.0.0.2:81/popups.enginebundle");
    EXPECT_TRUE(Has("configuration scheme \"http\" is used only for loopback hosts - 10.0.0.2:81 is reached with https"));
    // No scheme is given here. The "http" of the previous call is still remembered, and it takes
    // effect now that the host is a loopback address.
    manager->ApplyConfiguration({{"bundleServer", {{"ip", "127.0.0.1"}, {"port", 81}}}});
    EXPECT_EQ(manager->GetBundleUrl("popups"), "http://127.0.0.1:81/popups.enginebundle");
    // Odd bytes in a refused value are logged, never thrown.
    EXPECT_NO_THROW(manager->ApplyConfiguration({{"scheme", {"\xFF"}}, {"assetServer", {{"ip", {"\xC0"}}}}}));
    EXPECT_TRUE(Has("configuration scheme [\"???\"] is not"));
    // Names are percent-encoded; names that could leave the bundle folder are refused.
    EXPECT_EQ(manager->GetBundleUrl("my bundle+é"), "http://127.0.0.1:81/my%20bundle%2B%C3%A9.enginebundle");
    // Two dots are refused anywhere in a name, as in "x..y", and not just as a path step. A
    // question mark or a hash would begin the query or the fragment of the address. The answer to
    // a refused name is an empty address.
    for (const std::string refused : {"a/b", "..", "x..y", "q?x", "h#x", ""})
        EXPECT_EQ(manager->GetBundleUrl(refused), "") << refused;
}

TEST_F(AssetsTest, AnAssetIsDownloadedOnceCachedOnDiskAndServedFromMemory) {
    // Two paths lead into the same bundle, so loading the second one shows that the bundle is
    // shared and not fetched per asset.
    ServeCatalog({{"sample", {{"UI/SamplePopup", "Popups/SamplePopup"}, {"UI/Item", "Items/SampleItem"}}}});
    server.On("GET", "/sample.enginebundle", {200, ReadSampleBundle()});
    AssetManager* manager = StartManager();

    auto task = Finish(manager->LoadResource<engine::SceneObject>("UI/SamplePopup"));
    ASSERT_TRUE(task->Result());
    // The raw pointer is kept to compare identity below: a later request hands out the same loaded
    // object and not a fresh copy.
    engine::SceneObject* popup = task->Result().Get();
    EXPECT_EQ(popup->name(), "SamplePopup");
    EXPECT_NE(popup->transform().Find("CloseButton"), nullptr);
    EXPECT_TRUE(Has("AssetManager:resource UI/SamplePopup requested - adding a loader task from bundle"));
    EXPECT_TRUE(Has("BundleManager:for bundle sample, full url is " + server.Url("/sample.enginebundle")));
    EXPECT_TRUE(Has("BundleManager:successfully retrieved bundle sample from " + server.Url("/sample.enginebundle")));
    EXPECT_TRUE(Has("BundleManager:caching version 0 of bundle sample"));
    EXPECT_TRUE(Has("AssetManager:requesting load of asset Popups/SamplePopup from bundle sample - waiting..."));
    EXPECT_TRUE(Has("AssetManager:finished loading asset UI/SamplePopup"));
    // No version was asked for, so the download is stored under version 0, keyed by its full
    // address.
    EXPECT_TRUE(engine::Caching::IsVersionCached(server.Url("/sample.enginebundle"), 0));

    // From memory now: synchronously, and as a task, without another download.
    EXPECT_EQ(manager->GetResource<engine::SceneObject>("UI/SamplePopup"), popup);
    EXPECT_TRUE(Has("AssetManager:resource UI/SamplePopup requested immediately, loaded from bundle sample in 0 seconds"));
    EXPECT_NE(Finish(manager->LoadResource<engine::SceneObject>("UI/Item"))->Result(), nullptr);
    EXPECT_EQ(RequestsFor("/sample.enginebundle"), 1u);
    const BundleManager::LoadedBundle* held = manager->FindLoadedBundle("sample");
    ASSERT_NE(held, nullptr);
    // The three requests are the first load, the immediate one and the load of "UI/Item". Serving
    // from memory counts too, because eviction works from this number.
    EXPECT_EQ(held->numRequests, 3);

    // Another manager (a later run) finds version 0 in the download cache.
    engine::DestroyImmediate(&manager->sceneObject());
    AssetManager* later = StartManager();
    EXPECT_NE(Finish(later->LoadResource<engine::SceneObject>("UI/SamplePopup"))->Result(), nullptr);
    EXPECT_EQ(RequestsFor("/sample.enginebundle"), 1u);
}

TEST_F(AssetsTest, ANewVersionReplacesTheHeldOneAndKeepsWhatWasLoadedFromIt) {
    ServeCatalog({{"hats", {{"Hat", "Hat"}}}});
    ServeBundle("hats", {"Hat"});
    AssetManager* manager = StartManager();
    auto first = Finish(manager->LoadResource<engine::SceneObject>("Hat"));
    engine::Ref<engine::SceneObject> oldHat = first->Result();
    ASSERT_TRUE(oldHat);
    // Remembered to show below that the replacement keeps the original time, so the request rate
    // of a bundle goes on across versions.
    const float firstHeld = manager->FindLoadedBundle("hats")->initialRequest;

    // The same address now answers with a different content. The frame that follows moves game
    // time on, so a start time set anew would differ from the one remembered.
    ServeBundle("hats", {"Hat", "Scarf"});
    Frame();
    std::shared_ptr<engine::AssetBundle> received;
    // Version 2 matches neither the held version 0 nor the one in the download cache, so this has
    // to go to the server.
    engine::RoutineHandle fetch = manager->GetBundle("hats", [&](const auto& bundle) { received = bundle; }, 2);
    ASSERT_TRUE(zintar::testing::TickUntil([&] { return fetch.isDone(); }));
    ASSERT_NE(received, nullptr);
    EXPECT_TRUE(received->Contains("Scarf"));
    EXPECT_TRUE(Has("BundleManager:New version (2) of bundle hats retrieved - unloading old version (0) and caching new one"));
    // The lookup by version is exact: 2 is found, while 0 gives null although a bundle of that
    // name is held.
    EXPECT_EQ(manager->GetBundle("hats", 2), received);
    EXPECT_EQ(manager->GetBundle("hats", 0), nullptr);
    EXPECT_EQ(manager->HeldBundleNames(), std::vector<std::string>{"hats"});
    EXPECT_EQ(manager->FindLoadedBundle("hats")->initialRequest, firstHeld);
    // The old bundle is unloaded without destroying the objects that came from it, so references
    // handed out earlier remain valid.
    EXPECT_TRUE(oldHat) << "objects loaded from the old version stay";
    EXPECT_EQ(RequestsFor("/hats.enginebundle"), 2u);
}

TEST_F(AssetsTest, HoldingMoreThanTheLimitEvictsTheLeastRequestedBundle) {
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> catalog;
    // Each bundle has one asset of the same name, so the catalogue path carries the bundle name to
    // keep them apart, as in "b1/asset".
    for (int i = 1; i <= 5; ++i) {
        const std::string name = "b" + std::to_string(i);
        ServeBundle(name, {"asset"});
        catalog.push_back({name, {{name + "/asset", "asset"}}});
    }
    ServeCatalog(catalog);
    AssetManager* manager = StartManager();
    ASSERT_EQ(manager->memoryCachedBundles, 3);
    auto hold = [&](const std::string& name) {
        // An assertion in a lambda leaves the lambda and not the test, so the name is added to the
        // message to tell which load failed.
        ASSERT_NE(Finish(manager->LoadResource<engine::SceneObject>(name + "/asset"))->Result(), nullptr) << name;
    };
    for (int i = 1; i <= 4; ++i) {
        hold("b" + std::to_string(i));
        // A frame between the loads gives the bundles different start times. A bundle first held
        // in the current frame is passed over by eviction.
        Frame();
    }
    // Requests from memory raise the frequency of b1, b3 and b4; b2 is the least requested.
    for (const char* name : {"b1/asset", "b3/asset", "b4/asset", "b1/asset"})
        ASSERT_NE(manager->GetResource<engine::SceneObject>(name), nullptr);
    // Four are held although the limit is 3. Loading b5 finds four, drops one and adds its own, so
    // the number settles at one above the limit.
    EXPECT_EQ(manager->HeldBundleNames(), (std::vector<std::string>{"b1", "b2", "b3", "b4"}));
    Frame();
    hold("b5");
    EXPECT_EQ(manager->HeldBundleNames(), (std::vector<std::string>{"b1", "b3", "b4", "b5"}));
    // An evicted bundle is fetched again (from the download cache) when asked for.
    hold("b2");
    EXPECT_EQ(manager->HeldBundleNames().size(), 4u);
    // One request in all for b2: its second load, after the eviction, was served from disk.
    EXPECT_EQ(RequestsFor("/b2.enginebundle"), 1u);
}

// Holds records with chosen request times to show the eviction's choice exactly.
class TestBundleManager final : public engine::CopyableComponent<TestBundleManager, BundleManager> {
public:
    // Writes a record straight into the list, with no download and no collection. The order of the
    // calls is the order of the list, and that decides which bundle goes first when two have the
    // same rate.
    void Hold(const std::string& name, float initialRequest, int numRequests) {
        LoadedBundle record;
        record.bundle = engine::AssetBundle::LoadFromText(zintar::testing::BundleText(name, {"a"}));
        record.initialRequest = record.lastRequest = initialRequest;
        record.numRequests = numRequests;
        bundles_.emplace_back(name, std::move(record));
    }
};

TEST_F(AssetsTest, EvictionPassesOverBundlesFirstHeldThisFrameAndTakesTheFirstOfATie) {
    auto* manager = engine::SceneObject::Create("Bundles")->AddComponent<TestBundleManager>();
    // Game time must have moved on by 1 s, so that a start time of now - 1 is not negative.
    for (int i = 0; i < 10; ++i) Frame();  // game time 1
    const float now = engine::Time::time();
    manager->Hold("busy", now - 1, 10);     // 10 per second
    manager->Hold("slowA", now - 1, 1);     // 1 per second
    manager->Hold("slowB", now - 1, 1);     // 1 per second: a tie, slowA is first
    manager->Hold("fresh", now, 1);         // infinite: first held this frame
    manager->CollectGarbage();
    // With four held and a limit of 3, one has to go. The rates are 10, 1, 1 and infinite, so
    // slowA leaves and the others keep their order.
    EXPECT_EQ(manager->HeldBundleNames(), (std::vector<std::string>{"busy", "slowB", "fresh"}));
    manager->CollectGarbage();  // at the limit: nothing happens
    EXPECT_EQ(manager->HeldBundleNames().size(), 3u);

    // When every bundle is new this frame, none can be picked.
    auto* fresh = engine::SceneObject::Create("Fresh")->AddComponent<TestBundleManager>();
    for (const char* name : {"a", "b", "c", "d", "e"}) fresh->Hold(name, now, 1);
    fresh->CollectGarbage();
    // All five rates are infinite and none is lower than another candidate, so the collection ends
    // without a choice. The limit can therefore be exceeded for a while, here 5 against 3.
    EXPECT_EQ(fresh->HeldBundleNames().size(), 5u);
}

TEST_F(AssetsTest, MissingBundlesAndAssetsFallBackToThePackedResources) {
    // The bundle "gone" is listed but not served, "thin" is served without one of its listed
    // assets, and the third path is in no bundle. These are the three separate points at which a
    // load turns to the packed resources.
    ServeCatalog({{"gone", {{"Gone/Popup", "Popup"}}}, {"thin", {{"Thin/Present", "Present"}, {"Thin/Absent", "Absent"}}}});
    ServeBundle("thin", {"Present"});
    for (const char* path : {"Gone/Popup", "Thin/Absent", "Uncatalogued/Popup"}) AddLocal(path);
    AssetManager* manager = StartManager();

    struct Case {
        std::string path;
        std::string warning;
    };
    const std::vector<Case> cases = {
        {"Gone/Popup", "AssetManager:unable to load bundle gone for asset Gone/Popup - will try to load locally"},
        {"Thin/Absent", "AssetManager:failed to retrieve asset Thin/Absent from bundle thin - will try to load locally"},
        {"Uncatalogued/Popup", "AssetManager:unable to find asset bundle for asset Uncatalogued/Popup"},
    };
    for (const auto& c : cases) {
        auto task = Finish(manager->LoadResource<engine::SceneObject>(c.path));
        ASSERT_TRUE(task->Result()) << c.path;
        // Packed objects carry the prefix "Local:", so the name tells which source answered.
        EXPECT_EQ(task->Result()->name(), "Local:" + c.path);
        EXPECT_TRUE(Has(c.warning)) << c.warning;
    }
    EXPECT_TRUE(Has("Assets:unable to retrieve bundle " + server.Url("/gone.enginebundle") + ":HTTP status 404"));

    // Synchronously there is no local road once the bundle is held: none.
    EXPECT_EQ(manager->GetResource<engine::SceneObject>("Thin/Absent"), nullptr);
    EXPECT_NE(manager->GetResource<engine::SceneObject>("Thin/Present"), nullptr);
    // Without a held bundle the packed resource is the answer.
    EXPECT_EQ(manager->GetResource<engine::SceneObject>("Gone/Popup")->name(), "Local:Gone/Popup");
    EXPECT_TRUE(Has("AssetManager:unable to obtain bundle gone from cache; loading Gone/Popup locally in 0 seconds"));

    // Nowhere at all: the task still ends Done, with no result.
    auto nowhere = manager->LoadResource<engine::SceneObject>("Nowhere");
    bool resultSet = false;
    // Subscribed before the task is run, so a result would be noticed. An empty outcome does not
    // fire the callback, so code waiting for the end has to watch the task's state.
    nowhere->SubscribeResultSet([&](const ResourceRef&) { resultSet = true; });
    Finish(nowhere);
    EXPECT_FALSE(nowhere->Result());
    EXPECT_FALSE(resultSet);
}

TEST_F(AssetsTest, TypedLoadsCheckTheTypeInTheBundleAndLocally) {
    // The bundle below names its component as text, so the type has to be registered under that
    // name before the bundle is loaded.
    engine::ComponentTypes::Register<Marker>("Marker");
    // Written out by hand because one asset needs a component and the other must have none.
    engine::BundleDocument document;
    document.name = "typed";
    document.assets.push_back({"Marked", {{"components", {{{"type", "Marker"}}}}}});
    document.assets.push_back({"Plain", nlohmann::json::object()});
    server.On("GET", "/typed.enginebundle", {200, document.ToText()});
    ServeCatalog({{"typed", {{"T/Marked", "Marked"}, {"T/Plain", "Plain"}}}});
    // The packed copy must have a Marker itself, or the typed fallback would find nothing to
    // return.
    AddLocal("T/Plain", true);
    AssetManager* manager = StartManager();

    auto marked = Finish(manager->LoadResource<Marker>("T/Marked"));
    ASSERT_TRUE(marked->Result());
    EXPECT_EQ(marked->Result()->sceneObject().name(), "Marked");
    // The bundle's asset is not a Marker: the task takes the packed one, GetResource gives none.
    auto plain = Finish(manager->LoadResource<Marker>("T/Plain"));
    ASSERT_TRUE(plain->Result());
    EXPECT_EQ(plain->Result()->sceneObject().name(), "Local:T/Plain");
    // The asset is there, as the next line shows by asking for a plain object. The null comes from
    // the type check, and the immediate request does not go on to the packed copy.
    EXPECT_EQ(manager->GetResource<Marker>("T/Plain"), nullptr);
    EXPECT_NE(manager->GetResource<engine::SceneObject>("T/Plain"), nullptr);
}

TEST_F(AssetsTest, RefusedBundleNamesAreLoggedAndNeverRequested) {
    const std::vector<std::string> names = {"../evil", "a/b", "q?x", "h#x"};
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> catalog;
    // Paths P0 to P3 each point to one refused name, so every name is tried through the normal
    // loading road.
    for (std::size_t i = 0; i < names.size(); ++i) catalog.push_back({names[i], {{"P" + std::to_string(i), "x"}}});
    ServeCatalog(catalog);
    AssetManager* manager = StartManager("Assets");
    // Counted after the start, so the catalogue request is already included and any further
    // request would be one for a bundle.
    const std::size_t before = server.Requests().size();
    for (std::size_t i = 0; i < names.size(); ++i) {
        AddLocal("P" + std::to_string(i));
        auto task = Finish(manager->LoadResource<engine::SceneObject>("P" + std::to_string(i)));
        EXPECT_TRUE(task->Result()) << "the packed resource still serves";
        EXPECT_TRUE(Has("Assets:bundle name " + names[i] + " refused")) << names[i];
    }
    EXPECT_EQ(server.Requests().size(), before);
    EXPECT_TRUE(manager->HeldBundleNames().empty());
}

TEST_F(AssetsTest, RequestsForABundleThatIsDownloadingShareTheDownload) {
    LoopbackHttpServer::Reply slow{200, zintar::testing::BundleText("shared", {"a", "b"})};
    // The delay keeps the download running while both tasks are started, so the second one meets
    // it unfinished.
    slow.delay = std::chrono::milliseconds(200);
    server.On("GET", "/shared.enginebundle", slow);
    ServeCatalog({{"shared", {{"A", "a"}, {"B", "b"}}}});
    AssetManager* manager = StartManager();
    auto a = manager->LoadResource<engine::SceneObject>("A");
    auto b = manager->LoadResource<engine::SceneObject>("B");
    a->Start(0);
    b->Start(0);
    ASSERT_TRUE(zintar::testing::TickUntil(
        [&] { return a->State() == TaskState::Done && b->State() == TaskState::Done; }));
    EXPECT_TRUE(a->Result());
    EXPECT_TRUE(b->Result());
    EXPECT_EQ(RequestsFor("/shared.enginebundle"), 1u);
    EXPECT_EQ(manager->HeldBundleNames(), std::vector<std::string>{"shared"});
    // One download but two requests: a task that waits for a running download still counts towards
    // the bundle's frequency.
    EXPECT_EQ(manager->FindLoadedBundle("shared")->numRequests, 2);
}

TEST_F(AssetsTest, CachersBringBundlesIntoMemoryInOrder) {
    ServeBundle("one", {"x"});
    ServeBundle("two", {"y"});
    ServeCatalog({{"one", {{"X", "x"}, {"X2", "x"}}}, {"two", {{"Y", "y"}}}});
    auto* early = engine::SceneObject::Create("Early")->AddComponent<AssetManager>();
    // The cacher call returns a function, and calling that gives the routine. Without a catalogue
    // the routine ends at its first step and does not wait for one.
    engine::Routine beforeCatalogue = early->GetResourceCacher({"X", "Y"})();
    EXPECT_FALSE(beforeCatalogue.MoveNext()) << "no catalogue yet: nothing to cache";

    AssetManager* manager = StartManager();
    // Any component can host the coroutine; the Marker has no other part in this test.
    auto host = engine::SceneObject::Create("Loader")->AddComponent<Marker>();
    // The paths resolve to the bundles two, one, one again and none. The repeat causes no second
    // download, the unknown path is passed over, and the held order follows the list given and not
    // the catalogue.
    engine::RoutineHandle routine = host->StartCoroutine(manager->GetResourceCacher({"Y", "X", "X2", "Unknown"})());
    ASSERT_TRUE(zintar::testing::TickUntil([&] { return routine.isDone(); }));
    EXPECT_EQ(manager->HeldBundleNames(), (std::vector<std::string>{"two", "one"}));
    EXPECT_EQ(RequestsFor("/one.enginebundle"), 1u);

    ServeBundle("three", {"z"});
    // This cacher takes bundle names instead of paths, so "three" loads without being in the
    // catalogue. The empty name is skipped, and "one" is already in memory.
    routine = host->StartCoroutine(manager->GetBundleCacher({"", "three", "one"})());
    ASSERT_TRUE(zintar::testing::TickUntil([&] { return routine.isDone(); }));
    EXPECT_EQ(manager->HeldBundleNames(), (std::vector<std::string>{"two", "one", "three"}));
    EXPECT_EQ(RequestsFor("/one.enginebundle"), 1u);
}

TEST_F(AssetsTest, WithoutMaintainingTheCacheEveryDownloadGoesToTheServer) {
    ServeBundle("fresh", {"x"});
    ServeCatalog({{"fresh", {{"X", "x"}}}});
    for (int run = 0; run < 2; ++run) {
        AssetManager* manager = StartManager();
        // Set before the first load, since that is where the download cache would be used. Each
        // run has its own manager, so memory cannot answer the second one either; with the cache
        // maintained the count below would be 1.
        manager->maintainBundleCache = false;
        EXPECT_TRUE(Finish(manager->LoadResource<engine::SceneObject>("X"))->Result());
        engine::DestroyImmediate(&manager->sceneObject());
    }
    EXPECT_EQ(RequestsFor("/fresh.enginebundle"), 2u);
}

TEST_F(AssetsTest, ABatchLoadFromBundlesAnswersOnceEveryTaskHasEnded) {
    ServeBundle("batch", {"a"});
    ServeCatalog({{"batch", {{"A", "a"}}}});
    AddLocal("Local");
    AssetManager* manager = StartManager();
    int calls = 0;
    // The argument is the value for names that are not found, here an empty reference.
    ResourceDictionary received{ResourceRef()};
    manager->LoadResources({"A", "Local", "Missing"}, [&](const ResourceDictionary& d) {
        ++calls;
        received = d;
    });
    // The callback must not run inside the call itself, even though one of the three needs no
    // download.
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(zintar::testing::TickUntil([&] { return calls > 0; }));
    // A few extra frames give a wrong second call the chance to show itself.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(received.Get("A")->name(), "aRoot");
    EXPECT_EQ(received.Get("Local")->name(), "Local:Local");
    // A resource found nowhere leaves an empty value and does not keep the batch from answering.
    EXPECT_FALSE(received.Get("Missing"));
}

TEST_F(AssetsTest, ATaskWaitsForTheCatalogueAndReportsTheBundleRequestsProgress) {
    ServeBundle("late", {"a"});
    ServeCatalog({{"late", {{"A", "a"}}}});
    auto* manager = engine::SceneObject::Create("Assets")->AddComponent<AssetManager>();
    auto task = manager->LoadResource<engine::SceneObject>("A");
    task->Start(0);
    // No initializer has run, so there is no catalogue to consult. The task stays started at
    // progress 0 and must not fall back to the packed resources or end early.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(task->State(), TaskState::Started);
    EXPECT_EQ(task->Progress(), 0.0f);

    ServiceResolver resolver(*manager, 0);
    // This fetches the catalogue. The waiting task then goes on by itself and needs no second
    // start.
    manager->GetInitializer(resolver)->Start(0);
    ASSERT_TRUE(zintar::testing::TickUntil([&] { return task->State() == TaskState::Done; }));
    EXPECT_EQ(task->Result()->name(), "aRoot");
    EXPECT_EQ(task->Progress(), 1.0f);
}

}  // namespace
}  // namespace Zintar::testing
