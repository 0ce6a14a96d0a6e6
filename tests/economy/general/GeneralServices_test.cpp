// The general services on a real game database: the login tests, the
// one-time connect reward and its display, the corridor doors bought for real
// money, and the cross-promotion switch.
#include <gtest/gtest.h>

#include "GeneralFixture.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Image.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"

namespace Zintar::testing {
namespace {

// Drives the general services through their public calls and checks stored state, texts, pictures
// and logs. Each group of tests has a fixture that writes its own catalogue or map rows in SetUp;
// a test adds its case's rows and then calls Start, since the models are built over what is stored
// by then. The connect reward and door tests repeat a call to show that the second one changes
// nothing. The cross-promotion tests instead change parameters after Start and rely on the config
// signal to make them count.
TEST_F(GeneralServicesTest, TheLoginIsVerifiedOnlyWhenTheLinkedIdIsTheLoginsUser) {
    struct Case {
        bool loggedIn;
        const char* userId;
        const char* linkedId;
        bool logged;
        bool verified;
    };
    // The second case alone verifies, with u1 on both sides. A different linked id, or an empty
    // one, leaves the player logged in but unverified, and matching ids count for nothing while
    // logged out.
    for (const Case& c : {Case{false, "u1", "u1", false, false}, Case{true, "u1", "u1", true, true},
                          Case{true, "u1", "u2", true, false}, Case{true, "u1", "", true, false}}) {
        // Stored before Start, which builds new models for each case, so every pass reads its own
        // linked id and not the one before.
        ASSERT_TRUE(db->SyncState("socialState", nlohmann::json{{"facebookId", c.linkedId}}.dump()));
        Start();
        login->loggedIn = c.loggedIn;
        login->userId = c.userId;
        EXPECT_EQ(general->FacebookIsLogged(), c.logged) << c.loggedIn << c.userId << c.linkedId;
        EXPECT_EQ(general->FacebookIsLoggedInAndVerified(), c.verified) << c.loggedIn << c.userId << c.linkedId;
    }
}

// Supplies the marker item, a token and two costumes of different categories. The token and the
// cape name a separate picture for each panel, so a test can tell which property a panel read; the
// hat has no properties at all.
class ConnectRewardTest : public GeneralServicesTest {
protected:
    void SetUp() override {
        GeneralServicesTest::SetUp();
        Rows("item_config",
             nlohmann::json::array(
                 {{{"id", "FbConnect"}, {"itemTypeKey", "fbConnectReward"}},
                  {{"id", "SummonDusko"},
                   {"category", "Single Use"},
                   {"properties", {Property("promptSummon", "Token1"), Property("notConnectedSummonDusko", "Token2"),
                                   Property("shopFbRewardItemSummonImage", "Token3")}}},
                  {{"id", "DuskoHat"}, {"category", "DuskoCostumes"}},
                  {{"id", "Cape"},
                   {"category", "Costumes"},
                   {"properties", {Property("title", "Dusko's cape"), Property("promptCostume", "Cape1"),
                                   Property("notConnectedImage", "Cape2"),
                                   Property("shopFbRewardItemCostumImage", "Cape3")}}}}));
    }
    // Writes the one reward row the tests grant or show. Call it before Start, so that the reward
    // model finds it.
    void Reward(nlohmann::json elements) {
        Rows("reward_item_config", nlohmann::json::array({{{"id", "fbConnectReward"}, {"rewards", elements}}}));
    }
};

TEST_F(ConnectRewardTest, TheRewardIsGrantedOnceStraightToTheStateModels) {
    // Five elements, of which two leave a new trace: SOFT goes to the balances and the three
    // tokens to the inventory. HARD is left out, the hat is already owned, and the stars element
    // shows up in neither place.
    Reward({Currency("SOFT", 500), Currency("HARD", 10), ItemElement("SummonDusko", 3), ItemElement("DuskoHat", 1),
            Element(2, "LEVEL_STARS", 4)});
    // The player owns one hat beforehand; if the grant added to it, the quantity would read 2
    // instead of 1.
    ASSERT_TRUE(db->SyncState("inventoryState",
                              R"({"items":[{"itemConfigId":"DuskoHat","quantity":1,"category":"DuskoCostumes"}]})"));
    Start();
    general->GiveTheFbRewardsToPlayer();
    // The whole object is compared, so even a HARD entry of 0 would fail here.
    EXPECT_EQ(StoredBalances(), (nlohmann::json{{"SOFT", 500}})) << "no hard currency";
    EXPECT_EQ(StoredInventory(), (nlohmann::json{{"DuskoHat", {1, false}},
                                                 {"FbConnect", {1, true}},
                                                 {"SummonDusko", {3, false}}}))
        << "no second costume; the marker in use";
    // One dispatch covers the whole grant, not one for each element.
    EXPECT_EQ(changes, 1);

    // The marker stored by the first call stops this one, so SOFT stays at 500 and not 1000, and
    // the tokens at 3 and not 6.
    general->GiveTheFbRewardsToPlayer();
    EXPECT_EQ(StoredBalances(), (nlohmann::json{{"SOFT", 500}}));
    EXPECT_EQ(inventory->GetQuantity("SummonDusko"), 3);
    EXPECT_EQ(changes, 1) << "the second call raises nothing";
}

TEST_F(ConnectRewardTest, ACostumeNotOwnedYetIsGrantedAndANonCurrencyKeyIsAConfigurationError) {
    // The bad key sits between two good elements, so the 5 SOFT after it show that the grant skips
    // it and carries on.
    Reward({ItemElement("DuskoHat", 1), Currency("GEMS", 7), Currency("SOFT", 5)});
    Start();
    engine::LogCapture log;
    general->GiveTheFbRewardsToPlayer();
    EXPECT_TRUE(inventory->HasItem("DuskoHat"));
    EXPECT_EQ(currencies->GetCurrencyAmount("SOFT"), 5);
    EXPECT_EQ(currencies->GetCurrencyAmount("GEMS"), 0);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "currency key \"GEMS\" is not a currency name"));
}

