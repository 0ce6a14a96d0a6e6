// The mystery-box reward popup over a real catalogue: the prize shown for
// each kind of first reward, a box with nothing known that still opens and
// closes, the open-grow-collect taps, the double granted exactly once more
// with its count-up, a collectible that completes an item, and the reports
// of the prize, the double and the unlocked item.
#include <gtest/gtest.h>

#include "../frame/PopupReports.h"
#include "../../economy/general/GeneralFixture.h"
#include "../../levelflow/popups/LevelPopupWorld.h"
#include "economy/catalogue/CollectibleConfigModel.h"
#include "economy/state/ProgressStateModel.h"
#include "platform/engine/Debug.h"
#include "popups/mysterybox/ModalMysteryBoxRewardView.h"

namespace Zintar::testing {
namespace {

// Answers yes to every readiness question, so the double button is not held up for want of an ad.
// No video is played: the tests send its outcome themselves through RewardedAdResultSignal.
class ReadyAds final : public IRewardedAds {
public:
    bool IsAdReady() override { return true; }
};

// Runs a hand-built reward view against real economy models. SetUp writes the configuration rows,
// Bind makes the models and fills the injection binder, and Build makes a view and hands it a box.
// Bind may run once per test, because its listeners append to doubled and requested and a second
// pair would record each event twice. Build may run many times; view and object then point at the
// latest popup.
struct MysteryBoxReward : LevelPopupWorldOn<GeneralServicesTest> {
    ModalMysteryBoxRewardView* view = nullptr;
    engine::SceneObject* object = nullptr;
    std::shared_ptr<NetworkCheck> network = std::make_shared<NetworkCheck>();
    std::shared_ptr<CollectibleConfigModel> collectibles;
    std::shared_ptr<ProgressStateModel> progress;
    std::vector<std::string> doubled;
    std::vector<std::string> requested;
    engine::LogCapture log;

    // Writes the catalogue before Bind starts the models. The rows depend on each other: Shades
    // asks for 3 of Star, Glasses lists Shades among its items, and the name Cool Shades is the
    // one the unlock texts show.
    void SetUp() override {
        GeneralServicesTest::SetUp();
        Rows("item_config",
             nlohmann::json::array({{{"id", "Coins100"}, {"name", "Coins100"}, {"itemType", 1}, {"itemTypeKey", "SOFT"}},
                                    {{"id", "DuskoToken2"}, {"name", "DuskoToken2"}},
                                    {{"id", "Shades"}, {"name", "Cool Shades"}, {"index", 1},
                                     {"restrictions", {Element(2, "Star", 3)}}}}));
        Rows("item_group_config",
             nlohmann::json::array({{{"id", "Glasses"}, {"name", "Glasses"}, {"category", "DuskoCostumes"},
                                     {"index", 1}, {"type", 1}, {"items", {"Shades"}}}}));
        Rows("collectible_config", nlohmann::json::array({{{"id", "Star"}, {"name", "Gold Star"}}}));
        // Links the id of a box entry to the kind of box it belongs to. StarPrize leads to
        // MysteryBoxTutorial, for example. No row has the id NoSuchEntry or none, so the tests use
        // those for a box that cannot be looked up.
        Rows("reward_item_config",
             nlohmann::json::array({{{"id", "Coins100"}, {"rewardConfigId", "MysteryBoxNormal"}},
                                    {{"id", "DuskoToken2"}, {"rewardConfigId", "MysteryBoxPremium"}},
                                    {{"id", "StarPrize"}, {"rewardConfigId", "MysteryBoxTutorial"}},
                                    {{"id", "Cash5"}, {"rewardConfigId", "MysteryBoxPremium"}}}));
    }

    // Makes one child directly under parent. Deeper trees are built by passing the returned object
    // in again, as Build does for the parts of First and Second.
    engine::SceneObject* Part(engine::SceneObject* parent, const std::string& path) {
        auto* o = engine::SceneObject::Create(path);
        o->transform().SetParent(&parent->transform(), false);
        return o;
    }

