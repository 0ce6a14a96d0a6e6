// The character selection's preview, buy part, purchase and wearing over the
// shipped catalogue with the fixture's costumes, paid through the real store:
// what each costume state shows, a purchase's charge and grant, failures that
// grant nothing, the lacking currency's way to the shop, wearing the other
// hero's costume, the tutorial's top-up and end, and the social prompt.
#include <gtest/gtest.h>

#include <functional>

#include "CharacterWorld.h"
#include "map/board/MapUI.h"

namespace Zintar::testing {
namespace {

// Takes a costume from preview to purchase and wearing: Preview() makes it the current one and
// picks the buy part, OnclickHandlerBuy() sends that costume to the store, and the answer grants
// or refuses it and raises a notice. What the popup does next, staying open, closing or going to
// the shop, is decided only when CloseNotice() reports that notice gone. SetUp() adds its rows
// before the popup exists, and tests that are not about the tutorial begin with OpenPlain(), since
// an unfinished tutorial locks buttons and tops up the balance.
struct CharacterPurchase : CharacterWorld {
    void SetUp() override {
        CharacterWorld::SetUp();
        // Each costume stands for one state: the knight has a plain price and one effect, the
        // ninja an old price and two effects, the scholar no price but a need for 10 Books, and
        // the witch belongs to the other hero.
        Rows("item_config",
             nlohmann::json::array(
                 {Costume("DuskoKnight", "DuskoCostumes", 1,
                          {{"costs", {Currency("SOFT", 1500)}},
                           {"properties",
                            {Property("title", "Knight"), Property("description", "Shining"), Property("imageBig", "PicBig"),
                             Property("effect_1_txt", "Speed"), Property("effect_1_desc", "Runs faster"),
                             Property("effect_1_int", "4"), Property("effect_2_txt", "")}}}),
                  Costume("DuskoNinja", "DuskoCostumes", 2,
                          {{"costs", {Currency("SOFT", 900)}},
                           {"properties",
                            {Property("OldPrice", "2000"), Property("imageBig", "PicBig2"), Property("effect_1_txt", "Stealth"),
                             Property("effect_1_int", "0"), Property("effect_2_txt", "Luck"), Property("effect_2_int", "7")}}}),
                  Costume("DuskoScholar", "DuskoCostumes", 3,
                          {{"restrictions", {Element(2, "Books", 10)}},
                           {"properties", {Property("tokenCollectibleSuffix", "Gold")}}}),
                  Costume("QuilloWitch", "QuilloCostumes", 1, {{"costs", {Currency("SOFT", 50)}}})}));
        // Each costume gets its own group and so its own cell, which lets a test see the spotlight
        // move from one to another.
        Rows("item_group_config",
             nlohmann::json::array({CostumeGroup("DuskoKnight", "DuskoCostumes", 1, {"DuskoKnight"}),
                                    CostumeGroup("DuskoNinja", "DuskoCostumes", 2, {"DuskoNinja"}),
                                    CostumeGroup("DuskoScholar", "DuskoCostumes", 4, {"DuskoScholar"}),
                                    CostumeGroup("QuilloWitch", "QuilloCostumes", 1, {"QuilloWitch"})}));
        // The token's picture name is put together from this value and the costume's suffix:
        // PicToken and Gold give PicTokenGold.
        Rows("collectible_config",
             nlohmann::json::array({{{"id", "Books"}, {"assets", {{{"id", "rewardImage"}, {"assetType", 0}, {"value", "PicToken"}}}}}}));
    }
    // The popup with its first-open tutorial already done.
    void OpenPlain() {
        // Start() has to run before mapState is used, and the flag has to be set before Open(),
        // which reads it. The last Taps() drops the opening's sounds.
        Start();
        mapState->SetTutorialFirstOpenCharacterSelectionShown();
        Open();
        Taps();
    }
    // Goes straight to the preview without a cell's click, so it also works for a costume that has
    // no cell.
    void Preview(const std::string& id) { Signal<CharacterSelectionShowBig>()->Dispatch(items->GetItem(id), id); }
    // Stands for the end of the notice's closing animation. The popup acts on the code passed
    // here, so it should match the notice being closed.
    void CloseNotice(BuyItemResultCode code, const std::string& currency) {
        Signal<BuyNotificationPopupAnimationOutFinished>()->Dispatch(code, currency);
    }
    // Names the first picture in the holder, or gives an empty string when there is none; the
    // count is checked first so that no missing child is asked for.
    static std::string Picture(engine::SceneObject* holder) {
        return holder->transform().childCount() ? holder->transform().GetChild(0)->sceneObject().name() : "";
    }
};

TEST_F(CharacterPurchase, TheBuyPartFitsTheCostumesState) {
    OpenPlain();
    struct Case {
        std::string costume;
        std::function<void()> before;
        std::vector<std::string> shown;
    };
    // The order matters because the changes add up: 3 Books show 3/10, and 7 more make 10, which
    // meets the need and lets the scholar be worn without a purchase. The knight comes once
    // unowned and once owned.
    const Case cases[] = {
        {"DuskoCostume_Wizard", [] {}, {}},
        {"DuskoKnight", [] {}, {"Buy"}},
        {"DuskoNinja", [] {}, {"BuyDiscounted"}},
        {"DuskoScholar", [&] { progress->IncreaseProgress("Books", 3); }, {"Collect"}},
        {"DuskoScholar", [&] { progress->IncreaseProgress("Books", 7); }, {"Wear"}},
        {"DuskoKnight", [&] { inventory->IncreaseQuantity("DuskoKnight", 1); }, {"Wear"}},
    };
    for (const auto& c : cases) {
        // The change has to precede the preview, which is what chooses the buy part.
        c.before();
        Preview(c.costume);
        EXPECT_EQ(BuyParts(), c.shown) << c.costume;
        if (c.shown == std::vector<std::string>{"Collect"}) {
            EXPECT_EQ(popup->currentCollectibleCounterText->text, "3/10");
            EXPECT_FLOAT_EQ(popup->collectiblesFillAmount->fillAmount(), 0.3f);
            EXPECT_EQ(Picture(popup->collectiblesTokenImageHolder.Get()), "PicTokenGold");
        }
    }
}

TEST_F(CharacterPurchase, PricesShowTheirCurrencyAndDiscountAndTheMarkTellsWhetherTheBalanceCoversThem) {
    // This costume has no group and so no cell; the preview still shows its price and currency.
    Rows("item_config", nlohmann::json::array({Costume("DuskoGold", "DuskoCostumes", 6, {{"costs", {Currency("HARD", 30)}}})}));
    OpenPlain();
    Preview("DuskoKnight");
    EXPECT_EQ(popup->priceStandard->text, "1,500");
    EXPECT_EQ(popup->priceIconStandard->sprite->name(), "Coin");
    // The balance is still 0, so the price of 1,500 is not covered.
    EXPECT_FALSE(popup->callToActionMark->activeSelf());
    Preview("DuskoGold");
    EXPECT_EQ(popup->priceStandard->text, "30");
    EXPECT_EQ(popup->priceIconStandard->sprite->name(), "Gem");
    // Exactly the price is enough for the mark. The ninja is previewed after the coins are given,
    // so the mark is set from the new balance.
    Give(900);
    Preview("DuskoNinja");
    EXPECT_EQ(popup->priceDiscount->text, "900");
    EXPECT_EQ(popup->oldPrice->text, "2,000");
    EXPECT_TRUE(popup->callToActionMark->activeSelf()) << "900 coins cover it";
}

TEST_F(CharacterPurchase, ThePreviewShowsTheTextsTheGaugesAndTheBigPicture) {
    OpenPlain();
    Preview("DuskoKnight");
    EXPECT_EQ(popup->title->text, "Knight");
    EXPECT_EQ(popup->description->text, "Shining");
    // An effect's texts and gauge sit in a common block, and that parent is what gets shown or
    // hidden.
    auto* block1 = &popup->Effect1Counter->transform().parent()->sceneObject();
    auto* block2 = &popup->Effect2Counter->transform().parent()->sceneObject();
    EXPECT_TRUE(block1->activeSelf());
    EXPECT_EQ(popup->Effect1Counter->text, "Speed");
    EXPECT_EQ(popup->Effect1Description->text, "Runs faster");
    // The gauge shows what is left of ten: 4 gives (10 - 4) / 10 = 0.6, 0 gives a full gauge and 7
    // gives 0.3.
    EXPECT_FLOAT_EQ(popup->Effect1FillImage->fillAmount(), 0.6f) << "a value of 4";
    // The knight does have the second effect's property, but an empty text counts as no effect.
    EXPECT_FALSE(block2->activeSelf()) << "no second effect text";
    EXPECT_EQ(Picture(popup->imageHolder.Get()), "PicBig");
    EXPECT_TRUE(CellOf("DuskoKnight").spotLight->enabled());
    EXPECT_FALSE(CellOf("DuskoCostumes").spotLight->enabled());

    Preview("DuskoNinja");
    EXPECT_FLOAT_EQ(popup->Effect1FillImage->fillAmount(), 1) << "a value of 0";
    EXPECT_TRUE(block2->activeSelf());
    EXPECT_FLOAT_EQ(popup->Effect2FillImage->fillAmount(), 0.3f);
    EXPECT_EQ(Picture(popup->imageHolder.Get()), "PicBig2");
    EXPECT_EQ(popup->imageHolder->transform().childCount(), 1) << "the first picture was given back";
    // The replaced picture is not destroyed: it moves under MapImagesHolder, so the holder keeps
    // just the current one.
    EXPECT_NE(engine::SceneObject::Find("PicBig"), nullptr);
    EXPECT_EQ(engine::SceneObject::Find("PicBig")->transform().parent()->sceneObject().name(), "MapImagesHolder");
}

TEST_F(CharacterPurchase, TheCoinCounterGroupsThousands) {
    OpenPlain();
    const std::pair<int, const char*> cases[] = {{999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}};
    int held = 0;
    for (const auto& [balance, text] : cases) {
        // Give() adds to the balance, so only the difference is passed: 999, then 1, then
        // 1,233,567.
        Give(balance - held);
        held = balance;
        Signal<CurrencyStateChanged>()->Dispatch();
        EXPECT_EQ(popup->softCurrency->text, text);
    }
}

TEST_F(CharacterPurchase, ABoughtCostumeIsChargedGrantedAndWornAloneAndTheNoticeTellsIt) {
    // Tracking has to be on before the purchase, or the three achievements would not count it.
    TrackLooks();
    OpenPlain();
    // 1600 - 1500 leaves 100, so a charge made twice or not at all would show.
    Give(1600);
    Preview("DuskoKnight");
    // Holding the answer makes the time between request and reply visible; otherwise the overlay
    // would be gone again before it could be checked.
    store->holdAnswers = true;
    popup->OnclickHandlerBuy();
    EXPECT_TRUE(popup->contactingStoreOverlay->activeSelf()) << "covered while the store answers";
    EXPECT_EQ(store->calls, (std::vector<std::string>{"DuskoKnight"}));
    store->Release();
    EXPECT_FALSE(popup->contactingStoreOverlay->activeSelf());
    EXPECT_EQ(Coins(), 100);
    EXPECT_TRUE(inventory->HasItem("DuskoKnight"));
    EXPECT_EQ(InUse(), (std::vector<std::string>{"DuskoKnight"})) << "the wizard is taken off";
    EXPECT_EQ(GameDefinitions::selectedCheater(), GameDefinitions::Cheaters::DUSKO);
    EXPECT_TRUE(BuyParts().empty());
    EXPECT_EQ(notices, (std::vector<std::string>{"Success DuskoKnight SOFT"}));
    for (const char* look : {"New_Look", "Lookin_Good", "High_Class_Cheater"})
        EXPECT_EQ(achievementStates->GetAchievementProgress(look), 1) << look;
    ASSERT_EQ(modality->added.size(), 1u);
    EXPECT_EQ(modality->added[0].path, "Prefabs/Popup/Map/ShopNotificationPopup");
    // Overriding and stacking together put the notice over the popup, which is still there once
    // the notice closes.
    EXPECT_TRUE(modality->added[0].overriding && modality->added[0].stacking);

    const int before = changes;
    CloseNotice(BuyItemResultCode::Success, "SOFT");
    EXPECT_EQ(closed, 0) << "back to the popup";
    EXPECT_GT(changes, before);
    // In the stored form the second entry of an item's array tells whether it is in use.
    EXPECT_TRUE(StoredInventory()["DuskoKnight"][1].get<bool>()) << "saved in use";
}

TEST_F(CharacterPurchase, AFailedPurchaseGrantsNothingAndALackingCurrencyLeadsToTheStore) {
    TrackLooks();
    OpenPlain();
    // 100 coins against a price of 1500 make the purchase fail for lack of currency. Nothing leads
    // to the shop yet, because that waits for the notice to close.
    Give(100);
    Preview("DuskoKnight");
    popup->OnclickHandlerBuy();
    EXPECT_EQ(notices, (std::vector<std::string>{"InsufficientCurrency DuskoKnight SOFT"}));
    EXPECT_EQ(Coins(), 100);
    EXPECT_FALSE(inventory->HasItem("DuskoKnight"));
    EXPECT_EQ(InUse(), (std::vector<std::string>{"DuskoCostume_Wizard"}));
    EXPECT_FALSE(popup->contactingStoreOverlay->activeSelf());

    // Other failures also name the costume and currency in their notice, but closing it must
    // neither open the shop nor close the popup.
    for (auto code : {BuyItemResultCode::InAppPurchaseFailed, BuyItemResultCode::Error}) {
        notices.clear();
        store->refuse = code;
        popup->OnclickHandlerBuy();
        EXPECT_EQ(notices, (std::vector<std::string>{ToString(code) + " DuskoKnight SOFT"}));
        EXPECT_FALSE(inventory->HasItem("DuskoKnight"));
        EXPECT_EQ(InUse(), (std::vector<std::string>{"DuskoCostume_Wizard"}));
        CloseNotice(code, "SOFT");
        EXPECT_EQ(closed, 0) << ToString(code) << ": back to the popup";
        EXPECT_TRUE(shops.empty());
    }
    EXPECT_EQ(Coins(), 100);
    // The looks were tracked throughout, so the 0 shows that a failed purchase does not count as
    // wearing.
    EXPECT_EQ(achievementStates->GetAchievementProgress("New_Look"), 0);

    // The currency given here decides which part of the shop opens.
    CloseNotice(BuyItemResultCode::InsufficientCurrency, "SOFT");
    EXPECT_EQ(shops, (std::vector<std::string>{"STORE SOFT"}));
    EXPECT_EQ(ModalPopupShopFlags::ShopOpenedFrom(), "INSUFFICIENT_CURRENCY");
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popup->ModalView()->IsOpen());
    EXPECT_EQ(modality->added.back().path, "Prefabs/Popup/Map/Shop");
    EXPECT_TRUE(modality->added.back().overriding);
    // Unlike the notice, the shop does not stack, and the popup closes as it opens.
    EXPECT_FALSE(modality->added.back().stacking);
}

TEST_F(CharacterPurchase, WearingTheOtherHerosCostumeSelectsThatHeroAndClosesThePopup) {
    OpenPlain();
    // The witch is owned before the tab opens. Nothing of this hero is in use and she has index 1,
    // so the tab previews her by itself.
    ASSERT_TRUE(inventory->IncreaseQuantity("QuilloWitch", 1));
    popup->OnClickHandlerDances();
    EXPECT_EQ(popup->currentItemID, "QuilloWitch");
    EXPECT_EQ(BuyParts(), (std::vector<std::string>{"Wear"}));
    // The map screen behind the popup (taken away before it would start).
    auto* mapObject = engine::SceneObject::Create("MapScreen");
    auto* map = mapObject->AddComponent<MapUI>();
    // The map stays out of the context and gets just the fields its hero switch needs, so the
    // listener is added by hand below.
    map->autoRegisterWithContext = false;
    map->duskoPinPointer = engine::SceneObject::Create("DuskoPin", &mapObject->transform());
    map->vossaPinPointer = engine::SceneObject::Create("VossaPin", &mapObject->transform());
    map->meButtonIcone = engine::SceneObject::Create("MeIcon", &mapObject->transform())->AddComponent<engine::Image>();
    map->vossa = std::make_shared<engine::Sprite>("Vossa", nullptr);
    Signal<CharacterSelectionHeroSwitched>()->AddListener(map, &MapUI::OnHeroSwitched);
    // The wear part's button is invoked through its event, which tests the wiring as well as the
    // wearing.
    popup->buyPartSwitch->transform().GetChild(0)->sceneObject().GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(map->duskoPinPointer->activeSelf());
    EXPECT_TRUE(map->vossaPinPointer->activeSelf());
    EXPECT_EQ(map->meButtonIcone->sprite, map->vossa);
    engine::DestroyImmediate(mapObject);
    EXPECT_EQ(GameDefinitions::selectedCheater(), GameDefinitions::Cheaters::VOSSA);
    // One costume is worn across both heroes: putting on the witch takes off the first hero's
    // wizard.
    EXPECT_EQ(InUse(), (std::vector<std::string>{"QuilloWitch"}));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popup->ModalView()->IsOpen());
}

