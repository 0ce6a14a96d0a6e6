// The outfit in use, its effects and dressing the hero, over a real game
// database with outfit templates registered in code.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "../catalogue/CatalogueFixture.h"
#include "economy/outfits/OutfitService.h"
#include "contracts/gameplay/Game.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

namespace Zintar::testing {
namespace {

// The level controller as the outfit service reaches it.
class LevelStandIn final : public engine::CopyableComponent<LevelStandIn>, public GameBase {
protected:
    // The level becomes the one GameBase::game() returns, which is where the tests read
    // chosenOutfit after a hero is dressed.
    void OnCreate() override { MakeCurrent(); }
    // Counterpart of MakeCurrent: a destroyed level must not stay the current game.
    void OnDestroyed() override { Release(); }
};


using Effect = OutfitEffect::Effect;
using Power = PowerupConfigData::Type;

// Builds one item_config row. A null outfitAsset leaves the assets array empty, and isOutfit false
// leaves out the property while the asset may still be there, so the two can be tested apart. The
// asset value is a path below "prefabs/": "Outfits/Ghost" belongs to the template
// "prefabs/Outfits/Ghost".
nlohmann::json OutfitItem(const char* id, bool isOutfit, const char* outfitAsset) {
    nlohmann::json row = {{"id", id}, {"category", "DuskoCostumes"}, {"properties", nlohmann::json::array()},
                          {"assets", nlohmann::json::array()}};
    if (isOutfit) row["properties"].push_back({{"id", "isOutfit"}, {"type", 0}, {"value", "true"}});
    if (outfitAsset) row["assets"].push_back({{"id", "outfit"}, {"assetType", 1}, {"value", outfitAsset}});
    return row;
}
// The enumerations go in as their numbers, the form in which an outfit row stores them.
nlohmann::json Effects(std::initializer_list<std::tuple<Effect, Power, float>> effects) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [type, power, value] : effects)
        list.push_back({{"type", static_cast<int>(type)}, {"power", static_cast<int>(power)}, {"value", value}});
    return list;
}

