// The shipped map scene and hills: loaded from content into the map world, a
// return from a won level walks the pin on and opens the next pre-level
// popup; the second door shows its own levels.
#include "MapWorld.h"
#include "levelflow/loader/LevelLoader.h"
#include "map/board/MapComponentTypes.h"
#include "platform/engine/MediaComponentTypes.h"

namespace Zintar::testing {
namespace {

class MapContent : public MapWorld {
protected:
    void SetUp() override {
        MapWorld::SetUp();
        engine::MediaComponentTypes::Register();
        MapComponentTypes::Register();
        engine::SceneManager::AddScene("Map");
    }
    MapUI* LoadMap() {
        EXPECT_TRUE(engine::SceneManager::LoadScene("Map"));
        Frame();
        auto* object = engine::SceneObject::Find("Map");
        map = object ? object->GetComponent<MapUI>() : nullptr;
        return map;
    }
};

TEST_F(MapContent, ReturningFromAWonLevelTheShippedMapWalksThePinOnAndOpensTheNextPreLevelPopup) {
    ASSERT_TRUE(ioc::Context::FirstContext() == &context);
    StarsUpTo(2, 3);
    LevelLoaderBase::levelName() = "3";
    std::vector<int> opened;
    Signal<PreLevelPopupModalStarted>()->AddListener([&](int index) { opened.push_back(index); });
    auto* ui = LoadMap();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->allLevels.size(), 20u);
    EXPECT_EQ(ui->allLevels[0].Get()->buttonText.Get()->text, "1");
    EXPECT_EQ(ui->GetReturnLevelIndex(), 2);
    EXPECT_EQ(ui->_currentGlobalLevelIndex, 3);
    EXPECT_EQ(Look(2), "StationDone");
    EXPECT_EQ(Look(3), "StationCurrent");
    EXPECT_EQ(Look(4), "StationLocked");
    auto* hud = engine::SceneObject::Find("Hud");
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->transform().Find("Shop")->sceneObject().activeSelf());

    Seconds(2.2f);
    EXPECT_TRUE(mapState->IsFinishedPinAnimation(3));
    EXPECT_EQ(opened, std::vector<int>{3});
    EXPECT_EQ(popups->Paths(), std::vector<std::string>{MapUI::PreLevelPopupPath});
    auto* pinObject = ui->mapPinPointer.Get();
    EXPECT_NEAR(pinObject->transform().position().y, StationPosition(3).y + 0.3f, 1e-3);

    // A tap on a done station opens its popup; a locked one is not interactable.
    ui->allLevels[1].Get()->button.Get()->onClick.Invoke();
    EXPECT_EQ(opened.back(), 1);
    EXPECT_FALSE(Interactable(4));
}

TEST_F(MapContent, TheSecondDoorShowsLevelsTwentyOneToForty) {
    auto* loaderObject = engine::SceneObject::Create("LevelLoader");
    loaderObject->SetActive(false);
    auto* loader = loaderObject->AddComponent<LevelLoader>();
    loader->requiresContext = false;
    loader->autoRegisterWithContext = false;
    loader->doorConfigData = std::make_shared<ItemConfigData>();
    loader->doorConfigData->index = 2;
    loaderObject->SetActive(true);
    Frame();
    ASSERT_EQ(LevelLoader::Loader(), loader);
    StarsUpTo(22);
    auto* ui = LoadMap();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->allLevels.size(), 20u);
    EXPECT_EQ(ui->allLevels[0].Get()->levelindex, 20);
    EXPECT_EQ(ui->allLevels[0].Get()->buttonText.Get()->text, "21");
    EXPECT_EQ(ui->allLevels[19].Get()->buttonText.Get()->text, "40");
    EXPECT_EQ(ui->lastFoundLevel, 23);
    EXPECT_EQ(Look(2), "StationDone");
    EXPECT_EQ(Look(3), "StationCurrent");
}

}  // namespace
}  // namespace Zintar::testing