TEST_F(CharacterPurchase, TheTutorialTopsUpThePriceOfTheFirstCostumeAndClosesAfterItsPurchase) {
    Open();
    ASSERT_FALSE(mapState->IsTutorialFirstOpenCharacterSelectionShown());
    // The angle is read before any preview, because the step to the buy part turns the hand by 15
    // degrees from where it was.
    const auto angle = popup->tutorialHand->transform().localEulerAngles().z;
    Give(400);
    Preview("DuskoNinja");
    EXPECT_EQ(Coins(), 400) << "index 2: no top-up";
    // The top-up fills the gap only: 1100 coins are added to the 400 to reach the price of 1500.
    Preview("DuskoKnight");
    EXPECT_EQ(Coins(), 1500) << "topped up to the price of the costume with index 1";
    EXPECT_EQ(popup->softCurrency->text, "1,500");
    EXPECT_NEAR(popup->tutorialHand->transform().localEulerAngles().z, angle + 15, 0.01f);
    EXPECT_EQ(popup->tutorialHand->transform().position().x, popup->tutSecondStepPosHolder->transform().position().x);
    // The tabs stay locked in the second step, so the costume just paid for remains the one
    // previewed.
    EXPECT_FALSE(popup->duskoButton->interactable);

    popup->OnclickHandlerBuy();
    // The topped-up balance is spent to the last coin. The purchase ends the tutorial and frees
    // the buttons at once, but the popup waits for the notice before it closes.
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(mapState->IsTutorialFirstOpenCharacterSelectionShown());
    EXPECT_FALSE(popup->tutorialHand->sceneObject().activeSelf());
    EXPECT_TRUE(CellOf("DuskoKnight").charachterButton->interactable);
    EXPECT_TRUE(popup->closeButton->interactable);
    EXPECT_TRUE(popup->quillaButton->interactable);
    EXPECT_EQ(closed, 0);
    CloseNotice(BuyItemResultCode::Success, "SOFT");
    EXPECT_EQ(closed, 1) << "the tutorial purchase's notice closes the popup";
    // The flag is used up by this close, so a later purchase's notice leads back to the popup as
    // usual.
    EXPECT_FALSE(popup->closeAfterTutorial);
}

