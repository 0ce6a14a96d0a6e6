// The prize list over the real reward engine and catalogue: entries sorted
// into the rare, special and common panels by their "rarity", the jackpot,
// rows copied from each panel's template row, and a bad rarity stopping.
#include <gtest/gtest.h>

#include "../../economy/rewardservice/RewardWorld.h"
#include "../../levelflow/popups/LevelPopupWorld.h"
#include "data/gamestate/GameStateModel.h"
#include "economy/catalogue/CollectibleConfigModel.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "platform/engine/Engine.h"
#include "popups/mysterybox/ModalMysteryBoxPrizeListView.h"
#include "presentation/modals/AppModalView.h"

namespace Zintar::testing {
namespace {

// Fills a reward schedule and the matching config rows, opens the prize list view on a schedule
// name and reads the three lists, the rows and the jackpot text. SetUp writes the shared data,
// Panel builds the scene tree that the view expects, and Open binds what the view needs, wires it
// and sends the start signal. A test that needs more data must add it before Open, since the view
// sorts the entries when that signal arrives.
nlohmann::json Prop(const char* id, const char* value) { return {{"id", id}, {"type", 5}, {"value", value}}; }

struct PrizeList : RewardWorld {
    // Null until Open creates it.
    ModalMysteryBoxPrizeListView* view = nullptr;
    std::shared_ptr<engine::Sprite> soft = std::make_shared<engine::Sprite>("soft", nullptr);
    // The sprite's name is what counts: it equals the rarityImage value of PrizeStar, and that is
    // how the common row finds it.
    std::shared_ptr<engine::Sprite> star = std::make_shared<engine::Sprite>("starIcon", nullptr);
    std::shared_ptr<engine::Sprite> fallback = std::make_shared<engine::Sprite>("fallback", nullptr);

    void SetUp() override {
        RewardWorld::SetUp();
        // The engine is one shared instance, so objects left by an earlier test would otherwise be
        // ticked along with this one.
        engine::Engine::ResetForTests();
        Schedule("MysteryBoxNormal", RewardType::Random, DelayType::Days, {0});
        // The third argument places the entry in the schedule. The lists keep that order, and an
        // entry that stops the sorting cuts off the ones placed after it.
        Entry("MysteryBoxNormal", "Coins500", 0, {Item("Coins500", 1)});
        Entry("MysteryBoxNormal", "Token3", 1, {Item("Token3", 1)});
        Entry("MysteryBoxNormal", "Hidden", 2, {Item("Hidden", 1)});
        // Written out as JSON because these prizes have their own type; they are described in
        // collectible_config below, while the others are in item_config.
        Entry("MysteryBoxNormal", "PrizeStar", 3, {{{"type", 2}, {"key", "PrizeStar"}, {"value", 1}}});
        Entry("MysteryBoxNormal", "PrizeMoon", 4, {{{"type", 2}, {"key", "PrizeMoon"}, {"value", 1}}});
        // The jackpot entry holds two elements. CoinsJackpot has a quantity but no visibility or
        // rarity properties, so it shows up in the jackpot text and in none of the lists.
        Entry("MysteryBoxNormal", "Big", 5, {Item("CoinsJackpot", 1), Hards(1)});
        auto rare = nlohmann::json::array({Prop("visibleInPrizeList", "true"), Prop("rarity", "RARE"),
                                           Prop("description", "A pile of coins")});
        // The image value is the name of the row's softCurrencyImage, so the rare row must end up
        // with the soft sprite.
        ConfigRow("item_config", {{"id", "Coins500"}, {"quantity", 500}, {"properties", rare},
                                  {"assets", {{{"id", "rarityImage"}, {"assetType", 0}, {"value", "softCurrencyImage"}}}}});
        // "True" with a capital has to count as visible just like "true". There is no description
        // or image here.
        ConfigRow("item_config", {{"id", "Token3"}, {"quantity", 3},
                                  {"properties", {Prop("visibleInPrizeList", "True"), Prop("rarity", "SPECIAL")}}});
        // The rarity is valid, so the false flag is the one thing that keeps this item out of the
        // rare list.
        ConfigRow("item_config", {{"id", "Hidden"}, {"properties", {Prop("visibleInPrizeList", "false"), Prop("rarity", "RARE")}}});
        ConfigRow("item_config", {{"id", "CoinsJackpot"}, {"quantity", 25000}});
        ConfigRow("collectible_config", {{"id", "PrizeStar"}, {"properties", {Prop("visibleInPrizeList", "true"), Prop("rarity", "COMMON")}},
                                         {"assets", {{{"id", "rarityImage"}, {"assetType", 0}, {"value", "starIcon"}}}}});
        // Matches none of the sprites given to the common row, which leads to the fallback.
        ConfigRow("collectible_config", {{"id", "PrizeMoon"}, {"properties", {Prop("visibleInPrizeList", "true"), Prop("rarity", "COMMON")}},
                                         {"assets", {{{"id", "rarityImage"}, {"assetType", 0}, {"value", "noSuchIcon"}}}}});
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the engine goes first, while the reward world
        // still stands.
        engine::Engine::ResetForTests();
        RewardWorld::TearDown();
    }

