// The shipped corridor: the corridor and HUD scenes of content/scenes, the
// door templates and the shipped door rows, played headless: the doors stand
// in the corridor, a swipe walks to the next door, the first door takes a new
// player into level 1, and the second opens with three caps and is entered;
// every locked door is sold in the store and pictured for its popup.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "../corridor/CorridorWorld.h"
#include "contracts/map/MapImagesHolder.h"
#include "contracts/map/MapSignals.h"
#include "contracts/popups/RewardPopupSignals.h"
#include "contracts/popups/ShopSignals.h"
#include "map/board/MapComponentTypes.h"
#include "map/corridor/CorridorComponentTypes.h"
#include "map/hud/HudComponentTypes.h"
#include "map/hud/UIMap.h"
#include "foundation/scene/ObjectPool.h"
#include "platform/engine/MediaComponentTypes.h"
#include "platform/engine/WorldComponentTypes.h"
#include "popups/notices/NoticeComponentTypes.h"
#include "popups/shop/ShopComponentTypes.h"
#include "popups/story/StoryComponentTypes.h"
#include "levelflow/scene/LevelUIAnimEvents.h"
#include "platform/engine/ResourceFiles.h"

namespace Zintar::testing {
namespace {

// Resolves the path below ZINTAR_CONTENT_DIR, or below "content" in the working directory when the
// variable is unset: "streaming/vexa.json" becomes content/streaming/vexa.json. A file that can't
// be opened gives the parser no input, so parse throws and the test fails there.
nlohmann::json ShippedFile(const std::string& path) {
    const char* content = std::getenv("ZINTAR_CONTENT_DIR");
    std::ifstream in(std::string(content ? content : "content") + "/" + path);
    return nlohmann::json::parse(in);
}

nlohmann::json ShippedRows(const std::string& table) { return ShippedFile("db/rows/" + table + ".json"); }

// Swaps the fixture's made-up catalogue for the shipped rows and lets the shipped scenes bring
// their own camera, doors and controller. Tests here use shipped and ShippedX; the inherited rig,
// doors and RigX stay unset.
struct ShippedCorridor : CorridorTest {
    void SetUp() override {
        CorridorTest::SetUp();
        // The base set-up has already filled these three tables with its own doors and levels.
        // They are emptied first so that no made-up row is left beside the shipped ones.
        for (const char* table : {"item_config", "item_group_config", "map_config"}) {
            Sql(Local(), std::string("DELETE FROM ") + table);
            Rows(table, ShippedRows(table));
        }
        // Scene descriptions refer to components by registered name, so every type the two scenes
        // use has to be known before OpenShipped loads them.
        engine::WorldComponentTypes::Register();
        engine::MediaComponentTypes::Register();
        CorridorComponentTypes::Register();
        HudComponentTypes::Register();
        NoticeComponentTypes::Register();
        // The HUD's corridor tutorial ("TutorialMapUI") and its hand's "Pulsar".
        MapComponentTypes::Register();
        ShopComponentTypes::Register();
        // The HUD scene's story intro and its pictures' relay.
        StoryComponentTypes::Register();
        engine::ComponentTypes::Register<LevelUIAnimEvents>("LevelUIAnimEvents");
    }
    // The corridor scene and its HUD, joined to the test's context on their first frame.
    void OpenShipped() {
        // Collects error lines from the set-up, both scene loads and the first frames; the loop
        // near the end turns each into a test failure.
        engine::LogCapture capture;
        // The swipe test stores caps and a shown tutorial before it calls OpenShipped, so what a
        // test has saved must outlive this call.
        Start();
        Open(false);  // the models and the loader
        auto& b = context.injectionBinder();
        // These bindings and the signals below have to be in place before the frames run, because
        // the scenes' views join the context and take their dependencies then.
        progress = std::make_shared<ProgressStateModel>(db, statesSignal, nullptr);
        progress->Init();
        b.Bind<ProgressStateModel>().ToValue(progress);
        b.Bind<NetworkCheck>().ToValue(std::make_shared<NetworkCheck>());
        auto* poolObject = engine::SceneObject::Create("Pool");
        // The pool component belongs to its scene object. The shared pointer is built with an
        // empty owner, so it only points at the component and never deletes it.
        b.Bind<ObjectPool>().ToValue(std::shared_ptr<ObjectPool>(std::shared_ptr<void>(), poolObject->AddComponent<ObjectPool>()));
        b.Bind<CurrencyStateChanged>().ToValue(changed);
        BindSignals<ShopModalStarted, CharacterSelectionModalStarted, ModalYearBookStarted, SettingsPopupModalStarted,
                    SettingsPopupAnimationOutFinished, MessagesPopupModalStarted, QuitAppModalStarted,
                    RestorePurchaseClicked, RestoringPurchasesCloseModal, FinishTutorialMapStep, NewStuffUnlocked,
                    MysteryBoxTutorialBought, PowerupUpgradedFirstTimeInShop, TutorialMapAnimInFinised,
                    TutorialMapAnimOutFinised>();
        // Additive loading keeps the pool and the loader object made above, and lets the HUD join
        // the corridor instead of replacing it.
        ASSERT_TRUE(engine::SceneManager::LoadScene("Corridor", engine::LoadSceneMode::Additive));
        ASSERT_TRUE(engine::SceneManager::LoadScene("CorridorUI", engine::LoadSceneMode::Additive));
        Frames(3);
        shipped = engine::FindObjectOfType<DoorsController>();
        ASSERT_NE(shipped, nullptr);
        for (const auto& line : capture.Lines(engine::LogChannel::Error)) ADD_FAILURE() << line;
        ASSERT_TRUE(shipped->registeredWithContext());
        // The scenes were loaded directly and not through the loader, so the signal that opens the
        // corridor to gestures is sent by hand. Without it taps and swipes would be ignored.
        Signal<LastAdditiveSceneLoaded>()->Dispatch();
    }
    // Stands in for RigX, which reads the rig that Open(false) doesn't create.
    float ShippedX() const { return shipped->transform().position().x; }
    DoorsController* shipped = nullptr;
    std::shared_ptr<ProgressStateModel> progress;
};

TEST_F(ShippedCorridor, TheShippedDoorsStandInTheCorridorAndTheFirstTakesANewPlayerIntoLevelOne) {
    OpenShipped();
    auto* parent = engine::SceneObject::Find("Doors");
    ASSERT_NE(parent, nullptr);
    ASSERT_EQ(parent->transform().childCount(), 3) << "three doors, the pack's price row is none";
    EXPECT_EQ(parent->transform().GetChild(0)->sceneObject().name(), "Biology");
    EXPECT_EQ(parent->transform().GetChild(2)->sceneObject().name(), "Art");
    EXPECT_EQ(shipped->watcherDoorBubbles().size(), 3u);
    auto* hud = engine::FindObjectOfType<UIMap>();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->registeredWithContext());
    EXPECT_NE(hud->UIRoot.Get(), nullptr);
    EXPECT_EQ(hud->hudButtons.size(), 3u);