// Runs the service on real models over tables the test fills itself. A test puts items in use with
// Wear, builds a hero if it needs one, and calls GetActiveOutfit, which also leaves its answer in
// activeOutfit, before it checks the sums or WearOutfit.
class OutfitServiceTest : public ::zintar::testing::CatalogueTest {
protected:
    // The rows are written before the models are built, so that Init finds them. The models follow
    // their dependencies: items need iap, and the inventory needs items.
    void SetUp() override {
        CatalogueTest::SetUp();
        Sql(Local(), "DELETE FROM outfit_config");
        GameBase::ResetForTests();
        // One item per situation. Ghost and Cute are complete, NoAsset has no outfit asset,
        // NoTemplate names a template that is not registered, and Escape climbs out with "..".
        // Orphan has no row in outfit_config, while Hat has a row and an asset but lacks the
        // isOutfit property.
        Rows("item_config", nlohmann::json::array({OutfitItem("Ghost", true, "Outfits/Ghost"),
                                                   OutfitItem("Cute", true, "Outfits/Cute"),
                                                   OutfitItem("NoAsset", true, nullptr),
                                                   OutfitItem("NoTemplate", true, "Outfits/Missing"),
                                                   OutfitItem("Escape", true, "../Outfits/Ghost"),
                                                   OutfitItem("Orphan", true, "Outfits/Ghost"),
                                                   OutfitItem("Hat", false, "Outfits/Ghost")}));
        // The fractions show how values are cut. Ghost's 3.9 and 10.5 give 3 + 10 = 13, where
        // cutting the float sum 14.4 would give 14. Cute's -2.7 and 6.2 give -2 + 6 = 4, where
        // rounding down would give 3.
        Rows("outfit_config",
             nlohmann::json::array(
                 {{{"id", "ghostOutfit"},
                   {"itemConfigId", "Ghost"},
                   {"effects", Effects({{Effect::POWER_DURTION, Power::INVISIBILITY, 3.9f},
                                        {Effect::GAME_TIME, Power::INVISIBILITY, 10.5f},
                                        {Effect::DOUBLE_GOLD, Power::NONE, 4.0f},
                                        {Effect::REVIVE, Power::NONE, 1.0f}})}},
                  {{"id", "cuteOutfit"},
                   {"itemConfigId", "Cute"},
                   {"effects", Effects({{Effect::HUNGER_TIME, Power::NONE, -2.7f},
                                        {Effect::HUNGER_TIME, Power::NONE, 6.2f},
                                        {Effect::POWER_DURTION, Power::PIZZA, 2.0f}})}},
                  {{"id", "noAsset"}, {"itemConfigId", "NoAsset"}},
                  {{"id", "noTemplate"}, {"itemConfigId", "NoTemplate"}},
                  {{"id", "escape"}, {"itemConfigId", "Escape"}},
                  {{"id", "hat"}, {"itemConfigId", "Hat"}}}));
        // The template root is named "GhostOutfit" or "CuteOutfit" and holds just an Animator,
        // with no position or rotation of its own. What a worn clone has beyond that comes from
        // the service.
        for (const char* name : {"Ghost", "Cute"}) {
            engine::Resources::AddTemplate(std::string("prefabs/Outfits/") + name, std::string(name) + "Outfit",
                                           [](engine::SceneObject& root) { root.AddComponent<engine::Animator>(); });
        }
        iap = std::make_shared<IAPConfigModel>(db, configsSignal);
        iap->Init();
        items = std::make_shared<ItemConfigModel>(db, configsSignal, iap);
        items->Init();
        inventory = std::make_shared<InventoryStateModel>(db, statesSignal, items);
        inventory->Init();
        outfits = std::make_shared<OutfitConfigModel>(db, configsSignal);
        outfits->Init();
        service = std::make_shared<OutfitService>();
        // The service's models are plain fields set by hand here, so no injection context is
        // needed.
        service->outfitConfigModel = outfits;
        service->inventoryStateModel = inventory;
        service->itemConfigModel = items;
    }
    // Engine and GameBase are reset through static calls, since their state is not a member that
    // ends with the fixture. The base fixture is torn down last, as it was set up first.
    void TearDown() override {
        engine::Engine::ResetForTests();
        GameBase::ResetForTests();
        CatalogueTest::TearDown();
    }
    // Puts one of each item in the inventory, then in use, in the order given; that order decides
    // which outfit wins. A failed ASSERT leaves this helper only, and the test goes on with the
    // failure recorded.
    void Wear(std::initializer_list<const char*> ids) {
        for (const char* id : ids) {
            ASSERT_TRUE(inventory->IncreaseQuantity(id, 1));
            ASSERT_TRUE(inventory->SetItemInUse(id));
        }
    }
    // A hero with its default visual and the place of an outfit, in a level.
    // The hero as the outfit service sees it.
    class DressableHero final : public engine::CopyableComponent<DressableHero>, public HeroLook {
    public:
        engine::Component& lookComponent() override { return *this; }
    };
    // Builds Hero > visual > Outfit and DefaultHero, plus a level. The names matter, because the
    // outfit's place is found by the path "visual/Outfit"; withOutfitPlace false leaves that node
    // out. The scene object owns the returned component, so the caller must not delete it.
    DressableHero* MakeHero(bool withOutfitPlace = true) {
        // Undressed dereferences GameBase::game(), so there must be a current level before it is
        // called.
        engine::SceneObject::Create("Level")->AddComponent<LevelStandIn>();
        auto* object = engine::SceneObject::Create("Hero");
        // Away from the origin, so that a wrong parent offset shows: an outfit left at the world's
        // origin would have the local position (-4, -2, 0) instead of zero.
        object->transform().SetLocalPosition({4, 2, 0});
        auto* hero = object->AddComponent<DressableHero>();
        auto* visual = engine::SceneObject::Create("visual", &object->transform());
        if (withOutfitPlace) engine::SceneObject::Create("Outfit", &visual->transform());
        auto* own = engine::SceneObject::Create("DefaultHero", &visual->transform());
        hero->defaultHero = engine::Ref<engine::SceneObject>(own);
        hero->heroAnimator = engine::Ref<engine::Animator>(own->AddComponent<engine::Animator>());
        return hero;
    }
    // True if nothing of an outfit is left on the hero or in the level: its own visual shows,
    // heroAnimator is that visual's animator, and no outfit was recorded. It needs the level that
    // MakeHero creates.
    static bool Undressed(const HeroLook& hero) {
        return hero.defaultHero->activeSelf() && !hero.outfitAnimator &&
               hero.heroAnimator.Get() == hero.defaultHero->GetComponent<engine::Animator>() &&
               GameBase::game()->chosenOutfit.empty();
    }

