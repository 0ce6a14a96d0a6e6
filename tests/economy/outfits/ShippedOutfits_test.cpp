// The outfit rows shipped in the game database belong to outfit items of the
// shipped catalogue, one row per item, each with a shipped template, and the
// service finds and sums them; each hero has at least three costumes, one
// costume group each as the character selection reads them.
#include <gtest/gtest.h>

#include <set>

#include "../../data/models/ModelFixture.h"
#include "economy/groups/ItemGroupConfigModel.h"
#include "economy/outfits/OutfitService.h"
#include "platform/engine/Animator.h"
#include "platform/engine/MediaComponentTypes.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/WorldComponentTypes.h"

namespace Zintar::testing {
namespace {

class ShippedOutfits : public ::zintar::testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        iap = std::make_shared<IAPConfigModel>(db, configsSignal);
        iap->Init();
        items = std::make_shared<ItemConfigModel>(db, configsSignal, iap);
        items->Init();
        outfits = std::make_shared<OutfitConfigModel>(db, configsSignal);
        outfits->Init();
        // The component types the outfit templates name.
        engine::WorldComponentTypes::Register();
        engine::MediaComponentTypes::Register();
    }
    std::shared_ptr<IAPConfigModel> iap;
    std::shared_ptr<ItemConfigModel> items;
    std::shared_ptr<OutfitConfigModel> outfits;
};

TEST_F(ShippedOutfits, EveryOutfitRowNamesAnOutfitItemWithItsTemplateAndEveryOutfitItemHasARow) {
    const auto rows = outfits->GetAllOutfitConfigs();
    ASSERT_FALSE(rows.empty());
    std::set<std::string> ids, outfitItems;
    for (const auto& row : rows) {
        EXPECT_FALSE(row.id.empty());
        EXPECT_TRUE(ids.insert(row.id).second) << "duplicate outfit " << row.id;
        EXPECT_TRUE(outfitItems.insert(row.itemConfigId).second) << "two outfits for " << row.itemConfigId;
        const auto item = items->GetItem(row.itemConfigId);
        ASSERT_NE(item, nullptr) << row.id;
        const auto& properties = item->properties;
        EXPECT_TRUE(std::any_of(properties.begin(), properties.end(),
                                [](const GenericPropertyData& p) { return p.id == "isOutfit"; }))
            << row.itemConfigId;
        const auto asset = items->GetAsset(row.itemConfigId, "outfit");
        ASSERT_TRUE(asset.has_value()) << row.itemConfigId;
        EXPECT_FALSE(asset->value.value_or("").empty()) << row.itemConfigId;
        // The template the outfit service loads, with the animator the hero's triggers reach and a figure.
        auto* outfitTemplate = engine::ResourceFiles::LoadTemplate("prefabs/" + asset->value.value_or(""));
        ASSERT_NE(outfitTemplate, nullptr) << row.itemConfigId;
        EXPECT_NE(outfitTemplate->GetComponent<engine::Animator>(), nullptr) << row.itemConfigId;
        EXPECT_NE(outfitTemplate->GetComponentInChildren<engine::SpriteRenderer>(true), nullptr) << row.itemConfigId;
        EXPECT_FALSE(row.effects.empty()) << row.id;
        for (const auto& effect : row.effects) {
            EXPECT_NE(effect.type, OutfitEffect::Effect::NONE) << row.id;
            EXPECT_EQ(static_cast<float>(effect.WholeValue()), effect.value) << row.id << ": whole seconds";
        }
    }
    for (const auto& item : items->GetAllItems()) {
        const bool isOutfit = std::any_of(item->properties.begin(), item->properties.end(),
                                          [](const GenericPropertyData& p) { return p.id == "isOutfit"; });
        if (isOutfit) {
            EXPECT_TRUE(outfitItems.contains(item->id)) << item->id << " has no outfit row";
        }
    }
}

// The carousel keys its cells by group and looks them up by costume: each costume has its own
// group, named as the costume, of its hero's category, with the cell it is drawn in and pictures.
TEST_F(ShippedOutfits, EachHeroHasAtLeastThreeCostumesEachInItsOwnGroup) {
    auto inventory = std::make_shared<InventoryStateModel>(db, statesSignal, items);
    inventory->Init();
    ItemGroupConfigModel groups(db, configsSignal, items, inventory);
    groups.Init();
    for (const std::string category : {"DuskoCostumes", "QuilloCostumes"}) {
        SCOPED_TRACE(category);
        int costumes = 0;
        for (const auto& group : groups.GetAllGroups()) {
            if (group->category != category) continue;
            ++costumes;
            ASSERT_EQ(group->items.size(), 1u) << group->id;
            EXPECT_EQ(group->items.front(), group->id);
            const auto item = items->GetItem(group->id);
            ASSERT_NE(item, nullptr) << group->id;
            EXPECT_EQ(item->category, category) << group->id;
            EXPECT_TRUE(std::any_of(group->assets.begin(), group->assets.end(),
                                    [](const AssetData& a) { return a.id && *a.id == "prefabPath"; }))
                << group->id;
            for (const char* picture : {"imageScroll", "imageBig", "imageSilhouette"})
                EXPECT_TRUE(std::any_of(item->properties.begin(), item->properties.end(),
                                        [&](const GenericPropertyData& p) { return p.id == picture; }))
                    << group->id << " " << picture;
        }
        EXPECT_GE(costumes, 3);
    }
}

TEST_F(ShippedOutfits, TheWizardOutfitInUseLengthensInvisibilityAndTheLevel) {
    auto inventory = std::make_shared<InventoryStateModel>(db, statesSignal, items);
    inventory->Init();
    ASSERT_TRUE(inventory->IncreaseQuantity("DuskoCostume_Wizard", 1));
    ASSERT_TRUE(inventory->SetItemInUse("DuskoCostume_Wizard"));
    OutfitService service;
    service.outfitConfigModel = outfits;
    service.inventoryStateModel = inventory;
    service.itemConfigModel = items;
    ASSERT_NE(service.GetActiveOutfit(), nullptr);
    EXPECT_EQ(service.activeOutfit->id, "DuskoWizard");
    EXPECT_EQ(service.GetModedPowerDuration(PowerupConfigData::Type::INVISIBILITY), 3);
    EXPECT_EQ(service.GetModedGameTime(), 5);
    EXPECT_EQ(service.GetModedHugerTime(), 0);
}

}  // namespace
}  // namespace Zintar::testing