    // The new player has no star on level 1, so the tap starts that level; with a star the same
    // door would lead to "Map".
    TapMiddle();
    EXPECT_EQ(match->started, std::vector<std::string>{"1"});
    EXPECT_EQ(LoadedScene(), "Game");
}

TEST_F(ShippedCorridor, ASwipeReachesTheSecondDoorWhichThreeCapsOpen) {
    Start();
    // While this tutorial is pending it can hold swipes back until the first tap, and the drag
    // below would then go nowhere.
    mapState->SetTutorialClickOnFirstDoorInCorridorShown();
    // Caps are kept twice, as an inventory item and as the HARD currency. Opening the door takes
    // three from both, so each count is expected to go from 3 to 0.
    ASSERT_TRUE(inventory->IncreaseQuantity("GraduationCap", 3));
    ASSERT_TRUE(currencies->IncreaseCurrency(Zintar::Currency::HARD, 3));
    OpenShipped();
    // A negative x means the finger moved left, which walks to the next door. Doors stand 7 units
    // apart, so the second is at x = 7.
    engine::TouchGestures::RaiseDragEnd({-200, 0});
    Frames(60);
    EXPECT_FLOAT_EQ(ShippedX(), 7.0f);
    TapMiddle();
    ASSERT_EQ(modality->added.size(), 1u);
    EXPECT_EQ(modality->added[0].path, "Prefabs/Popup/UnlockDoor");
    // The popup is only recorded, never shown, so the test sends the answer it would give, for the
    // door the controller currently faces.
    Signal<CorridorDoorUnlocked>()->Dispatch(shipped->currentDoorConfigData(), UnlockingType::GRADUATING_CAPS);
    EXPECT_EQ(inventory->GetQuantity("GraduationCap"), 0);
    EXPECT_EQ(currencies->GetCurrencyAmount(Zintar::Currency::HARD), 0);
    EXPECT_TRUE(mapState->DoorIsUnlocked("CorridorDoor_Chemistry"));
    EXPECT_EQ(LoadedScene(), "Map");
}

// Follows each locked door through three files: its iapConfigId names a row of iap_config, that
// row's first iapData entry gives the store id, and the billing list must contain that id.
TEST_F(ShippedCorridor, EveryLockedDoorIsSoldInTheStoreAndPicturedForItsPopup) {
    OpenShipped();
    auto* holder = engine::FindObjectOfType<MapImagesHolder>();
    ASSERT_NE(holder, nullptr) << "the corridor's scenes lend the door pictures";
    Frames(1);
    std::map<std::string, std::string> storeIds;  // iap row id -> store product id
    for (const auto& row : ShippedRows("iap_config")) storeIds[row["id"]] = row["iapData"][0]["iapId"];
    std::set<std::string> billed;
    // Kept in a named variable because the loop walks a part of it; looping over a member of a
    // temporary would leave a dangling reference.
    const auto vexa = ShippedFile("streaming/vexa.json");
    for (const auto& product : vexa["billing"]["iaps"]) billed.insert(product["iapId"]);
    int locked = 0;
    for (const auto& door : ShippedRows("item_config")) {
        const std::string id = door["id"];
        if (id.find("CorridorDoor") == std::string::npos) continue;
        std::string picture;
        for (const auto& asset : door["assets"])
            if (asset["id"] == "bigPopupImage") picture = asset["value"];
        EXPECT_NE(holder->FindShopImageByName(picture), nullptr) << id << " has no picture for its popup";
        // The picture check above therefore covers the first door too. A row without an index
        // counts as 0 and is treated as locked.
        if (door.value("index", 0) == 1) continue;  // the first door is always open
        ++locked;
        const std::string iap = door.value("iapConfigId", "");
        // Checked before the lookup, since indexing the map with an unknown key would quietly add
        // an empty entry.
        ASSERT_TRUE(storeIds.count(iap)) << id << " names no in-app product";
        EXPECT_TRUE(billed.count(storeIds[iap])) << id << ": the billing catalogue does not sell " << storeIds[iap];
    }
    // Three doors less the open one. The count also keeps the test from passing when the loop
    // matched no door at all.
    EXPECT_EQ(locked, 2);
}

}  // namespace
}  // namespace Zintar::testing
