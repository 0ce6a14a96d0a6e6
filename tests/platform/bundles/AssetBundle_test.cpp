// Loaded bundles: templates built once under their own dormant holder, typed
// loads, asynchronous loads and the two kinds of unloading.
#include <gtest/gtest.h>

#include "BundleTestSupport.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ResourceFiles.h"

using zintar::testing::BundleText;

namespace {

// Declares no behaviour of its own. The typed-load test registers it as the component type to look
// for, and the asynchronous test uses it only to host a routine.
class Marker final : public engine::CopyableComponent<Marker> {};

struct AssetBundleTest : ::testing::Test {
    // Component type registrations are static state, so the one made for Marker is dropped here
    // and cannot reach the next test.
    void TearDown() override { engine::ComponentTypes::ResetForTests(); }
};

// The results go through shared pointers that the coroutine holds by value, so they stay valid
// whichever of the test body and the routine ends first.
engine::Routine WaitForAsset(std::shared_ptr<engine::AssetBundleRequest> request, std::shared_ptr<int> frames,
                             std::shared_ptr<engine::SceneObject*> asset) {
    co_yield request;
    *frames = static_cast<int>(engine::Engine::Instance().frame());
    *asset = request->asset();
}

}  // namespace

TEST_F(AssetBundleTest, BuildsEachTemplateOnceUnderADormantPersistentHolder) {
    auto bundle = engine::AssetBundle::LoadFromText(BundleText("popups", {"Popups/Shop", "Popups/Quit"}));
    EXPECT_EQ(bundle->name(), "popups");
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"Popups/Shop", "Popups/Quit"}));
    EXPECT_TRUE(bundle->Contains("Popups/Quit"));
    EXPECT_FALSE(bundle->Contains("Popups"));

    engine::SceneObject* shop = bundle->LoadAsset("Popups/Shop");
    ASSERT_NE(shop, nullptr);
    // BundleText names each root after its asset plus "Root", so the object's name differs from
    // the key that loads it.
    EXPECT_EQ(shop->name(), "Popups/ShopRoot");
    EXPECT_EQ(bundle->LoadAsset("Popups/Shop"), shop);
    EXPECT_FALSE(shop->activeInHierarchy());
    EXPECT_TRUE(shop->isPersistent());
    EXPECT_NE(shop->transform().Find("Child"), nullptr);
    EXPECT_EQ(bundle->LoadAsset("Popups/Missing"), nullptr);

    // A copy of the template is a live object of the scene.
    engine::SceneObject* copy = engine::Instantiate(*shop);
    EXPECT_TRUE(copy->activeInHierarchy());
}

TEST_F(AssetBundleTest, TypedLoadsAnswerOnlyForTheComponentsTheRootCarries) {
    engine::ComponentTypes::Register<Marker>("Marker");
    engine::BundleDocument document;
    document.name = "typed";
    // The first root lists one component of the registered type and the second is an empty
    // description, so the typed load meets a root with the component and one without.
    document.assets.push_back({"marked", {{"components", {{{"type", "Marker"}}}}}});
    document.assets.push_back({"plain", nlohmann::json::object()});
    auto bundle = engine::AssetBundle::LoadFromText(document.ToText());
    EXPECT_NE(bundle->LoadAsset<Marker>("marked"), nullptr);
    EXPECT_EQ(bundle->LoadAsset<Marker>("plain"), nullptr);
    // Asking for the SceneObject itself needs no component, so the asset that gave null for Marker
    // is found here.
    EXPECT_NE(bundle->LoadAsset<engine::SceneObject>("plain"), nullptr);
}

TEST_F(AssetBundleTest, AnAsynchronousLoadResumesItsRoutineInTheNextFrame) {
    auto bundle = engine::AssetBundle::LoadFromText(BundleText("popups", {"Popups/Shop"}));
    auto host = engine::SceneObject::Create("Host")->AddComponent<Marker>();
    // No frame is numbered -1, so this value still in place shows that the routine has not passed
    // its wait.
    auto frames = std::make_shared<int>(-1);
    auto asset = std::make_shared<engine::SceneObject*>(nullptr);
    const auto started = engine::Engine::Instance().frame();
    host->StartCoroutine(WaitForAsset(bundle->LoadAssetAsync("Popups/Shop"), frames, asset));
    EXPECT_EQ(*frames, -1);
    zintar::testing::Frames(1);
    EXPECT_EQ(*frames, started + 1);
    EXPECT_EQ(*asset, bundle->LoadAsset("Popups/Shop"));
    // An unknown name still gives a request object, and its asset reads null without a frame in
    // between.
    EXPECT_EQ(bundle->LoadAssetAsync("nothing")->asset(), nullptr);
}

TEST_F(AssetBundleTest, UnloadingKeepsOrDestroysWhatWasLoaded) {
    auto keep = engine::AssetBundle::LoadFromText(BundleText("keep", {"a", "b"}));
    // Only "a" is loaded before the unload, so the checks below cover both a loaded name and one
    // not asked for until afterwards.
    engine::Ref<engine::SceneObject> kept(keep->LoadAsset("a"));
    keep->Unload(false);
    EXPECT_TRUE(keep->isUnloaded());
    EXPECT_TRUE(kept);
    EXPECT_EQ(keep->LoadAsset("a"), nullptr);
    EXPECT_EQ(keep->LoadAsset("b"), nullptr);
    EXPECT_TRUE(keep->GetAllAssetNames().empty());

    auto drop = engine::AssetBundle::LoadFromText(BundleText("drop", {"a"}));
    engine::Ref<engine::SceneObject> dropped(drop->LoadAsset("a"));
    drop->Unload(true);
    EXPECT_FALSE(dropped);
    EXPECT_TRUE(kept);  // another bundle's objects are untouched
}
