// Property, asset, url and collectible lookups, and the shop pictures moved
// from the scene's image holder, with scenes loaded and frames stepped.
#include <gtest/gtest.h>

#include "ItemFixture.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"

namespace Zintar::testing {
namespace {

// The rows repeat ids on purpose, with different values, so each lookup shows whether it takes the
// first match, the last one or the first of the right type.
class LookupsTest : public ItemServicesTest {
protected:
    void SetUp() override {
        ItemServicesTest::SetUp();
        // Free has itemType 2 and two entries each for "url" and "title". Its first "unlock" asset
        // has type 1 and the next two have type 0. Plain has a url but no itemType and no assets.
        Rows("item_config",
             nlohmann::json::array(
                 {Item("Free", "Shop", 1,
                       {{"itemType", 2},
                        {"properties", {Property("url", "https://first.example"), Property("title", "Free coins"),
                                        Property("url", "https://last.example"), Property("title", "Second")}},
                        {"assets", {Asset("unlock", 1, "Templates/Unlock"), Asset("unlock", 0, "Images/Unlock"),
                                    Asset("unlock", 0, "Images/Later")}}}),
                  Item("Plain", "Shop", 2, {{"properties", {Property("url", "https://plain.example")}}})}));
        Rows("item_group_config",
             nlohmann::json::array({Group("Gifts", "Shop", 1, {"Free"},
                                          {Property("unlockDescription", "A gift"), Property("unlockDescription", "x")})}));
        // The Group helper has no field for assets, so this row is written as raw JSON with only
        // the fields the asset lookup needs.
        RawRow("item_group_config", "Pictured",
               nlohmann::json{{"id", "Pictured"},
                              {"assets", {Asset("unlockImage", 3, "server/pic"), Asset("unlockImage", 0, "Images/Gate")}}}
                   .dump());
        // Medal has two reward images of different types with another asset between them; Bare has
        // an empty list.
        Rows("collectible_config",
             nlohmann::json::array({{{"id", "Medal"},
                                     {"assets", {Asset("rewardImage", 0, "Images/Medal1"), Asset("other", 0, "x"),
                                                 Asset("rewardImage", 3, "Images/Medal2")}}},
                                    {{"id", "Bare"}, {"assets", nlohmann::json::array()}}}));
        Start();
    }
};

TEST_F(LookupsTest, PropertiesTakeTheFirstMatchAndUrlsTheLastOfAFreeItem) {
    const auto free = ItemRow("Free");
    // "Free coins" comes before "Second" and is taken. An id that is not there gives an empty
    // string, for items and for groups.
    EXPECT_EQ(services->GetPropertyFromItemDataById(*free, "title"), "Free coins");
    EXPECT_EQ(services->GetPropertyFromItemDataById(*free, "missing"), "");
    EXPECT_EQ(services->GetPropertyFromItemGroupDataById(*GroupRow("Gifts"), "unlockDescription"), "A gift");
    EXPECT_EQ(services->GetPropertyFromItemGroupDataById(*GroupRow("Gifts"), "none"), "");
    // Unlike the title, the url is taken from the last match, so the same item answers one lookup
    // from the front and the other from the back.
    EXPECT_EQ(services->GetUrlForFreeItem(*free), "https://last.example");
    // Only rewards carry a link.
    EXPECT_EQ(services->GetUrlForFreeItem(*ItemRow("Plain")), "");
}

TEST_F(LookupsTest, AssetsAreImagesOnlyAndAWrongTypeIsReportedAndPassedOver) {
    engine::LogCapture log;
    // The type 1 entry is reported and skipped, then the first type 0 entry ends the search, so
    // "Images/Later" is not used.
    EXPECT_EQ(services->GetAssetFromItemDataById(*ItemRow("Free"), "unlock"), "Images/Unlock");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error,
                             "Unlock image in unlocked popup have a wrong type in editor! Check in item editor for id: "
                             "Free - unlock"));
    // The same rule for groups: type 3 is reported, and the type 0 entry after it is returned.
    EXPECT_EQ(services->GetAssetFromItemGroupDataById(*GroupRow("Pictured"), "unlockImage"), "Images/Gate");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error,
                             "Unlock image in unlocked popup have a wrong type in editor! Check in group item editor "
                             "for id: Pictured - unlockImage"));
    EXPECT_EQ(services->GetAssetFromItemDataById(*ItemRow("Plain"), "unlock"), "");
}

TEST_F(LookupsTest, ACollectiblesPrizePictureIsItsLastRewardImage) {
    // Here type 3 is accepted as well as type 0. The later rewardImage replaces the earlier one,
    // and the asset with another id is ignored.
    EXPECT_EQ(services->GetCollectibleRewardImage("Medal"), "Images/Medal2");
    EXPECT_EQ(services->GetCollectibleRewardImage("Bare"), "");
    // An unknown id is reported by the model and has no picture.
    engine::LogCapture log;
    EXPECT_EQ(services->GetCollectibleRewardImage("Nothing"), "");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "Nothing"));
}