    std::shared_ptr<IAPConfigModel> iap;
    std::shared_ptr<ItemConfigModel> items;
    // The service shares this model, so a test changes the inventory here and sees the effect in
    // the service's next answer.
    std::shared_ptr<InventoryStateModel> inventory;
    std::shared_ptr<OutfitConfigModel> outfits;
    std::shared_ptr<OutfitService> service;
};

// Hat has an outfit row and an asset, so the null answer shows that the isOutfit property decides.
// The hero must come through WearOutfit unchanged.
TEST_F(OutfitServiceTest, WithoutAnOutfitInUseNothingIsWornAndEveryEffectIsZero) {
    Wear({"Hat"});  // in use, but not an outfit
    auto* hero = MakeHero();
    EXPECT_EQ(service->GetActiveOutfit(), nullptr);
    service->WearOutfit(hero);
    EXPECT_TRUE(Undressed(*hero));
    EXPECT_EQ(service->GetModedPowerDuration(Power::INVISIBILITY), 0);
    EXPECT_EQ(service->GetModedGameTime(), 0);
    EXPECT_EQ(service->GetModedHugerTime(), 0);
}

TEST_F(OutfitServiceTest, TheLaterOutfitInTheInventoryIsTheOneInUse) {
    Wear({"Cute", "Ghost", "Hat"});
    // Captured from before the call, as GetActiveOutfit itself writes the line checked below.
    engine::LogCapture log;
    auto active = service->GetActiveOutfit();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->id, "ghostOutfit");
    EXPECT_EQ(service->activeOutfit->id, "ghostOutfit");
    EXPECT_TRUE(log.Contains("<color=aqua>ghostOutfit on Hero</color>"));
    // A copy: changing it leaves the table.
    active->effects.clear();
    EXPECT_EQ(outfits->GetOutfitConfigById("ghostOutfit")->effects.size(), 4u);
}

TEST_F(OutfitServiceTest, EffectsSumTheirWholeSecondsByPowerOrByType) {
    Wear({"Ghost"});
    ASSERT_NE(service->GetActiveOutfit(), nullptr);
    // The power is matched whatever the effect's type: 3 + 10.
    EXPECT_EQ(service->GetModedPowerDuration(Power::INVISIBILITY), 13);
    EXPECT_EQ(service->GetModedPowerDuration(Power::PIZZA), 0);
    // Counted by type here, so just the 10.5 of GAME_TIME enters, although the POWER_DURTION
    // effect names the same power.
    EXPECT_EQ(service->GetModedGameTime(), 10);
    EXPECT_EQ(service->GetModedHugerTime(), 0);
    EXPECT_EQ(service->GetModedRevive(), 0);
    EXPECT_EQ(service->GetModedDoubleGold(), 0);

    // Ghost comes off first, so that Cute is the one outfit in use, and GetActiveOutfit is asked
    // again before the sums are read.
    ASSERT_TRUE(inventory->SetItemUnUsed("Ghost"));
    Wear({"Cute"});
    ASSERT_NE(service->GetActiveOutfit(), nullptr);
    EXPECT_EQ(service->GetModedHugerTime(), 4);  // -2 + 6
    EXPECT_EQ(service->GetModedPowerDuration(Power::PIZZA), 2);
    // Ghost gave 10 here; nothing of the previous outfit may remain in the sums.
    EXPECT_EQ(service->GetModedGameTime(), 0);
}

// Ghost is made active first on purpose: only then does the null afterwards show that a failed
// lookup clears activeOutfit instead of keeping the old outfit.
TEST_F(OutfitServiceTest, AnOutfitItemWithoutItsRowIsReportedAndCountsAsNone) {
    Wear({"Ghost"});
    ASSERT_NE(service->GetActiveOutfit(), nullptr);
    ASSERT_TRUE(inventory->SetItemUnUsed("Ghost"));
    Wear({"Orphan"});
    engine::LogCapture log;
    EXPECT_EQ(service->GetActiveOutfit(), nullptr);
    EXPECT_EQ(service->activeOutfit, nullptr);
    // The text is matched literally, so the service's message and this string must change
    // together.
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error,
                             "THERE SOULD BE AN OUTFIT BECAUSE ITEM-OUTFIT IS FOUND inUse IN THE INVENTORY [[ "
                             "ItemConfigId : Orphan]]"));
    EXPECT_EQ(service->GetModedPowerDuration(Power::INVISIBILITY), 0);
}