TEST_F(ConnectRewardTest, WithoutTheMarkerInTheCatalogueNothingIsGrantedEver) {
    // Removed before Start, so the item model never knows the marker.
    Sql(Local(), "DELETE FROM item_config WHERE item_config_id = 'FbConnect'");
    Reward({Currency("SOFT", 500)});
    Start();
    engine::LogCapture log;
    general->GiveTheFbRewardsToPlayer();
    general->GiveTheFbRewardsToPlayer();
    EXPECT_EQ(currencies->GetCurrencyAmount("SOFT"), 0) << "a grant that cannot be recorded would repeat";
    EXPECT_EQ(changes, 0);
    // One error for each of the two calls: a failed grant leaves nothing behind, so the next call
    // tries again and fails the same way.
    EXPECT_EQ(log.Count("the \"FbConnect\" marker could not be added"), 2u);
}

// Adds the scene side of the reward: a loaded map with a picture holder, and panels of texts and
// holders to fill.
class ConnectRewardDisplayTest : public ConnectRewardTest {
protected:
    void SetUp() override {
        ConnectRewardTest::SetUp();
        // The map scene's picture holder with the tokens' and capes' pictures.
        engine::SceneManager::AddScene("Map", [] {
            auto* object = engine::SceneObject::Create("MapImagesHolder");
            auto* holder = object->AddComponent<MapImagesHolder>();
            // These names equal the property values in the catalogue rows, which is how a panel's
            // property leads to a picture. A renamed picture must be renamed in both places.
            for (const char* name : {"Token1", "Token2", "Token3", "Cape1", "Cape2", "Cape3"})
                holder->shopImages.emplace_back(
                    engine::SceneObject::Create(name, &object->transform())->AddComponent<engine::Image>());
        });
        ASSERT_TRUE(engine::SceneManager::LoadScene("Map"));
        engine::Engine::Instance().Tick(0.1f);
    }
    struct Panel {
        // Every Panel creates its own scene objects, so pictures placed by one call cannot be
        // mistaken for those of another.
        engine::Text* soft = Text("Soft");
        engine::Text* hard = Text("Hard");
        engine::SceneObject* tokenHolder = engine::SceneObject::Create("TokenHolder");
        engine::Text* tokenCount = Text("TokenCount");
        engine::SceneObject* unlockHolder = engine::SceneObject::Create("UnlockHolder");
        engine::Text* unlockText = Text("UnlockText");
        static engine::Text* Text(const char* name) {
            auto* text = engine::SceneObject::Create(name)->AddComponent<engine::Text>();
            // A visible placeholder: a text still showing "-" was not written, which an empty
            // string could not tell apart from a text that was cleared.
            text->text = "-";
            return text;
        }
        static std::string Picture(engine::SceneObject* holder) {
            // Demands exactly one child, so a picture added twice fails the same way as a missing
            // one.
            return holder->transform().childCount() == 1 ? holder->transform().GetChild(0)->name() : "<none>";
        }
    };
};