// Each test loads a registered scene, which creates its holder objects, and then lets the services
// find a holder and move a picture from it. The popup stands for the place in the shop where the
// picture is shown.
class ImagesTest : public ItemServicesTest {
protected:
    void SetUp() override {
        ItemServicesTest::SetUp();
        Start();
        // The functions given here build a scene's objects when it is loaded, so loading Map twice
        // gives a new holder each time. Corridor has no holder, and Other has one under a scene
        // name the services do not serve.
        engine::SceneManager::AddScene("Map", [] { Holder<MapImagesHolder>("MapImagesHolder", "Coin"); });
        engine::SceneManager::AddScene("Corridor", [] { engine::SceneObject::Create("Nothing here"); });
        engine::SceneManager::AddScene("Game", [] { Holder<LevelImagesHolder>("LevelImagesHolder", "Pizza"); });
        engine::SceneManager::AddScene("Other", [] { Holder<LevelImagesHolder>("LevelImagesHolder", "Stray"); });
    }
    // Scenes and engine state are static and would otherwise carry over into the next test.
    void TearDown() override {
        engine::Engine::ResetForTests();
        engine::SceneManager::ResetForTests();
        ItemServicesTest::TearDown();
    }

    // A holder object whose pictures "<prefix>1", "<prefix>2" are its children;
    // its list also has an empty entry first.
    template <class H>
    static void Holder(const char* objectName, const std::string& prefix) {
        auto* object = engine::SceneObject::Create(objectName);
        auto* holder = object->AddComponent<H>();
        // The two holder types name their lists differently, so the member is chosen at compile
        // time. The reference return type is needed: the pictures must go into the holder's own
        // list, not into a copy.
        auto& list = [&]() -> std::vector<engine::Ref<engine::Image>>& {
            if constexpr (std::is_same_v<H, MapImagesHolder>) return holder->shopImages;
            else return holder->levelImages;
        }();
        // A search by name has to step over this null entry before it reaches the first picture.
        list.push_back(nullptr);
        for (int i = 1; i <= 2; ++i) {
            auto* picture = engine::SceneObject::Create(prefix + std::to_string(i), &object->transform());
            // Position and scale differ from zero and one, so a move that failed to reset them
            // would show.
            picture->transform().SetLocalPosition({5, 6, 0});
            picture->transform().SetLocalScale({2, 2, 2});
            list.emplace_back(picture->AddComponent<engine::Image>());
        }
    }
    // Steps one frame after the load, so that the scene is in place before a test looks for its
    // objects.
    static void Load(const char* scene) {
        ASSERT_TRUE(engine::SceneManager::LoadScene(scene));
        engine::Engine::Instance().Tick(0.1f);
    }
    // Placed away from the origin, so a picture that kept its old world position would not have a
    // local position of zero.
    static engine::SceneObject* PopupHolder() {
        auto* holder = engine::SceneObject::Create("Popup");
        holder->transform().SetLocalPosition({100, 0, 0});
        return holder;
    }
};

TEST_F(ImagesTest, OnTheMapAPictureMovesFromTheHolderUnderThePopup) {
    Load("Map");
    // Looks for the holder of the current scene only, so on the map the level holder stays empty.
    services->Init();
    ASSERT_TRUE(services->mapImagesHolder);
    EXPECT_FALSE(services->levelImagesHolder);

    auto* popup = PopupHolder();
    services->SetImageOnItemHolder(popup, "Coin2");
    ASSERT_EQ(popup->transform().childCount(), 1);
    auto& picture = *popup->transform().GetChild(0);
    EXPECT_EQ(picture.name(), "Coin2");
    // The picture had position (5, 6, 0) and scale 2 under its old parent; both are reset relative
    // to the popup.
    EXPECT_EQ(picture.localPosition(), engine::Vector3::zero());
    EXPECT_EQ(picture.localScale(), engine::Vector3::one());
    // Moved, not copied: the holder keeps only Coin1.
    EXPECT_EQ(engine::SceneObject::Find("MapImagesHolder")->transform().childCount(), 1);

    engine::LogCapture log;
    // Pizza1 belongs to the holder of the Game scene, so on the map no picture has that name.
    services->SetImageOnItemHolder(popup, "Pizza1");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error,
                             "Item image have a wrong name in editor! Is not found in MapImagesHolder or "
                             "LevelImagesHolder! (Pizza1)"));
    services->SetImageOnItemHolder(nullptr, "Coin1");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "holder = null in SetImageOnItemHolder"));
    services->SetImageOnItemHolder(popup, "");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "imageName = string.Empty in SetImageOnItemHolder"));
    // The unknown name, the null holder and the empty name were each reported and placed nothing:
    // Coin2 is still the only child.
    EXPECT_EQ(popup->transform().childCount(), 1);
}