TEST_F(OutfitServiceTest, WearingPutsTheOutfitUnderTheHeroAndHidesItsOwnVisual) {
    Wear({"Ghost"});
    auto* hero = MakeHero();
    ASSERT_NE(service->GetActiveOutfit(), nullptr);
    service->WearOutfit(hero);

    auto* place = hero->sceneObject().transform().Find("visual/Outfit");
    // Fatal on failure, because GetChild(0) below needs the child.
    ASSERT_EQ(place->childCount(), 1);
    auto& outfit = *place->GetChild(0);
    EXPECT_EQ(outfit.name(), "GhostOutfit(Clone)");
    EXPECT_EQ(outfit.localPosition(), engine::Vector3::zero());
    // The template has no rotation, so the half turn about y is the service's doing. The tolerance
    // allows for rounding in the angles.
    EXPECT_NEAR(outfit.localEulerAngles().y, 180.0f, 1e-3);
    auto* animator = outfit.sceneObject().GetComponent<engine::Animator>();
    // Both fields must point to the clone's animator: code that goes through heroAnimator then
    // drives the visible outfit, not the hidden default visual.
    EXPECT_EQ(hero->outfitAnimator.Get(), animator);
    EXPECT_EQ(hero->heroAnimator.Get(), animator);
    EXPECT_FALSE(hero->defaultHero->activeSelf());
    // The level records the item's id, not the outfit row's id "ghostOutfit".
    EXPECT_EQ(GameBase::game()->chosenOutfit, "Ghost");
    // The template itself stays untouched for the next level.
    EXPECT_EQ(engine::Resources::LoadTemplate("prefabs/Outfits/Ghost")->transform().childCount(), 0);
}

// An outfit item that cannot be put on, with the log channel and text expected from WearOutfit.
// The channel is part of the case: an item without an asset is a warning, a path without a
// template an error.
struct NotWornCase {
    const char* item;
    engine::LogChannel channel;
    const char* report;
};

TEST_F(OutfitServiceTest, AnOutfitWithoutAssetOrTemplateLeavesTheHeroAsItWas) {
    const NotWornCase cases[] = {
        {"NoAsset", engine::LogChannel::Warning, "There is no asset for outfit => noAsset"},
        {"NoTemplate", engine::LogChannel::Error, "There is no asset for outfit => noTemplate in Prefabs"},
        // A path that leaves the resources is never looked up.
        {"Escape", engine::LogChannel::Error, "There is no asset for outfit => escape in Prefabs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Replaces the stored inventory, and the signal makes the model read it again. Otherwise
        // the item of the previous case would still be in use beside the new one.
        Sql(Local(), "UPDATE state SET state_data = '' WHERE state_id = 'inventoryState'");
        statesSignal->Dispatch({"inventoryState"});
        Wear({c.item});
        // A new hero and level for each case, so Undressed cannot read what an earlier round left
        // behind.
        auto* hero = MakeHero();
        // The outfit is active, so what fails below is the dressing and not the lookup.
        ASSERT_NE(service->GetActiveOutfit(), nullptr);
        engine::LogCapture log;
        service->WearOutfit(hero);
        EXPECT_TRUE(log.Contains(c.channel, c.report));
        EXPECT_TRUE(Undressed(*hero));
        EXPECT_EQ(hero->sceneObject().transform().Find("visual/Outfit")->childCount(), 0);
    }
}

// Outfit and template are both in order here; only the node "visual/Outfit" is absent. The error
// names that path, and a null hero is likewise reported and not dereferenced.
TEST_F(OutfitServiceTest, AHeroWithoutThePlaceOfAnOutfitKeepsItsVisual) {
    Wear({"Ghost"});
    auto* hero = MakeHero(false);
    ASSERT_NE(service->GetActiveOutfit(), nullptr);
    engine::LogCapture log;
    service->WearOutfit(hero);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "visual/Outfit"));
    EXPECT_TRUE(Undressed(*hero));
    service->WearOutfit(nullptr);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "WearOutfit without a hero"));
}

}  // namespace
}  // namespace Zintar::testing