    // Builds panel, ScrollView, ViewPort and ListOfItems with two rows. The kind picks the row
    // component: 0 rare, 1 special, 2 common. Names and nesting must match the path used in Rows.
    engine::SceneObject* Panel(engine::SceneObject* parent, const char* name, int kind) {
        auto* panel = engine::SceneObject::Create(name);
        panel->transform().SetParent(&parent->transform(), false);
        auto* scroll = engine::SceneObject::Create("ScrollView");
        scroll->transform().SetParent(&panel->transform(), false);
        auto* port = engine::SceneObject::Create("ViewPort");
        port->transform().SetParent(&scroll->transform(), false);
        auto* list = engine::SceneObject::Create("ListOfItems");
        list->transform().SetParent(&port->transform(), false);
        // This row is the template: it shows the first prize itself and is copied for further
        // ones.
        auto* row = engine::SceneObject::Create("item");
        row->transform().SetParent(&list->transform(), false);
        auto* icon = engine::SceneObject::Create("Icon");
        icon->transform().SetParent(&row->transform(), false);
        // Stands for a row left from an earlier filling; the view must remove it.
        auto* leftover = engine::SceneObject::Create("item7");
        leftover->transform().SetParent(&list->transform(), false);
        if (kind == 2) {
            auto* cell = row->AddComponent<MysteryCommonItem>();
            cell->iconImage = icon->AddComponent<engine::Image>();
            cell->spriteListRewards = {star};
            // The sprite shown when an icon name matches nothing in spriteListRewards.
            cell->tempS = fallback;
        } else {
            // The special cell is handled as a MysteryRareItem, so one block fills the fields of
            // both kinds.
            MysteryRareItem* cell = kind == 0 ? row->AddComponent<MysteryRareItem>()
                                              : static_cast<MysteryRareItem*>(row->AddComponent<MysterySpecialItem>());
            cell->iconImage = icon->AddComponent<engine::Image>();
            cell->softCurrencyImage = soft;
            // Both text fields get an object of their own with no text set, so an untouched row
            // reads as "".
            for (auto* text : {&cell->discText, &cell->amountText}) {
                auto* t = engine::SceneObject::Create("Text");
                t->transform().SetParent(&row->transform(), false);
                *text = t->AddComponent<engine::Text>();
            }
        }
        return panel;
    }

