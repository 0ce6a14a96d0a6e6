// The unlock-door popup over a real balance and map state, with a scripted
// store: the caps counter and the play button, the door handed to the
// corridor after the out animation (caps or purchase), and the closes that
// never hand it on.
#include <gtest/gtest.h>

#include "../shop/ShopWorld.h"
#include "../frame/PopupReports.h"
#include "popups/unlock/ModalPopupUnlockDoor.h"

namespace Zintar::testing {
namespace {

// Drives the unlock-door popup by hand: SetUp fills the item table, binds the services and builds
// the view, and Start(door) opens it and sends the started signal. The tests call the click
// handlers directly, the scripted store holds a purchase until Answer, and OutEnds sends the
// signal for the end of the out animation. Doors passed on through CorridorDoorUnlocked collect in
// `handed`, which the tests compare around OutEnds. One view serves a whole test, so state left by
// an earlier opening can show up in a later one.
struct UnlockDoor : LevelPopupWorldOn<GeneralServicesTest> {
    ModalPopupUnlockDoor* view = nullptr;
    std::shared_ptr<ScriptedStore> storeManager = std::make_shared<ScriptedStore>();
    std::shared_ptr<NetworkCheck> network = std::make_shared<NetworkCheck>();
    std::vector<std::string> handed;

