// A character-selection cell joined to a context: a tap sounds and asks for
// the large preview of the cell's item, on stepped frames.
#include <gtest/gtest.h>

#include "../../presentation/sound/SoundTestSupport.h"
#include "../catalogue/CatalogueFixture.h"
#include "economy/outfits/ItemCharacter.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/ioc/Context.h"
#include "presentation/sound/CustomSoundMapping.h"

namespace Zintar::testing {
namespace {

// Taps a character-selection cell inside a real context and watches two outcomes: the sound played
// and the request for the large preview. The sound fixture is held as a member, which its empty
// TestBody makes possible, while the test class itself builds on the catalogue fixture. Cell()
// makes a cell that has joined the context, a click handler is called, and the results are read
// from Taps() and shown. The two outcomes are independent: a silent tap must still ask for the
// preview.
struct SoundSetup final : SoundTest {
    void TestBody() override {}
};

// Joins two fixtures, so it has to run SetUp and TearDown of the sound one by hand.
class ItemCharacterTest : public ::zintar::testing::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        sound.SetUp();
        // The clip and the sound table are in place before the manager starts and before any cell
        // is tapped.
        SoundTest::AddClip("menu-tap", 0.2f);
        SoundMappingResources::Add("CustomSoundMapping", std::make_shared<CustomSoundMapping>());
        manager = sound.Started();
        // Each model takes the one before it: the items need the purchases, and the inventory
        // needs the items.
        iap = std::make_shared<IAPConfigModel>(db, configsSignal);
        iap->Init();
        items = std::make_shared<ItemConfigModel>(db, configsSignal, iap);
        items->Init();
        inventory = std::make_shared<InventoryStateModel>(db, statesSignal, items);
        inventory->Init();
        // The context must exist before a cell is created, because the cell looks for it to
        // register and get its dependencies.
        context = std::make_unique<ioc::Context>();
        auto& binder = context->injectionBinder();
        binder.Bind<StartSignal>().ToSingleton();
        binder.Bind<StartSceneSignal>().ToSingleton();
        binder.Bind<GameStateModel>().ToValue(std::make_shared<GameStateModel>());
        binder.Bind<engine::ILogger>().ToValue(engine::Logger::Default());
        binder.Bind<SoundManager>().ToValue(manager);
        binder.Bind<InventoryStateModel>().ToValue(inventory);
        binder.Bind<CharacterSelectionShowBig>().ToSingleton();
        // As a singleton this is the same signal that the cell raises, so the listener hears it.
        showBig = binder.GetInstance<CharacterSelectionShowBig>();
        // A null item is written as "<null>", so a preview raised without an item would show up in
        // the list rather than crash the test.
        showBig->AddListener([this](const std::shared_ptr<ItemConfigData>& item, const std::string& group) {
            shown.push_back((item ? item->id : "<null>") + "/" + group);
        });
    }
    void TearDown() override {
        // The engine is reset while the context is still there, since the cells are registered
        // with it. The fixtures then go down in the reverse of their setup order.
        engine::Engine::ResetForTests();
        context.reset();
        sound.TearDown();
        CatalogueTest::TearDown();
    }

    // Runs one frame before filling the cell, by which time it must have registered. With a null
    // item, itemData is left unset, as in a cell not yet filled. The scene object owns the cell,
    // so the returned pointer must not be deleted.
    ItemCharacter* Cell(const char* item, const char* group) {
        auto* cell = engine::SceneObject::Create("Cell")->AddComponent<ItemCharacter>();
        SoundTest::Frame();
        EXPECT_TRUE(cell->registeredWithContext());
        if (item) {
            cell->itemData = std::make_shared<ItemConfigData>();
            cell->itemData->id = item;
        }
        cell->groupID = group;
        return cell;
    }
    // Turns each play into one line such as "menu-tap once Main", so clip, looping and layer are
    // compared together.
    static std::vector<std::string> Taps() {
        std::vector<std::string> taps;
        for (const auto& play : SoundTest::Plays())
            taps.push_back(play.clip + (play.loop ? " loop " : " once ") + play.group);
        return taps;
    }

    SoundSetup sound;
    std::shared_ptr<SoundManager> manager;
    std::shared_ptr<IAPConfigModel> iap;
    std::shared_ptr<ItemConfigModel> items;
    std::shared_ptr<InventoryStateModel> inventory;
    std::unique_ptr<ioc::Context> context;
    std::shared_ptr<CharacterSelectionShowBig> showBig;
    std::vector<std::string> shown;
};

TEST_F(ItemCharacterTest, BothHandlersTapOnTheMainLayerAndAskForTheLargePreview) {
    auto* cell = Cell("DuskoWizard", "DuskoCostumes");
    EXPECT_EQ(cell->inventoryStateModel, inventory);
    cell->OnClickHandlerCharacterSelect();
    // The button's persistent call reaches the other one by name.
    cell->sceneObject().SendMessage("OnClickHandlerDanceSelect");
    // Two entries, one from the direct call and one from the call by name, with the same item and
    // group.
    EXPECT_EQ(shown, (std::vector<std::string>{"DuskoWizard/DuskoCostumes", "DuskoWizard/DuskoCostumes"}));
    EXPECT_EQ(Taps(), (std::vector<std::string>{"menu-tap once Main", "menu-tap once Main"}));
}

TEST_F(ItemCharacterTest, AMutedLayerOrAMissingTableSilencesTheTapButNotThePreview) {
    auto* cell = Cell("QuilloPirate", "QuilloCostumes");
    manager->MuteSoundLayer(SoundLayer::Main);
    cell->OnClickHandlerDanceSelect();
    EXPECT_TRUE(Taps().empty());
    // Sound is turned on again so that the silence below can only come from the missing table.
    manager->UnMuteSoundLayer(SoundLayer::Main);

    SoundMappingResources::ResetForTests();
    // With the registered table gone, the content path must lead nowhere too, or a table could
    // still be loaded from disk.
    engine::Application::SetContentPath("/nonexistent");
    engine::LogCapture log;
    cell->OnClickHandlerCharacterSelect();
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "ItemCharacter: no sound table; the tap is not played"));
    // One preview from the muted tap and one from the tap without a table.
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_TRUE(Taps().empty());
}

TEST_F(ItemCharacterTest, ACellNotYetFilledRaisesNothing) {
    auto* cell = Cell(nullptr, "");
    engine::LogCapture log;
    cell->OnClickHandlerCharacterSelect();
    // No request at all is made, not even one with a null item.
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "the cell has no item yet"));
}

}  // namespace
}  // namespace Zintar::testing