    // Order matters: bindings first, then the view with its panels and jackpot wired, then
    // AddView, the opening, one frame and the start signal that carries the schedule name.
    void Open(const std::string& schedule) {
        auto& b = Context().injectionBinder();
        b.Bind<StartSignal>().ToSingleton();
        b.Bind<StartSceneSignal>().ToSingleton();
        b.Bind<GameStateModel>().ToSingleton();
        b.Bind<CollectibleConfigModel>().ToSingleton();
        b.Bind<IBackButtonService>().ToValue(std::shared_ptr<IBackButtonService>(std::make_shared<RecordingBackButton>()));
        b.Bind<ModalOpenedSignal>().ToSingleton();
        b.Bind<ModalClosedSignal>().ToSingleton();
        b.Bind<ModalMysteryBoxPrizeListStarted>().ToSingleton();
        b.Bind<ModalMysteryBoxPrizeListOutFinished>().ToSingleton();
        auto* object = engine::SceneObject::Create("MysteryBoxPrizeListView");
        object->AddComponent<AppModalView>();
        view = object->AddComponent<ModalMysteryBoxPrizeListView>();
        view->rarePanel = Panel(object, "RARE_PANEL", 0);
        view->specialPanel = Panel(object, "SPECIAL_PANEL", 1);
        view->commonPanel = Panel(object, "COMMON_PANEL", 2);
        auto* jackpot = engine::SceneObject::Create("Jackpot");
        jackpot->transform().SetParent(&object->transform(), false);
        view->jackPotPrize = jackpot->AddComponent<engine::Text>();
        // A marker text: still finding it later proves that the view did not write the jackpot.
        view->jackPotPrize->text = "as authored";
        Context().AddView(*view);
        object->GetComponent<AppModalView>()->Open();
        engine::Engine::Instance().Tick(1.0f / 60);
        Get<ModalMysteryBoxPrizeListStarted>()->Dispatch(schedule);
    }
    // Works only on panels made by Panel, because the result of Find is dereferenced directly.
    static engine::Transform& Rows(const engine::Ref<engine::SceneObject>& panel) {
        return *panel->transform().Find("ScrollView/ViewPort/ListOfItems");
    }
};

TEST_F(PrizeList, EntriesFillTheirRarityPanelsAndTheJackpot) {
    Open("MysteryBoxNormal");
    EXPECT_EQ(view->listOfRareItems, (std::vector<std::string>{"Coins500"})) << "a hidden item is not listed";
    EXPECT_EQ(view->listOfSpecialItems, (std::vector<std::string>{"Token3"}));
    EXPECT_EQ(view->listOfCommonItems, (std::vector<std::string>{"PrizeStar", "PrizeMoon"}));
    // Comes from the 25000 of CoinsJackpot, with a thousands separator added.
    EXPECT_EQ(view->jackPotPrize->text, "25,000 COINS!");

    auto* rare = Rows(view->rarePanel).GetChild(0)->sceneObject().GetComponent<MysteryRareItem>();
    // Rare rows put an "x" before the quantity, special rows show the bare number, as the "3"
    // below.
    EXPECT_EQ(rare->amountText->text, "x500");
    EXPECT_EQ(rare->discText->text, "A pile of coins");
    EXPECT_EQ(rare->iconImage->sprite, soft);
    auto* special = Rows(view->specialPanel).GetChild(0)->sceneObject().GetComponent<MysterySpecialItem>();
    EXPECT_EQ(special->amountText->text, "3");

    auto& common = Rows(view->commonPanel);
    // Two common prizes need two rows: "item" takes PrizeStar, its copy "item1" takes PrizeMoon,
    // and "item7" is gone.
    ASSERT_EQ(common.childCount(), 2) << "the stale row went, one copy was made";
    EXPECT_EQ(common.GetChild(1)->sceneObject().name(), "item1");
    EXPECT_EQ(common.GetChild(0)->sceneObject().GetComponent<MysteryCommonItem>()->iconImage->sprite, star);
    EXPECT_EQ(common.GetChild(1)->sceneObject().GetComponent<MysteryCommonItem>()->iconImage->sprite, fallback)
        << "an icon name without a sprite shows the fallback";

    // The back press only begins the close; the popup counts as closed once the out animation has
    // reported its end.
    view->HandleBackButtonPress();
    Get<ModalMysteryBoxPrizeListOutFinished>()->Dispatch();
    EXPECT_FALSE(view->ModalView()->IsOpen());
}

// SetUp defines no schedule called MysteryBoxPremium, so the view gets a name with nothing behind
// it.
TEST_F(PrizeList, AScheduleWithoutPrizesLeavesTheTemplateRowsAndTheJackpotAsAuthored) {
    Open("MysteryBoxPremium");
    EXPECT_EQ(view->jackPotPrize->text, "as authored");
    // One row and not two: the leftover is cleared even when there is nothing to list, while the
    // template row stays.
    EXPECT_EQ(Rows(view->rarePanel).childCount(), 1);
    EXPECT_EQ(Rows(view->rarePanel).GetChild(0)->sceneObject().GetComponent<MysteryRareItem>()->amountText->text, "");
}

TEST_F(PrizeList, ARarityThatNamesNoKindStopsTheSorting) {
    ConfigRow("item_config", {{"id", "Odd"}, {"properties", {Prop("visibleInPrizeList", "true"), Prop("rarity", "LEGENDARY")}}});
    // Position 2 puts Odd behind Coins500 and Token3 but ahead of the two common prizes at 3 and
    // 4.
    Entry("MysteryBoxNormal", "Odd", 2, {Item("Odd", 1)});
    // Has to exist before Open, because the message is logged while the start signal is handled.
    engine::LogCapture capture;
    Open("MysteryBoxNormal");
    EXPECT_TRUE(capture.Contains("rarity of Odd names no prize type"));
    EXPECT_EQ(view->listOfRareItems, (std::vector<std::string>{"Coins500"})) << "what came before stays";
    // PrizeStar and PrizeMoon are valid, but they come after Odd and so are never reached.
    EXPECT_TRUE(view->listOfCommonItems.empty());
}

}  // namespace
}  // namespace Zintar::testing