TEST_F(ConnectRewardDisplayTest, EachPanelShowsTheAmountsAndItsOwnPictures) {
    // The hat comes after the cape and is a costume too, yet the single unlock slot must keep
    // showing the cape.
    Reward({Currency("SOFT", 5), Currency("HARD", 10), ItemElement("SummonDusko", 3), ItemElement("Cape", 1),
            ItemElement("DuskoHat", 1)});
    Start();
    Panel prompt;
    // The last two arguments name the properties to look up: promptCostume leads to Cape1 for the
    // unlock and promptSummon to Token1 for the token.
    general->SetFbRewardsOnPromptScreen(prompt.soft, prompt.tokenHolder, prompt.tokenCount, prompt.unlockHolder,
                                        prompt.unlockText, "promptCostume", "promptSummon");
    EXPECT_EQ(prompt.soft->text, "x05");
    EXPECT_EQ(Panel::Picture(prompt.tokenHolder), "Token1");
    EXPECT_EQ(prompt.tokenCount->text, "x3");
    EXPECT_EQ(Panel::Picture(prompt.unlockHolder), "Cape1");
    EXPECT_EQ(prompt.unlockText->text, "Dusko's cape");

    Panel notConnected;
    // Takes no property names, so the call picks its own: notConnectedSummonDusko gives Token2 and
    // notConnectedImage gives Cape2.
    general->SetFbRewardsOnNotconnectedPart(notConnected.soft, notConnected.hard, notConnected.tokenHolder,
                                            notConnected.tokenCount, notConnected.unlockHolder,
                                            notConnected.unlockText);
    EXPECT_EQ(Panel::Picture(notConnected.tokenHolder), "Token2");
    EXPECT_EQ(Panel::Picture(notConnected.unlockHolder), "Cape2");
    EXPECT_EQ(notConnected.hard->text, "-") << "the hard amount is not shown";

    Panel shop;
    // The same reward again through the shop's properties, which lead to Token3 and Cape3.
    general->SetFbRewardsInShopItem(shop.soft, shop.hard, shop.tokenHolder, shop.tokenCount, shop.unlockHolder,
                                    shop.unlockText);
    EXPECT_EQ(Panel::Picture(shop.tokenHolder), "Token3");
    EXPECT_EQ(Panel::Picture(shop.unlockHolder), "Cape3");
    EXPECT_EQ(shop.hard->text, "-");
    // Neither the signal nor the marker appears, so showing the reward does not use up the
    // one-time grant.
    EXPECT_EQ(changes, 0) << "showing grants nothing";
    EXPECT_FALSE(inventory->HasItem("FbConnect"));
}

TEST_F(ConnectRewardDisplayTest, TheSoftAmountHasAtLeastTwoDigits) {
    // Three digits pass through whole as x150, where the 5 of the test above was padded to x05:
    // two is a minimum width, not a limit.
    Reward({Currency("SOFT", 150)});
    Start();
    Panel panel;
    // With no item in the reward, the holders and their texts may be null.
    general->SetFbRewardsOnPromptScreen(panel.soft, nullptr, nullptr, nullptr, nullptr, "promptCostume",
                                        "promptSummon");
    EXPECT_EQ(panel.soft->text, "x150");
    EXPECT_EQ(panel.tokenCount->text, "-");
}

