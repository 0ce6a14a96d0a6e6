// The gates list over a real database (balance and gate records): the
// semester and unlock texts, the ranking with the player's school among four
// others, and the purchase with its notice.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../economy/general/GeneralFixture.h"
#include "../../levelflow/popups/LevelPopupWorld.h"
#include "popups/notices/ModalPopupGatesList.h"

namespace Zintar::testing {
namespace {

// Drives the gates list through one helper: Open builds the popup and sends it a gate, and the
// tests then read its texts and rows or press unlock. The listeners keep what the view sends out:
// opened counts unlock requests, and notices holds the arguments of each buy notice.
struct GatesList : LevelPopupWorldOn<GeneralServicesTest> {
    ModalPopupGatesList* view = nullptr;
    engine::SceneObject* rows = nullptr;
    std::shared_ptr<LevelStation> gate = std::make_shared<LevelStation>();
    std::vector<std::string> notices;
    int opened = 0;

    // Call once per test, as it adds listeners and binds models. The first argument sets the stars
    // of the player's school; the other two are the levels whose comparison decides whether
    // unlocking is allowed.
    void Open(int gateStars, int actualLevel, int beforeGateLevel) {
        Start();
        auto& b = context.injectionBinder();
        b.Bind<CurrencyStateModel>().ToValue(currencies);
        b.Bind<MapStateModel>().ToValue(mapState);
        // Answers inside the dispatch, before the click handler has returned. The purchase must
        // therefore bear its own popup being closed while it is still running.
        Signal<GateUnlockWithCurrencySignal>()->AddListener([this](std::shared_ptr<LevelStation>) {
            ++opened;
            // The map's answer closes the list at once.
            Signal<GatePanelAnimationOutFinished>()->Dispatch();
        });
        Signal<BuyNotificationPopupStarted>()->AddListener([this](BuyItemResultCode code, std::string group, std::string currency) {
            notices.push_back(std::to_string(static_cast<int>(code)) + " " + group + " " + currency);
        });
        Signal<GatePanelModalStarted>();
        Signal<GatePanelAnimationInFinished>();
        Signal<GatePanelAnimationOutFinished>();

        auto* object = engine::SceneObject::Create("GatesListView");
        object->SetActive(false);
        object->AddComponent<AppModalView>();
        auto* v = object->AddComponent<ModalPopupGatesList>();
        rows = engine::SceneObject::Create("Rows");
        rows->transform().SetParent(&object->transform(), false);
        // A leftover row the list has to remove. It has no GateListElement, so Ranking may be
        // called only after the list has been filled anew.
        auto* stale = engine::SceneObject::Create("Stale");
        stale->transform().SetParent(&rows->transform(), false);
        auto* prefab = engine::SceneObject::Create("Row");
        // Hangs beside the rows and not among them, so it is neither cleared with the old rows nor
        // read by Ranking. It is inactive because it serves only as the pattern for new rows.
        prefab->transform().SetParent(&object->transform(), false);
        prefab->SetActive(false);
        auto* element = prefab->AddComponent<GateListElement>();
        element->schoolName = engine::SceneObject::Create("Name")->AddComponent<engine::Text>();
        element->schoolName->transform().SetParent(&prefab->transform(), false);
        v->listParent = rows;
        v->listPrefab = prefab;
        v->unlockButton = engine::SceneObject::Create("Unlock")->AddComponent<engine::Button>();
        v->unlockText = engine::SceneObject::Create("UnlockText")->AddComponent<engine::Text>();
        v->semestarText = engine::SceneObject::Create("Semester")->AddComponent<engine::Text>();
        context.AddView(*v);
        object->SetActive(true);
        object->GetComponent<AppModalView>()->Open();
        Frame();
        view = v;
        // The index counts from zero while the title counts from one, so index 1 gives "SEMESTER
        // 2".
        gate->levelindex = 1;
        gate->gateStars = gateStars;
        Signal<GatePanelModalStarted>()->Dispatch(gate, actualLevel, beforeGateLevel);
        Frame();
    }
    // Reads the rows from first to last child as "stars name", so the order of the list is checked
    // along with its content.
    std::vector<std::string> Ranking() const {
        std::vector<std::string> out;
        for (int i = 0; i < rows->transform().childCount(); ++i) {
            auto* e = rows->transform().GetChild(i)->sceneObject().GetComponent<GateListElement>();
            out.push_back(std::to_string(e->stars) + " " + e->schoolName->text);
        }
        return out;
    }
};

// With 25 stars the player's Ostrel School lands third, between 27 and 23. Levels 10 and 10 are
// the boundary case, where unlocking is already allowed.
TEST_F(GatesList, ThePlayersSchoolIsRankedByItsGateStarsAmongTheOthers) {
    Open(25, 10, 10);
    EXPECT_EQ(view->semestarText->text, "SEMESTER 2");
    EXPECT_EQ(Ranking(), (std::vector<std::string>{"31 PigBlisters School of Wonder", "27 Strickland Middle School",
                                                   "25 Ostrel School", "23 Markovia Technical Institute",
                                                   "19 Puppy Training Academy"}))
        << "the old rows are gone";
    EXPECT_TRUE(view->unlockButton->interactable) << "equal levels enable the purchase";
    EXPECT_EQ(view->unlockText->text, "IMPROVE YOUR GRADES OR UNLOCK NOW!");
}

// Level 9 is one short of 10, the nearest case to the boundary that must be refused.
TEST_F(GatesList, BelowTheLevelBeforeTheGateThePurchaseIsDisabledAndNamesThatLevel) {
    Open(3, 9, 10);
    EXPECT_FALSE(view->unlockButton->interactable);
    EXPECT_EQ(view->unlockText->text, "FINISH LEVEL 10 TO BE ABLE TO UNLOCK!");
}

// Makes three attempts on one gate: too little money, enough money, and already unlocked. Each
// leaves one notice, and the balance may change in the second alone.
TEST_F(GatesList, BuyingSpendsExactlyTenThousandOnceAndEveryAttemptShowsItsNotice) {
    Open(3, 10, 10);
    // One coin short of the price of 10000, so the balance has to stay untouched and the list
    // open.
    ASSERT_TRUE(currencies->IncreaseCurrency(Zintar::Currency::SOFT, 9999));
    view->OnClickHandlerUnlock();
    EXPECT_EQ(currencies->GetCurrencyAmount(Zintar::Currency::SOFT), 9999);
    EXPECT_TRUE(view->ModalView()->IsOpen());

    // 9999 + 10001 makes 20000, so exactly 10000 must remain. A price charged twice would leave 0.
    ASSERT_TRUE(currencies->IncreaseCurrency(Zintar::Currency::SOFT, 10001));
    view->OnClickHandlerUnlock();
    EXPECT_EQ(currencies->GetCurrencyAmount(Zintar::Currency::SOFT), 10000);
    EXPECT_TRUE(mapState->IsGateUnlockedWithCurrency(1));
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(view->ModalView()->IsOpen()) << "closed at once by the map's answer";

    // The remaining 10000 would pay for the gate once more, so the refusal comes from the gate
    // being unlocked and not from the balance.
    view->OnClickHandlerUnlock();
    EXPECT_EQ(currencies->GetCurrencyAmount(Zintar::Currency::SOFT), 10000);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(notices, (std::vector<std::string>{"2 StackOfCoins SOFT", "0 StackOfCoins SOFT", "1 StackOfCoins SOFT"}));
    ASSERT_EQ(modality->added.size(), 3u);
    EXPECT_EQ(modality->added[0].path, "Prefabs/Popup/Map/ShopNotificationPopup");
    EXPECT_TRUE(modality->added[0].overriding && modality->added[0].stacking);
}

}  // namespace
}  // namespace Zintar::testing