    void SetUp() override {
        GeneralServicesTest::SetUp();
        // The order of CorridorDoor2's costs matters: the counter goes by the 12 HARD, the
        // purchase report by the 9 SOFT listed first. CorridorDoor3 has no costs and covers the
        // zero cases.
        Rows("item_config",
             nlohmann::json::array({{{"id", "CorridorDoor2"}, {"name", "Biology"}, {"iapConfigId", "door2"},
                                     {"costs", {Currency("SOFT", 9), Currency("HARD", 12)}}},
                                    {{"id", "CorridorDoor3"}, {"name", "Chemistry"}, {"iapConfigId", "door3"}}}));
        Start();
        storeManager->inventory = inventory;
        storeManager->itemServices = itemServices;
        storeManager->groups = groups;
        network->OnProbeResult(true);
        auto& b = context.injectionBinder();
        b.Bind<ItemServices>().ToValue(itemServices);
        b.Bind<MapStateModel>().ToValue(mapState);
        b.Bind<CurrencyStateModel>().ToValue(currencies);
        b.Bind<IStoreManager>().ToValue(std::shared_ptr<IStoreManager>(storeManager));
        b.Bind<NetworkCheck>().ToValue(network);
        b.Bind<IBillingService>().ToValue(std::shared_ptr<IBillingService>(std::make_shared<PricedBilling>()));
        // Runs ahead of AddView, so that whatever a derived world binds is there when the view
        // joins the context.
        BeforeJoin();
        Signal<UnlockDoorModalPopupStarted>();
        Signal<UnlockDoorModalPopupAnimOutFinished>();
        Signal<CorridorDoorUnlocked>()->AddListener([this](std::shared_ptr<ItemConfigData> door, UnlockingType how) {
            handed.push_back(door->id + (how == UnlockingType::IAP ? " IAP" : " CAPS"));
        });
        auto* o = engine::SceneObject::Create("UnlockDoor");
        // Stays inactive until the links are set and the view has joined the context; the first
        // frame then runs on a complete popup.
        o->SetActive(false);
        o->AddComponent<AppModalView>();
        view = o->AddComponent<ModalPopupUnlockDoor>();
        auto text = [o](const char* name) {
            auto* t = engine::SceneObject::Create(name);
            t->transform().SetParent(&o->transform(), false);
            return t->AddComponent<engine::Text>();
        };
        view->LevelName = text("Name");
        view->UnlockCounterText = text("Counter");
        view->PriceText = text("Price");
        view->DescriptionText = text("Description");
        view->PlayButton = text("Play")->sceneObject().AddComponent<engine::Button>();
        context.AddView(*view);
        o->SetActive(true);
        Frame();
    }
    // Bindings of a derived world, made before the popup joins the context.
    virtual void BeforeJoin() {}
    using GeneralServicesTest::Start;
    // This overload would hide the base's Start() without arguments, which SetUp calls, were it
    // not for the using declaration above.
    void Start(const std::string& door) {
        view->ModalView()->Open();
        Frame();
        Signal<UnlockDoorModalPopupStarted>()->Dispatch(items->GetItem(door), nullptr);
        Frame();
    }
    void OutEnds() { Signal<UnlockDoorModalPopupAnimOutFinished>()->Dispatch(); }
};

TEST_F(UnlockDoor, TheCounterSetsThePlayButtonByTheLastCapsCost) {
    const std::tuple<const char*, int, std::string, bool> cases[] = {
        {"CorridorDoor2", 11, "11/12", false},
        {"CorridorDoor2", 12, "12/12", true},
        {"CorridorDoor3", 0, "0/0", true},  // no caps cost
    };
    for (const auto& [door, caps, counter, playable] : cases) {
        SCOPED_TRACE(counter);
        const int held = currencies->GetCurrencyAmount(Zintar::Currency::HARD);
        // The balance carries over from case to case, so only the difference is booked: 11 to 12
        // adds 1. For 12 to 0 the chain first tries an increase of -12, which must return false
        // for the decrease of 12 to run.
        ASSERT_TRUE(caps == held || currencies->IncreaseCurrency(Zintar::Currency::HARD, caps - held) ||
                    currencies->DecreaseCurrency(Zintar::Currency::HARD, held - caps));
        Start(door);
        EXPECT_EQ(view->UnlockCounterText->text, counter);
        EXPECT_EQ(view->PlayButton->interactable, playable);
        EXPECT_EQ(view->PriceText->text, std::string("$") + (std::string(door) == "CorridorDoor2" ? "door2" : "door3"));
        view->OnClickHandlerClose();
        OutEnds();
    }
    EXPECT_TRUE(handed.empty());
}

TEST_F(UnlockDoor, PlayAndASuccessfulPurchaseHandTheDoorOnOnlyAfterTheOutAnimation) {
    Start("CorridorDoor2");
    // The balance is 0 against a cost of 12. Calling the handler directly goes past the button's
    // interactable flag, so the popup hands the door on without checking or spending caps itself.
    view->OnClickHandlerPlay();
    EXPECT_TRUE(handed.empty()) << "waits for the out animation";
    OutEnds();
    EXPECT_EQ(handed, (std::vector<std::string>{"CorridorDoor2 CAPS"}));
    EXPECT_FALSE(view->ModalView()->IsOpen());
    EXPECT_EQ(currencies->GetCurrencyAmount(Zintar::Currency::HARD), 0) << "the popup spends nothing";

    Start("CorridorDoor3");
    view->OnClickHandlerBuy();
    EXPECT_EQ(storeManager->calls, (std::vector<std::string>{"item CorridorDoor3"}));
    storeManager->Answer(BuyItemResultCode::InAppPurchaseFailed);
    // Sent although the purchase failed, to show that no door is left pending; the next Buy then
    // works on the same opening, without a new Start.
    OutEnds();
    EXPECT_EQ(handed.size(), 1u) << "a failed purchase leaves the popup as it was";
    view->OnClickHandlerBuy();
    storeManager->Answer(BuyItemResultCode::Success);
    OutEnds();
    EXPECT_EQ(handed, (std::vector<std::string>{"CorridorDoor2 CAPS", "CorridorDoor3 IAP"}));
}

TEST_F(UnlockDoor, ClosingNeverHandsTheDoorOnAndOfflineBuyingAsksNothing) {
    Start("CorridorDoor3");
    view->OnClickHandlerBuy();
    storeManager->Answer(BuyItemResultCode::Success);
    OutEnds();
    ASSERT_EQ(handed.size(), 1u);
    // The first round closes with the close button, the second with the back button, which must
    // also report the press as handled.
    for (int way = 0; way < 2; ++way) {
        Start("CorridorDoor3");
        if (way == 0) view->OnClickHandlerClose();
        else EXPECT_TRUE(view->HandleBackButtonPress());
        OutEnds();
    }
    EXPECT_EQ(handed.size(), 1u) << "the pooled popup's earlier purchase is not repeated";

    network->OnProbeResult(false);
    Start("CorridorDoor2");
    view->OnClickHandlerBuy();
    // The one call left is the purchase at the top of this test; the offline Buy added none.
    EXPECT_EQ(storeManager->calls.size(), 1u);
}

struct UnlockDoorReports : WithReports<UnlockDoor> {
    void BeforeJoin() override { Wire({}); }
    std::vector<nlohmann::json> Transactions() const {
        std::vector<nlohmann::json> out;
        for (const auto& e : recorder->Of("transaction")) out.push_back(Transaction(e));
        return out;
    }
};

TEST_F(UnlockDoorReports, OnlyASuccessfulPurchaseIsReportedAsATransactionOfTheDoorsFirstCost) {
    Start("CorridorDoor2");
    view->OnClickHandlerBuy();
    storeManager->Answer(BuyItemResultCode::InAppPurchaseFailed);
    view->OnClickHandlerPlay();
    OutEnds();
    EXPECT_TRUE(Transactions().empty()) << "a failed purchase and an opening with caps are no transaction";

    Start("CorridorDoor2");
    view->OnClickHandlerBuy();
    storeManager->Answer(BuyItemResultCode::Success);
    Start("CorridorDoor3");
    view->OnClickHandlerBuy();
    // No OutEnds follows either successful purchase, so the transaction has to be reported without
    // waiting for that signal, unlike the handing on of the door.
    storeManager->Answer(BuyItemResultCode::Success);
    EXPECT_EQ(Transactions(), (std::vector<nlohmann::json>{TransactionJson("CorridorDoor2", 1, "Item", 9, "COIN"),
                                                           TransactionJson("CorridorDoor3", 1, "Item", 0, "CASH")}))
        << "the first cost, not the caps cost; nothing spent without costs";
}

}  // namespace
}  // namespace Zintar::testing