TEST_F(CharacterPurchase, TheCoinPlusOpensTheStoreAndTheSocialButtonPromptsOnlyOnline) {
    OpenPlain();
    popup->OnClickHandlerFacebook();
    EXPECT_EQ(prompts, (std::vector<std::string>{"10"}));
    EXPECT_EQ(modality->added.back().path, "Prefabs/Popup/Map/PromptPopup");
    EXPECT_EQ(modality->added.back().mask, IModalMaskType::NonMasked);
    // A failed probe puts the network offline. The click still plays its sound, which is why two
    // taps are counted for one prompt.
    network->OnProbeResult(false);
    popup->OnClickHandlerFacebook();
    EXPECT_EQ(prompts.size(), 1u) << "offline: no prompt";
    EXPECT_EQ(Taps(), (std::vector<std::string>{"menu-tap", "menu-tap"}));

    popup->OnClickHandlerSoftCurrencyPlus();
    EXPECT_EQ(shops, (std::vector<std::string>{"STORE SOFT"}));
    EXPECT_EQ(ModalPopupShopFlags::ShopOpenedFrom(), "CHARACTER_SELECT_PLUS");
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popup->ModalView()->IsOpen());

    // Going to the shop closed the popup, so it has to be opened again for the second button.
    Reopen();
    // A value of its own makes it visible that this button leaves the source alone, while the coin
    // button wrote one.
    ModalPopupShopFlags::ShopOpenedFrom() = "MAP";
    Taps();
    popup->OnClickHandlerHardCurrencyPlus();
    EXPECT_EQ(shops, (std::vector<std::string>{"STORE SOFT", "STORE HARD"}));
    EXPECT_EQ(ModalPopupShopFlags::ShopOpenedFrom(), "MAP") << "the source is kept";
    EXPECT_EQ(Taps(), (std::vector<std::string>{"menu-close"})) << "only the close's sound";
}