    // Keeps Open from running Bind twice. The reports fixture calls Bind in its own SetUp and sets
    // this to true, so there Open goes straight to Build.
    bool started = false;
    // The models and bindings once, then a new view showing the box.
    void Open(std::shared_ptr<MysteryBoxData> box) {
        if (!started) Bind();
        started = true;
        Build(std::move(box));
    }
    void Bind() {
        Start();
        collectibles = std::make_shared<CollectibleConfigModel>(db, configsSignal);
        collectibles->Init();
        progress = std::make_shared<ProgressStateModel>(db, statesSignal, nullptr);
        progress->Init();
        // The verifier shares the inventory and progress models with the view's bindings. A test
        // that calls SetProgress therefore changes what the verifier finds met, without touching
        // the view.
        auto verifier = std::make_shared<RestrictionVerifier>();
        verifier->currencyStateModel = currencies;
        verifier->inventoryStateModel = inventory;
        verifier->progressStateModel = progress;
        verifier->restrictionsNotMetSignal = std::make_shared<RestrictionsNotMetSignal>();
        // Starts online, since the double button asks for no video without a connection. The test
        // of the offline case sends false later.
        network->OnProbeResult(true);
        auto& b = context.injectionBinder();
        b.Bind<NetworkCheck>().ToValue(network);
        b.Bind<IRewardedAds>().ToValue(std::shared_ptr<IRewardedAds>(std::make_shared<ReadyAds>()));
        b.Bind<InventoryStateModel>().ToValue(inventory);
        b.Bind<RewardItemConfigModel>().ToValue(rewards);
        b.Bind<ItemConfigModel>().ToValue(items);
        b.Bind<ItemGroupConfigModel>().ToValue(groups);
        b.Bind<CollectibleConfigModel>().ToValue(collectibles);
        b.Bind<ProgressStateModel>().ToValue(progress);
        b.Bind<RestrictionVerifier>().ToValue(verifier);
        b.Bind<ItemServices>().ToValue(itemServices);
        (Signal<RewardedAdReadySignal>(), Signal<RewardedAdResultSignal>(), Signal<ModalMysteryBoxRewardStarted>(),
         Signal<ModalMysteryBoxRewardInFinished>(), Signal<ModalMysteryBoxRewardOutFinished>(),
         Signal<MysteryBoxIsOpenFinished>(), Signal<PlaySoundInAnimation>(), Signal<ModalMysteryBoxPrizeListStarted>());
        // Adds one line per reward, such as "Coins100 100", in the order of the box. A double
        // granted twice would show up as repeated lines, and one that skipped a reward as a
        // missing line.
        Signal<DoubleUpMysteryBoxSignal>()->AddListener([this](std::shared_ptr<MysteryBoxData> data) {
            for (const auto& e : data->rewards) doubled.push_back(e->key + " " + std::to_string(e->value));
        });
        // A request without a reward is kept as "none" instead of being dropped, so the number of
        // entries equals the number of videos asked for.
        Signal<RequestRewardedAdsSignal>()->AddListener([this](std::shared_ptr<GameElementData> reward) {
            requested.push_back(reward ? reward->key : "none");
        });
    }
    void Build(std::shared_ptr<MysteryBoxData> box) {

        object = engine::SceneObject::Create("MysteryBoxRewardView");
        // Stays inactive until the components, parts and fields are in place and the view has
        // joined the context. Activating it earlier would enable the view while its screens and
        // buttons are still null.
        object->SetActive(false);
        object->AddComponent<AppModalView>();
        view = object->AddComponent<ModalMysteryBoxRewardView>();
        // The view is given the two screens but no pointer to the parts below them, so the names
        // used here must be those its accessors TapSign, PrizesButton, DoubleButton and
        // ContinueText look for.
        auto* first = Part(object, "First");
        Part(first, "TAP");
        auto* second = Part(object, "Second");
        Part(second, "PRIZES_BTN(ORANGE)");
        Part(second, "DOUBLEREWARD_BTN(GREEN)")->AddComponent<engine::Button>();
        Part(second, "CONTINUE");
        view->firstSreen = first;
        view->secondSreen = second;
        view->rewardIconHolder = Part(object, "Icon");
        view->normalBox = Part(object, "Normal");
        view->premiumBox = Part(object, "Premium");
        view->prizeAmount = Part(object, "Amount")->AddComponent<engine::Text>();
        view->needMoreCollectablesTxt = Part(object, "More")->AddComponent<engine::Text>();
        view->displayTap = Part(object, "Surface")->AddComponent<engine::Button>();
        // Must come after firstSreen and secondSreen are set, because these accessors reach parts
        // that lie under the second screen.
        view->fadeInItems = {view->PrizesButton(), view->DoubleButton(), view->ContinueText()};
        context.AddView(*view);
        object->SetActive(true);
        // The modal opens and a frame passes before SetData, and another frame passes after it, so
        // a test looks at a view that has started and has taken in its box.
        object->GetComponent<AppModalView>()->Open();
        Frame();
        view->SetData(std::move(box));
        Frame();
    }
    static std::shared_ptr<MysteryBoxData> Box(GameElementList rewards, const std::string& id) {
        return std::make_shared<MysteryBoxData>(std::move(rewards), id);
    }
    // Opens the box, ends its opening clip and lets the buttons grow in.
    void OpenAndGrow() {
        view->OnDiplayTapClicked();
        Signal<MysteryBoxIsOpenFinished>()->Dispatch();
        Frames(2 * 60 + 30);
    }
};

// Walks one fixture through five boxes, building a new view for each. The text comes from the
// first reward, while the box kind comes from looking up the entry id, so the table varies the two
// separately.
TEST_F(MysteryBoxReward, TheFirstRewardDecidesTheTextAndTheBoxKind) {
    struct Case {
        GameElementList rewards;
        std::string id, text;
        bool normal;
    };
    // The space at the end of "100 COINS! " belongs to the expected text; the count-up after a
    // double writes "200 COINS!" without it. A currency shows the word Currency and not its amount
    // of 5. The text stays empty for a box without rewards, and also for an id without a row, even
    // though that box holds 100 coins.
    const Case cases[] = {
        {{GameElementData::CreateItem("Coins100", 100), GameElementData::CreateItem("DuskoToken2", 2)}, "Coins100",
         "100 COINS! ", true},
        {{GameElementData::CreateItem("DuskoToken2", 2)}, "DuskoToken2", "2 TOKEN!", false},
        {{GameElementData::CreateCurrency(Zintar::Currency::HARD, 5)}, "Cash5", "Currency", false},
        {{}, "Coins100", "", true},
        {{GameElementData::CreateItem("Coins100", 100)}, "NoSuchEntry", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id + " / " + c.text);
        Open(Box(c.rewards, c.id));
        EXPECT_EQ(view->prizeAmount->text, c.text);
        EXPECT_EQ(view->normalBox->activeSelf(), c.normal);
        EXPECT_EQ(view->premiumBox->activeSelf(), !c.normal);
        // An id without a row does not leave this empty: NoSuchEntry is expected to end as
        // MysteryBoxPremium, together with the premium box.
        EXPECT_EQ(view->MysteryBoxConfigID, c.normal ? "MysteryBoxNormal" : "MysteryBoxPremium");
        // The old view shares the context's signals with the next one, so it is destroyed and
        // given a frame to go before the loop builds another.
        engine::Destroy(object);
        Frame();
    }
}

// One tap handler serves both steps, and closeAndCollec tells them apart: false means the tap
// opens the box, true means it collects. The flag turns true when the grow-in ends, and the test
// follows it through both taps.
TEST_F(MysteryBoxReward, TapsOpenTheBoxThenCollectOnlyAfterTheButtonsHaveGrownIn) {
    auto closed = Count<ModalMysteryBoxRewardOutFinished>();
    Open(Box({}, "none"));
    EXPECT_TRUE(view->TapSign()->activeSelf());
    EXPECT_FALSE(view->secondSreen->activeSelf());
    view->OnDiplayTapClicked();
    EXPECT_FALSE(view->TapSign()->activeSelf());
    // The surface is locked from the first tap until the grow-in ends, so a player cannot tap
    // through the opening.
    EXPECT_FALSE(view->displayTap->interactable);
    Signal<MysteryBoxIsOpenFinished>()->Dispatch();
    EXPECT_TRUE(view->secondSreen->activeSelf());
    Frames(60);
    EXPECT_FLOAT_EQ(view->DoubleButton()->transform().localScale().x, 0) << "the grow-in waits 2 s";
    // The back press counts as handled although the popup stays. Returning false here would report
    // the press as not taken by this popup.
    EXPECT_TRUE(view->HandleBackButtonPress());
    EXPECT_FALSE(view->closeAndCollec) << "back before the grow-in only repeats the opening";
    // Together with the 60 frames above this makes 150, or 2.5 s, which is past the 2 s wait and
    // the growth that follows it.
    Frames(90);
    EXPECT_FLOAT_EQ(view->DoubleButton()->transform().localScale().x, 1);
    EXPECT_TRUE(view->closeAndCollec);
    EXPECT_TRUE(view->displayTap->interactable);

    view->OnDiplayTapClicked();
    EXPECT_FALSE(view->closeAndCollec);
    // The collecting tap resets the flag, but the modal is checked as closed after the out
    // animation has reported its end. The test sends that signal, and the count of 1 below shows
    // that the view adds no second one.
    Signal<ModalMysteryBoxRewardOutFinished>()->Dispatch();
    EXPECT_FALSE(view->ModalView()->IsOpen()) << "a box with nothing known still closes";
    EXPECT_EQ(*closed, 1);
}

TEST_F(MysteryBoxReward, AWatchedDoubleGrantsEveryRewardOnceMoreAndCountsUpTheFirst) {
    Open(Box({GameElementData::CreateItem("Coins100", 100), GameElementData::CreateItem("DuskoToken2", 2)},
             "Coins100"));
    OpenAndGrow();
    view->OnDoubleButtonCliced();
    EXPECT_EQ(requested, (std::vector<std::string>{"Coins100"}));
    // An unwatched video grants nothing and leaves the offer open: the next click asks for a video
    // again, which gives the second entry in requested.
    Signal<RewardedAdResultSignal>()->Dispatch(false, view->mbData->rewards[0]);
    EXPECT_TRUE(doubled.empty()) << "not watched: nothing";

    view->OnDoubleButtonCliced();
    Signal<RewardedAdResultSignal>()->Dispatch(true, view->mbData->rewards[0]);
    // The same result is sent twice on purpose. The grant must come from the first one alone, or
    // the player would get the double two times.
    Signal<RewardedAdResultSignal>()->Dispatch(true, view->mbData->rewards[0]);
    EXPECT_EQ(doubled, (std::vector<std::string>{"Coins100 100", "DuskoToken2 2"}))
        << "once, for every reward; a later result is not heard";
    EXPECT_TRUE(view->isDoubled);
    EXPECT_FALSE(view->DoubleButton()->activeSelf());
    // The text counts from 100 up to 200 over about a second. After 30 frames it has not arrived,
    // after 65 it has.
    Frames(30);
    EXPECT_NE(view->prizeAmount->text, "200 COINS!");
    Frames(35);
    EXPECT_EQ(view->prizeAmount->text, "200 COINS!");

    network->OnProbeResult(false);
    // Calls the handler directly, although the button is hidden by now. The two requests counted
    // below are those of the online clicks above.
    view->OnDoubleButtonCliced();
    EXPECT_EQ(requested.size(), 2u) << "offline: no video asked";
}

// Follows one Star from the first text to the unlocked item. With no progress stored, Shades still
// needs its full 3, hence "3X more" at the start.
TEST_F(MysteryBoxReward, ACollectibleThatCompletesAnItemGrantsItOnce) {
    Open(Box({GameElementData::CreateState("Star", 1)}, "StarPrize"));
    EXPECT_EQ(view->prizeAmount->text, "1X Gold Star");
    EXPECT_EQ(view->needMoreCollectablesTxt->text, "You need 3X more to unlock Cool Shades");
    EXPECT_TRUE(view->normalBox->activeSelf()) << "the tutorial box is an ordinary one";

    // Stands for the collected stars, because the listener in Bind records the double without
    // granting it. With 3 stored the restriction of Shades is met, and the watched result makes
    // the view check it and grant the item.
    progress->SetProgress("Star", 3, GameElementType::State);
    OpenAndGrow();
    view->OnDoubleButtonCliced();
    Signal<RewardedAdResultSignal>()->Dispatch(true, view->mbData->rewards[0]);
    // Read with no frame in between: a collectible's text changes from 1X to 2X at once, unlike
    // the coins, which count up.
    EXPECT_EQ(view->prizeAmount->text, "2X Gold Star");
    EXPECT_TRUE(inventory->HasItem("Shades"));
    EXPECT_EQ(view->needMoreCollectablesTxt->text, "Cool Shades unlocked");
    EXPECT_EQ(view->unlockGroupId, "Glasses");

    // Shows the same box again on the same view. The item is owned now, so the text changes and
    // the quantity must stay at 1.
    view->SetData(Box({GameElementData::CreateState("Star", 1)}, "StarPrize"));
    EXPECT_EQ(view->needMoreCollectablesTxt->text, "You allready unlocked Cool Shades");
    EXPECT_EQ(inventory->GetQuantity("Shades"), 1);
}

// Adds a recorder for analytics events to the popup fixture. Bind runs here and not in the first
// Open, so that Wire follows the models and precedes any view.
struct MysteryBoxReports : WithReports<MysteryBoxReward> {
    void SetUp() override {
        WithReports<MysteryBoxReward>::SetUp();
        Bind();
        started = true;
        Wire({});
    }
    // Reduces the recorded rewardCollected events to the form RewardJson builds, in the order they
    // were sent, so a test compares number, order and content in one step.
    std::vector<nlohmann::json> Rewards() const {
        std::vector<nlohmann::json> out;
        for (const auto& e : recorder->Of("rewardCollected")) out.push_back(Reward(e));
        return out;
    }
    static nlohmann::json Prize(const nlohmann::json& items, const nlohmann::json& currencies, bool doubled) {
        return RewardJson("MYSTERY BOX REWARD", items, currencies, doubled);
    }
};

// An item and a collectible are reported among the items, with the types Item and State, and a
// currency among the currencies. The second reward, DuskoToken2, is left out of the report. An
// empty box still sends one, with two empty arrays.
TEST_F(MysteryBoxReports, CollectReportsTheFirstRewardOnceAsAnItemOrACurrency) {
    const auto none = nlohmann::json::array();
    struct Case {
        GameElementList rewards;
        std::string id;
        nlohmann::json report;
    };
    const Case cases[] = {
        {{GameElementData::CreateItem("Coins100", 100), GameElementData::CreateItem("DuskoToken2", 2)}, "Coins100",
         Prize(nlohmann::json::array({ItemJson(100, "Coins100", "Item")}), none, false)},
        {{GameElementData::CreateCurrency(Zintar::Currency::HARD, 5)}, "Cash5",
         Prize(none, nlohmann::json::array({CurrencyJson(5, "HARD", "GRIND")}), false)},
        {{GameElementData::CreateState("Star", 1)}, "StarPrize",
         Prize(nlohmann::json::array({ItemJson(1, "Star", "State")}), none, false)},
        {{}, "none", Prize(none, none, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The recorder outlives the views, so it is emptied for each case; otherwise the reports
        // of earlier boxes would be compared too.
        recorder->events.clear();
        Open(Box(c.rewards, c.id));
        OpenAndGrow();
        EXPECT_TRUE(Rewards().empty()) << "nothing before the collect";
        view->OnDiplayTapClicked();
        EXPECT_EQ(Rewards(), (std::vector<nlohmann::json>{c.report}));
        engine::Destroy(object);
        Frame();
    }
}

TEST_F(MysteryBoxReports, AWatchedDoubleIsReportedAtOnceAndAgainOnCollectWithTwiceTheValue) {
    Open(Box({GameElementData::CreateItem("Coins100", 100)}, "Coins100"));
    OpenAndGrow();
    view->OnDoubleButtonCliced();
    Signal<RewardedAdResultSignal>()->Dispatch(false, view->mbData->rewards[0]);
    // Looks at all events and not just the rewards, so opening the box and asking for the video
    // must be silent as well.
    EXPECT_TRUE(recorder->events.empty()) << "an unwatched video is no report";

    view->OnDoubleButtonCliced();
    Signal<RewardedAdResultSignal>()->Dispatch(true, view->mbData->rewards[0]);
    const auto doubledPrize = Prize(nlohmann::json::array({ItemJson(200, "Coins100", "Item")}), nlohmann::json::array(), true);
    EXPECT_EQ(Rewards(), (std::vector<nlohmann::json>{doubledPrize}));
    ASSERT_EQ(recorder->Of("rvWatched").size(), 1u);
    EXPECT_EQ(recorder->Of("rvWatched")[0].at("rvOrigin"), "MYSTERY BOX MODAL");

    // Lets the count-up finish before the tap. The collect then repeats the doubled prize of 200;
    // it must not double it again to 400.
    Frames(70);
    view->OnDiplayTapClicked();
    EXPECT_EQ(Rewards(), (std::vector<nlohmann::json>{doubledPrize, doubledPrize}));
}

TEST_F(MysteryBoxReports, AnItemUnlockedByADoubledCollectibleIsReportedWithItsGroup) {
    Open(Box({GameElementData::CreateState("Star", 1)}, "StarPrize"));
    progress->SetProgress("Star", 3, GameElementType::State);
    OpenAndGrow();
    view->OnDoubleButtonCliced();
    Signal<RewardedAdResultSignal>()->Dispatch(true, view->mbData->rewards[0]);
    ASSERT_TRUE(inventory->HasItem("Shades"));
    // One watched result sends two reports, and their order is part of the check: the unlocked
    // item first, then the prize. The unlock names the group Glasses as the item's type and
    // carries null for the currencies, where the prize carries an empty array.
    EXPECT_EQ(Rewards(),
              (std::vector<nlohmann::json>{
                  RewardJson("UNLOCKED BY COLLECTIBLES IN MYSTERY BOX",
                             nlohmann::json::array({ItemJson(1, "Shades", "Glasses")}), nullptr, false),
                  Prize(nlohmann::json::array({ItemJson(2, "Star", "State")}), nlohmann::json::array(), true)}))
        << "the doubling factor, not twice the value";
}

}  // namespace
}  // namespace Zintar::testing
