// The unlock popup over a real catalogue, inventory, balance and map state:
// the gift's tap timing, what the close grants for each kind of gift, the
// pre-level request after a station tap, the caps of a door, and the rewards
// reported.
#include <gtest/gtest.h>

#include "../frame/PopupReports.h"
#include "../shop/ShopWorld.h"
#include "popups/unlock/ModalUnlockPopup.h"

namespace Zintar::testing {
namespace {

// Plays the unlock popup through its signals: SetUp only fills the tables, while Open starts the
// services, binds them and builds the view, so that a derived world can wire its reports in
// between. Gift sends the started signal for a group, UnlocGiftBoxAnimOpenFinished reveals the
// item, and Out sends the end of the out animation, after which the tests look for the grants.
// Unlocked groups and pre-level requests collect in two lists through listeners, and the rest is
// read from the inventory, balance and map state.
struct UnlockPopup : LevelPopupWorldOn<GeneralServicesTest> {
    ModalUnlockPopup* view = nullptr;
    std::vector<std::string> unlocked;
    std::vector<std::string> preLevels;
    engine::LogCapture log;

    void SetUp() override {
        GeneralServicesTest::SetUp();
        // CorridorDoor2 names the group Caps2 in its unlockGroupItem property, which is how a door
        // leads to its caps. Each GraduationCap entry is worth 2 HARD.
        Rows("item_config",
             nlohmann::json::array(
                 {{{"id", "Hat"}, {"name", "Hat"}, {"properties", {Property("title", "A hat"), Property("bigTitle", "Big hat")}}},
                  {{"id", "Invis1"}, {"name", "Invis1"}},
                  {{"id", "SummonDusko"}, {"name", "SummonDusko"}},
                  {{"id", "GraduationCap"}, {"name", "Cap"}, {"itemType", 1}, {"itemTypeKey", "HARD"}, {"quantity", 2}},
                  {{"id", "CorridorDoor2"}, {"name", "Biology"},
                   {"properties", {Property("unlockGroupItem", "Caps2"), Property("unlockTopTitle", "A CAP!")}}}}));
        // Caps2 lists GraduationCap twice on purpose: two entries of quantity 2 make 4 caps, so
        // dropping the duplicate or ignoring the quantity would give 2.
        Rows("item_group_config",
             nlohmann::json::array({{{"id", "Hats"}, {"name", "Hats"}, {"category", "Boost"}, {"index", 1}, {"type", 1}, {"items", {"Hat"}}},
                                    {{"id", "Invisibility"}, {"name", "Invisibility"}, {"category", "Powerup"}, {"index", 2},
                                     {"type", 1}, {"items", {"Invis1"}}, {"properties", {Property("upgradeable", "true")}}},
                                    {{"id", "Summon"}, {"name", "Summon"}, {"category", "Powerup"}, {"index", 3}, {"type", 1},
                                     {"items", {"SummonDusko"}}},
                                    {{"id", "Caps2"}, {"name", "Caps2"}, {"category", "Caps"}, {"index", 4}, {"type", 0},
                                     {"items", {"GraduationCap", "GraduationCap"}}}}));
    }
    void Open() {
        Start();
        auto& b = context.injectionBinder();
        b.Bind<MapStateModel>().ToValue(mapState);
        b.Bind<ItemConfigModel>().ToValue(items);
        b.Bind<ItemGroupConfigModel>().ToValue(groups);
        b.Bind<InventoryStateModel>().ToValue(inventory);
        b.Bind<CurrencyStateModel>().ToValue(currencies);
        b.Bind<ItemServices>().ToValue(itemServices);
        b.Bind<CurrencyStateChanged>().ToValue(changed);
        (Signal<UnlockPopupModalStarted>(), Signal<UnlockPopupAnimationOutFinished>(), Signal<UnlocGiftBoxAnimOpenFinished>(),
         Signal<PlaySoundInAnimation>(), Signal<TutorialPowerupActivated>());
        Signal<NewStuffUnlocked>()->AddListener([this](std::string g) { unlocked.push_back(g); });
        // A request without a station is recorded as "none" instead of being skipped, so an
        // unexpected one still makes the list differ.
        Signal<OpenPreLevelPopup>()->AddListener(
            [this](std::shared_ptr<LevelStation> s) { preLevels.push_back(s ? s->name() : "none"); });
        auto* o = engine::SceneObject::Create("UnlockPopup");
        o->AddComponent<AppModalView>();
        view = o->AddComponent<ModalUnlockPopup>();
        auto text = [o](const char* name) {
            auto* t = engine::SceneObject::Create(name);
            t->transform().SetParent(&o->transform(), false);
            return t->AddComponent<engine::Text>();
        };
        view->topTitle = text("Top");
        view->descTitle = text("DescTitle");
        view->description = text("Description");
        view->bigTap = &text("BigTap")->sceneObject();
        context.AddView(*view);
        view->ModalView()->Open();
        Frame();
    }
    // The station is passed along even when fromStation is false, so an empty `preLevels` shows
    // that the flag decides and not a missing station.
    void Gift(const std::string& group, bool fromStation) {
        auto* stationObject = engine::SceneObject::Create("Station7");
        // Aliases an empty shared_ptr: the pointer is usable but owns nothing, because the
        // component belongs to its scene object and must not be deleted from here as well.
        auto station = std::shared_ptr<LevelStation>(std::shared_ptr<void>(), stationObject->AddComponent<LevelStation>());
        // The popup closes after each gift, so a later gift in the same test has to open it again.
        if (!view->ModalView()->IsOpen()) view->ModalView()->Open();
        Signal<UnlockPopupModalStarted>()->Dispatch(fromStation, group, station, std::string());
        Frame();
    }
    void Out() { Signal<UnlockPopupAnimationOutFinished>()->Dispatch(); }
};

TEST_F(UnlockPopup, AGiftOpensOnACountedTapRevealsItsItemAndGrantsItAtTheClose) {
    Open();
    Gift("Hats", true);
    view->OnTapHandler();
    EXPECT_EQ(view->tapCounter, 0) << "within 0.6 s: not counted";
    // Carries the clock past the 0.6 s in which a tap is ignored.
    Frames(40);
    view->OnTapHandler();
    EXPECT_EQ(view->tapCounter, 1);
    EXPECT_FALSE(view->bigTap->activeSelf()) << "the box opens";
    Signal<UnlocGiftBoxAnimOpenFinished>()->Dispatch();
    EXPECT_EQ(view->topTitle->text, "BIG HAT");
    EXPECT_EQ(view->descTitle->text, "A hat");
    Frames(30);
    view->OnTapHandler();
    EXPECT_EQ(view->tapCounter, 2) << "counted, but too early to close";
    EXPECT_FALSE(inventory->HasItem("Hat"));
    // With the 30 frames above, 120 have passed since the reveal, and now a tap may close the
    // popup.
    Frames(90);
    view->OnTapHandler();
    Out();
    EXPECT_TRUE(inventory->HasItem("Hat"));
    EXPECT_TRUE(mapState->ItemIsUnlocked("Hats"));
    EXPECT_EQ(unlocked, (std::vector<std::string>{"Hats"}));
    EXPECT_EQ(preLevels, (std::vector<std::string>{"Station7"}));
    // The title has left the item's "BIG HAT" behind, so the next gift does not start out with it.
    EXPECT_EQ(view->topTitle->text, "NEW STUFF!");
    EXPECT_FALSE(view->ModalView()->IsOpen());
    Out();
    EXPECT_EQ(inventory->GetQuantity("Hat"), 1) << "a repeated out relay grants nothing more";
}

TEST_F(UnlockPopup, AnUpgradeableGroupIsOnlyUnlockedAndTheSummonGiftTopsTokensUpToThree) {
    Open();
    Gift("Invisibility", false);
    // Sent without any tap before it: the grant depends on the signals, not on tapCounter.
    Signal<UnlocGiftBoxAnimOpenFinished>()->Dispatch();
    Out();
    EXPECT_TRUE(mapState->ItemIsUnlocked("Invisibility"));
    EXPECT_FALSE(inventory->HasItem("Invis1"));
    EXPECT_TRUE(preLevels.empty()) << "a gift-box tap asks for no pre-level popup";

    // Starting from 1 tells topping up from adding: the gift must bring 2 to reach 3, where a flat
    // grant of 3 would end at 4.
    ASSERT_TRUE(inventory->IncreaseQuantity("SummonDusko", 1));
    Gift("Summon", false);
    Signal<UnlocGiftBoxAnimOpenFinished>()->Dispatch();
    Out();
    EXPECT_EQ(inventory->GetQuantity("SummonDusko"), 3);
}

TEST_F(UnlockPopup, ACapGivesTheDoorsCapsToTheInventoryAndTheBalance) {
    Open();
    Signal<UnlockPopupModalStarted>()->Dispatch(false, std::string(), nullptr, std::string("CorridorDoor2"));
    Frame();
    EXPECT_EQ(view->topTitle->text, "A CAP!");
    view->OnTapHandler();
    Out();
    EXPECT_EQ(currencies->GetCurrencyAmount(Zintar::Currency::HARD), 4) << "two cap entries of 2";
    EXPECT_EQ(inventory->GetQuantity("GraduationCap"), 4);
    // Counts the pick-up and not its worth: 4 caps from one popup are 1 for the door.
    EXPECT_EQ(mapState->CountPickedHardCurrenciesForDoor("CorridorDoor2"), 1);
    EXPECT_GE(changes, 1);
}

struct UnlockPopupReports : WithReports<UnlockPopup> {
    // Wire comes before Open so that the reports are bound when the view joins the context. Open
    // has already run when a test begins, so the tests start directly with Gift.
    void SetUp() override {
        WithReports<UnlockPopup>::SetUp();
        Start();
        Wire({});
        Open();
    }
    std::vector<nlohmann::json> Rewards() const {
        std::vector<nlohmann::json> out;
        for (const auto& e : recorder->Of("rewardCollected")) out.push_back(Reward(e));
        return out;
    }
};

TEST_F(UnlockPopupReports, TheCapsAndTheSummonTokensAreReportedAsRewardsAndOtherGiftsNot) {
    Gift("Hats", false);
    Signal<UnlocGiftBoxAnimOpenFinished>()->Dispatch();
    Out();
    Gift("Invisibility", false);
    Signal<UnlocGiftBoxAnimOpenFinished>()->Dispatch();
    Out();
    EXPECT_TRUE(Rewards().empty());

    Gift("Summon", false);
    Signal<UnlocGiftBoxAnimOpenFinished>()->Dispatch();
    Out();
    // The door's started signal is sent directly here, so the reopening that Gift does must be
    // done by hand.
    view->ModalView()->Open();
    Signal<UnlockPopupModalStarted>()->Dispatch(false, std::string(), nullptr, std::string("CorridorDoor2"));
    Frame();
    view->OnTapHandler();
    Out();
    // No tokens were held, so all 3 are reported as given. The two cap entries are merged into one
    // reward of 4, and the list follows the order of the gifts.
    EXPECT_EQ(Rewards(),
              (std::vector<nlohmann::json>{
                  RewardJson("UNLOCK_3_TOKENS_SUMMON_DUSKO", nlohmann::json::array({ItemJson(3, "SummonDusko", "DuskoToken")}),
                             nullptr, false),
                  RewardJson("RECEIVE_GRADUATION_CAP", nlohmann::json::array({ItemJson(4, "GraduationCap", "HARD")}),
                             nullptr, false)}));
}

}  // namespace
}  // namespace Zintar::testing