// Five doors in one group, each differing in what decides its opening: an in-app id, an item type
// or ownership. Four are owned, so a door that stays shut does so for a single reason.
class DoorsTest : public GeneralServicesTest {
protected:
    void SetUp() override {
        GeneralServicesTest::SetUp();
        Rows("item_config", nlohmann::json::array({
                                {{"id", "CorridorDoor_Biology"}},
                                {{"id", "CorridorDoor_Bought"}, {"iapConfigId", "doorBought"}},
                                {{"id", "CorridorDoor_Caps"}},
                                {{"id", "CorridorDoor_Pack"}, {"iapConfigId", "doorPack"}, {"itemType", 3}},
                                {{"id", "CorridorDoor_NotOwned"}, {"iapConfigId", "doorNotOwned"}},
                            }));
        Rows("item_group_config",
             nlohmann::json::array({{{"id", "CorridorDoors"},
                                     {"items",
                                      {"CorridorDoor_Biology", "CorridorDoor_Bought", "CorridorDoor_Caps",
                                       "CorridorDoor_Pack", "CorridorDoor_NotOwned"}}}}));
        ASSERT_TRUE(db->SyncState(
            "inventoryState",
            R"({"items":[{"itemConfigId":"CorridorDoor_Biology","quantity":1},{"itemConfigId":"CorridorDoor_Bought","quantity":1},
                         {"itemConfigId":"CorridorDoor_Caps","quantity":1},{"itemConfigId":"CorridorDoor_Pack","quantity":1}]})"));
    }
};

// Biology opens without an in-app id because it is the first door, while Caps, owned and equally
// without one, stays shut. Pack has an id but also item type 3, and NotOwned has an id but no
// inventory entry.
TEST_F(DoorsTest, OwnedDoorsSoldForRealMoneyAndTheFirstDoorAreOpened) {
    Start();
    engine::LogCapture log;
    general->RefreshCorridorDoors();
    EXPECT_EQ(StoredOpenDoors(), (std::vector<std::string>{"CorridorDoor_Biology", "CorridorDoor_Bought"}))
        << "not the door without an in-app id, the pack price nor a door not owned";
    // The service traces each unlock on the error channel, so the exact list proves that it tried
    // these two doors and no others.
    EXPECT_EQ(log.Lines(engine::LogChannel::Error),
              (std::vector<std::string>{"+++ GeneralServices UnlockDoorIfNotUnlocked doorItemID: CorridorDoor_Biology",
                                        "+++ GeneralServices UnlockDoorIfNotUnlocked doorItemID: CorridorDoor_Bought"}));

    // Clearing the log lets the check below see only the repeat calls, which must leave the two
    // doors as they are.
    log.Clear();
    general->RefreshCorridorDoors();
    // Called directly, past the refresh, to show that the unlock checks ownership by itself.
    general->UnlockDoorIfNotUnlocked("CorridorDoor_NotOwned");
    EXPECT_EQ(StoredOpenDoors().size(), 2u);
    EXPECT_TRUE(log.Lines(engine::LogChannel::Error).empty()) << "open and unowned doors change nothing";
}

// A scene component standing in for the level flow's loader.
class StandInLoader final : public engine::CopyableComponent<StandInLoader>, public LevelLoaderBase {
protected:
    // Registers the component as the current loader, which is how LevelLoaderBase::Loader() finds
    // it in these tests.
    void OnCreate() override { MakeCurrent(); }
    // Gives the place up again, so destroying the object leaves no current loader behind.
    void OnDestroyed() override { Release(); }
};