TEST_F(CharacterPurchase, AfterASocialLoginTheNextOpeningShowsTheSocialCostumesBuyPart) {
    // The costume has no price; its one restriction is a single FbConnect item, which the test
    // grants by hand later.
    Rows("item_config", nlohmann::json::array({Costume("DuskoFan", "DuskoCostumes", 5,
                                                       {{"restrictions", {ItemElement("FbConnect", 1)}}})}));
    Rows("item_group_config", nlohmann::json::array({CostumeGroup("DuskoFan", "DuskoCostumes", 5, {"DuskoFan"})}));
    OpenPlain();
    EXPECT_TRUE(BuyParts().empty()) << "the wizard, worn";
    Preview("DuskoFan");
    EXPECT_EQ(BuyParts(), (std::vector<std::string>{"Buy"})) << "not connected: the buy part, not the connect part";
    // Going back to the worn wizard empties the buy part, so what appears at the end cannot be
    // left over from the earlier preview.
    Preview("DuskoCostume_Wizard");
    // A failed login must not ask for a refresh; only a successful one sets the flag.
    Signal<SocialNetworkLoginCompletedSignal>()->Dispatch(false, "cancelled");
    EXPECT_FALSE(popup->refreshFbConnectItems);
    Signal<SocialNetworkLoginCompletedSignal>()->Dispatch(true, "");
    EXPECT_TRUE(popup->refreshFbConnectItems);
    popup->OnClickHandlerClose();
    // The flag outlives the close and is used up by the next opening, which turns to the social
    // costume.
    Reopen();
    EXPECT_FALSE(popup->refreshFbConnectItems);
    // The item arrives after the reopening, so the buy part has to be worked out again, and the
    // end of the prompt's animation is what triggers that.
    ASSERT_TRUE(inventory->IncreaseQuantity("FbConnect", 1));
    Signal<PromptAnimationOutFinished>()->Dispatch();
    EXPECT_EQ(BuyParts(), (std::vector<std::string>{"Wear"})) << "the social costume's restriction now holds";
}

}  // namespace
}  // namespace Zintar::testing