TEST_F(ImagesTest, InALevelTheLevelHolderServesAndAnUnloadedHolderIsFoundAgain) {
    Load("Map");
    services->Init();
    Load("Game");
    // The map's holder went with its scene; the level's is found on first use.
    EXPECT_FALSE(services->mapImagesHolder);
    auto* popup = PopupHolder();
    // Init has not been called since Game was loaded; this call has to look up the level holder
    // itself.
    services->SetImageOnItemHolder(popup, "Pizza1");
    ASSERT_EQ(popup->transform().childCount(), 1);
    EXPECT_EQ(popup->transform().GetChild(0)->name(), "Pizza1");
    EXPECT_TRUE(services->levelImagesHolder);

    // Back on the map: Init finds the new map holder; the cached one stays while it lives.
    Load("Map");
    EXPECT_FALSE(services->levelImagesHolder);
    services->Init();
    auto* first = services->mapImagesHolder.Get();
    ASSERT_NE(first, nullptr);
    // Calling Init again in the same scene keeps the holder already found, so repeated calls do no
    // harm.
    services->Init();
    EXPECT_EQ(services->mapImagesHolder.Get(), first);
}

TEST_F(ImagesTest, ScenesWithoutAHolderOrOutsideTheThreeNamesPlaceNothing) {
    Load("Corridor");
    auto* popup = PopupHolder();
    engine::LogCapture log;
    // In Corridor the map's holder is the one expected, and the scene lacks it, so the call logs
    // an error and leaves the popup empty.
    services->SetImageOnItemHolder(popup, "Coin1");
    EXPECT_EQ(popup->transform().childCount(), 0);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "has no MapImagesHolder"));

    // Nothing is looked for in another scene, though it has an object of that name.
    Load("Other");
    // The scene name decides before any search by object name. Other has a LevelImagesHolder with
    // a picture Stray1, yet neither Init nor the placing call picks it up.
    services->Init();
    EXPECT_FALSE(services->levelImagesHolder);
    auto* otherPopup = PopupHolder();
    services->SetImageOnItemHolder(otherPopup, "Stray1");
    EXPECT_EQ(otherPopup->transform().childCount(), 0);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "has no LevelImagesHolder"));
}

TEST_F(ImagesTest, ADuplicateIsPlacedScaledAndAnchoredAtTheHoldersOrigin) {
    auto* prize = engine::SceneObject::Create("Prize");
    prize->transform().SetLocalPosition({3, 4, 5});
    // One original has a RectTransform and the other a plain transform, because the duplicate's
    // position is reset in a different way for each.
    auto* rect = prize->AddComponent<engine::RectTransform>();
    rect->SetAnchoredPosition({30, 40});
    auto* plain = engine::SceneObject::Create("Plain");
    plain->transform().SetLocalPosition({3, 4, 5});
    auto* popup = PopupHolder();

    services->SetImageDuplicateOnItemHolder(popup, prize, 0.7f);
    services->SetImageDuplicateOnItemHolder(popup, plain, 1.0f);
    ASSERT_EQ(popup->transform().childCount(), 2);
    auto& copy = *popup->transform().GetChild(0);
    // The suffix shows that the child is a copy and not the original moved under the popup.
    EXPECT_EQ(copy.name(), "Prize(Clone)");
    // The factor applies to x and y only; z stays at 1.
    EXPECT_EQ(copy.localScale(), engine::Vector3(0.7f, 0.7f, 1.0f));
    // The anchored position (30, 40) of the original becomes (0, 0) in the copy. The plain
    // duplicate is checked by its local position instead, which goes from (3, 4, 5) to zero.
    EXPECT_EQ(copy.sceneObject().GetComponent<engine::RectTransform>()->anchoredPosition(), engine::Vector2(0, 0));
    EXPECT_EQ(popup->transform().GetChild(1)->localPosition(), engine::Vector3::zero());
    // The original stays where it was.
    EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(30, 40));

    engine::LogCapture log;
    // A null holder and a null image are both reported and skipped, so the popup keeps its two
    // children.
    services->SetImageDuplicateOnItemHolder(nullptr, prize, 1.0f);
    services->SetImageDuplicateOnItemHolder(popup, nullptr, 1.0f);
    EXPECT_EQ(popup->transform().childCount(), 2);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "SetImageDuplicateOnItemHolder"));
}

}  // namespace
}  // namespace Zintar::testing
