// The map on the road of a level, on the full binding tables and the shipped
// content: the kernel starts up, the shipped map scene is entered by a new
// player, the pin walks to level 1 and its pre-level popup opens; a won match
// of level 1 (the level scene itself is not shipped yet, so its play is the
// match's start and end) leads back to the map, where the pin walks to
// level 2 and opens its popup; the next visit shows the map at rest.
#include <gtest/gtest.h>

#include <vector>

#include "../../kernel/ioc/IocFixture.h"
#include "contracts/levelflow/LevelLoader.h"
#include "contracts/levelflow/LevelPopupSignals.h"
#include "economy/levels/MapStateModel.h"
#include "levelflow/match/MatchStateModel.h"
#include "map/board/MapUI.h"
#include "platform/engine/SceneManager.h"

namespace Zintar::testing {
namespace {

class MapRoad : public IocTest {
protected:
    void SetUp() override {
        IocTest::SetUp();
        LevelLoaderBase::ResetForTests();
        engine::SceneManager::AddScene("Map");
        engine::SceneManager::AddScene("Game", [] { engine::SceneObject::Create("GameRoot"); });
    }
    void TearDown() override {
        LevelLoaderBase::ResetForTests();
        IocTest::TearDown();
    }
    MapUI* Map() const {
        auto* object = engine::SceneObject::Find("Map");
        return object ? object->GetComponent<MapUI>() : nullptr;
    }
    std::string Active() const { return engine::SceneManager::GetActiveScene().name(); }
};

TEST_F(MapRoad, ANewPlayerEntersTheMapWinsLevelOneAndComesBackToWalkToLevelTwo) {
    RunStartUp();
    std::vector<int> opened;
    GameBinder().GetInstance<PreLevelPopupModalStarted>()->AddListener([&](int index) { opened.push_back(index); });
    auto mapState = GameBinder().GetInstance<MapStateModel>();

    ASSERT_TRUE(LevelLoaderBase::LoadMap());
    ASSERT_TRUE(FramesUntil([&] { return !opened.empty(); }, 240));
    EXPECT_EQ(Active(), "Map");
    ASSERT_NE(Map(), nullptr);
    EXPECT_TRUE(Map()->registeredWithContext());
    EXPECT_EQ(opened, std::vector<int>{0});
    EXPECT_TRUE(mapState->IsFinishedPinAnimation(0));

    // The pre-level popup's play: the match of level 1, the level scene, a win with three stars.
    auto match = GameBinder().GetInstance<MatchStateModel>();
    match->StartMatchInLevel("1");
    ASSERT_TRUE(LevelLoaderBase::LoadLevel());
    ASSERT_TRUE(FramesUntil([&] { return Active() == "Game"; }));
    match->SetScore(9);
    match->SetProgress(GameBase::LevelProgress::LEVEL_STARS, 3, true);
    match->EndMatch(MatchStatus::Won);

    opened.clear();
    ASSERT_TRUE(LevelLoaderBase::LoadMap());
    ASSERT_TRUE(FramesUntil([&] { return Active() == "Map" && Map() != nullptr; }));
    auto* ui = Map();
    EXPECT_EQ(ui->currentGlobalLevelIndex_, 1);
    auto* won = ui->allLevels[0].Get();
    ASSERT_TRUE(FramesUntil([&] { return !opened.empty(); }, 240));
    EXPECT_EQ(opened, std::vector<int>{1});
    EXPECT_EQ(won->star3.Get()->sprite->name(), "StarOn");
    EXPECT_TRUE(mapState->IsFinishedPinAnimation(1));

    // The next visit: the pin stands on level 2 and nothing opens by itself.
    opened.clear();
    const auto visit = ui->GetInstanceID();
    ASSERT_TRUE(LevelLoaderBase::LoadMap());
    ASSERT_TRUE(FramesUntil([&] { return Map() != nullptr && Map()->GetInstanceID() != visit; }));
    for (int i = 0; i < 180; ++i) Frame();
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(Map()->pinAnimating());
}

}  // namespace
}  // namespace Zintar::testing