// A map of three levels and a current loader. Start must run before Stars, which writes through
// the level model, while Parameters may be called again at any point after it.
class CrossPromotionTest : public GeneralServicesTest {
protected:
    void SetUp() override {
        GeneralServicesTest::SetUp();
        Rows("map_config", nlohmann::json::array({{{"id", "Default"}, {"levelNames", {"L1", "L2", "L3"}}}}));
        loader = engine::SceneObject::Create("LevelLoader")->AddComponent<StandInLoader>();
    }
    void Parameters(const std::string& enabled, const std::string& startingLevel) {
        // Emptied first, so that each call replaces the pair instead of adding a second row under
        // the same id.
        Sql(Local(), "DELETE FROM general_parameter_config");
        Rows("general_parameter_config",
             nlohmann::json::array(
                 {{{"id", "CrossPromotionEnabledAndroid"}, {"type", "bool"}, {"value", enabled}},
                  {{"id", "CrossPromotionStartingLevelAndroid"}, {"type", "int"}, {"value", startingLevel}}}));
        // Tells the running parameter model that its table changed; without it the model could go
        // on answering from the earlier rows.
        configsSignal->Dispatch({"general_parameter_config"});
    }
    void Stars(const std::string& level, int stars) {
        // Edits a copy of the stored row and writes it back. The progress list is replaced as a
        // whole, so the level ends up with this one star element.
        LevelStateData row = levels->GetLevel(level);
        row.progress = {GameElementData::CreateState("LEVEL_STARS", stars)};
        ASSERT_TRUE(levels->SetLevel(row));
    }
    StandInLoader* loader = nullptr;
};

TEST_F(CrossPromotionTest, TheStartingLevelCountsFromOneAndNeedsStarsTheSwitchAndTheLoader) {
    Start();
    // L2 is left without stars on purpose, to give the cases one level that exists but does not
    // qualify.
    Stars("L1", 1);
    Stars("L3", 2);
    LevelLoaderBase::Loader()->allowCrossPromotion = true;
    struct Case {
        const char* enabled;
        const char* startingLevel;
        bool answer;
        int index;
    };
    // A setting of 3 becomes index 2, which is L3 with two stars, so it is on; 2 becomes index 1,
    // L2 without stars, so it is off. 0 and 1 both give index 0, so the index never goes below the
    // first level. With the switch off the index is still worked out.
    for (const Case& c : {Case{"true", "0", true, 0}, Case{"true", "1", true, 0}, Case{"true", "2", false, 1},
                          Case{"true", "3", true, 2}, Case{"false", "3", false, 2}}) {
        Parameters(c.enabled, c.startingLevel);
        EXPECT_EQ(general->CrossPromotionIsEnabled(), c.answer) << c.enabled << " " << c.startingLevel;
        EXPECT_EQ(general->startingLevelIndex, c.index) << c.startingLevel;
        EXPECT_EQ(general->levelNames, (std::vector<std::string>{"L1", "L2", "L3"}));
    }
    LevelLoaderBase::Loader()->allowCrossPromotion = false;
    // Repeats the settings that answered true above, so the loader's flag is the only thing that
    // can turn it off.
    Parameters("true", "3");
    EXPECT_FALSE(general->CrossPromotionIsEnabled()) << "the loader has not allowed it";
}

TEST_F(CrossPromotionTest, WithoutParametersALevelOffTheMapOrNoLoaderItIsOff) {
    Start();
    Stars("L1", 3);
    LevelLoaderBase::Loader()->allowCrossPromotion = true;
    // Asked before any parameter row exists, with stars and loader in place, so the missing
    // parameters alone decide the answer.
    EXPECT_FALSE(general->CrossPromotionIsEnabled()) << "off by default";
    EXPECT_FALSE(general->crossPromotionEnabled);

    // 9 would be index 8 on a map of three levels; the answer is off with an error logged, and
    // nothing is read past the end of the list.
    Parameters("true", "9");
    engine::LogCapture log;
    EXPECT_FALSE(general->CrossPromotionIsEnabled());
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "level 9 is not on the map \"Default\" (3 levels)"));

    // Back to a valid level first, so that the true answer here leaves the missing loader as the
    // one cause of the false one below.
    Parameters("true", "1");
    EXPECT_TRUE(general->CrossPromotionIsEnabled());
    engine::Destroy(&loader->sceneObject());
    // Destroy takes effect when a frame runs, so without this tick the loader would still be
    // current. The fixture's loader pointer must not be used afterwards.
    engine::Engine::Instance().Tick(0.1f);
    EXPECT_FALSE(general->CrossPromotionIsEnabled()) << "no level loader";
}

}  // namespace
}  // namespace Zintar::testing
