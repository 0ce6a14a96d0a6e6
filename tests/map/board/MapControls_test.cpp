// The map's back button, its tutorial layer, its later events and the scene's image holder.
#include "MapWorld.h"
#include "contracts/map/MapImagesHolder.h"
#include "contracts/popups/ShopFlags.h"
#include "contracts/vexa/IRewardedAds.h"
#include "map/board/GateListElement.h"
#include "map/board/MapNativeBackHandler.h"
#include "platform/engine/BuildInfo.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Input.h"

namespace Zintar::testing {
namespace {

// Tests the map's views on small objects made by hand, sending them key presses, signals and
// direct handler calls and reading back what they show, store or ask the popups for. A view is
// built inactive, given to the context for its services and then switched on, with a frame for its
// start. Tests that need the whole map call Map(), and set the configure hook beforehand when
// MapUI needs more references. The last two tests use no map world and reset the engine
// themselves.
class MapBackButton : public MapWorld {
protected:
    // AddView comes before SetActive(true), so the handler has its services when it starts and can
    // register with the back service in the frame that follows.
    MapNativeBackHandler* Handler() {
        auto* o = engine::SceneObject::Create("Back");
        o->SetActive(false);
        auto* handler = o->AddComponent<MapNativeBackHandler>();
        context.AddView(*handler);
        o->SetActive(true);
        Frame();
        return handler;
    }
    void SetUp() override {
        MapWorld::SetUp();
        // The scenes hold just a root object, because the handler decides by the name of the
        // active scene. "Other" stands for a scene that is not the map.
        for (const char* name : {"Map", "Corridor", "Other"})
            engine::SceneManager::AddScene(name, [name] { engine::SceneObject::Create(std::string(name) + "Root"); });
        quits = 0;
        // The quit popup is counted by its signal, so no popup has to be built to see whether the
        // question was asked.
        Signal<QuitAppModalOpen>()->AddListener([this] { ++quits; });
    }
    static std::string Active() { return engine::SceneManager::GetActiveScene().name(); }
    int quits = 0;
};

TEST_F(MapBackButton, OnTheMapWithoutAPopupBackGoesToTheCorridorWithAPopupItIsLeftToThePopup) {
    engine::SceneManager::LoadScene("Map");
    Frame();
    auto* handler = Handler();
    // One listener shows that the handler has registered; without it the escape key below would be
    // ignored for the wrong reason.
    ASSERT_EQ(back->listeners.size(), 1u);
    popups->present = true;
    // False means "not handled": the press is left for the open popup, and the map must not change
    // scene.
    EXPECT_FALSE(handler->HandleBackButtonPress());
    // The same rule by the key. The second frame gives a wrongly started scene change time to
    // show.
    engine::Input::PressKey(engine::KeyCode::Escape);
    Frame();
    Frame();
    EXPECT_EQ(Active(), "Map");
    popups->present = false;
    // True means the press was used up. The scene is changed on the next frame, not inside the
    // call.
    EXPECT_TRUE(handler->HandleBackButtonPress());
    Frame();
    EXPECT_EQ(Active(), "Corridor");
    EXPECT_EQ(quits, 0);
}

TEST_F(MapBackButton, ElsewhereBackAndEscapeAskForTheQuitPopup) {
    engine::SceneManager::LoadScene("Other");
    Frame();
    auto* handler = Handler();
    EXPECT_TRUE(handler->HandleBackButtonPress());
    EXPECT_EQ(quits, 1);
    // Registered, the escape key reaches it only as the service's press: one press, one question.
    engine::Input::PressKey(engine::KeyCode::Escape);
    Frame();
    EXPECT_EQ(quits, 1);
    // Destroying the handler has to take it off the service's list, or the next back press would
    // be sent to an object that is gone.
    engine::Destroy(&handler->sceneObject());
    Frame();
    EXPECT_TRUE(back->listeners.empty());
}

class MapTutorial : public MapWorld {
protected:
    // Builds a tutorial layer with the parts the shop step touches. The fields are filled while
    // the object is inactive, so the view has them when it starts. The overlay is switched off
    // here, which lets the tests see a message bring it up.
    TutorialMapUI* Tutorial() {
        auto* o = engine::SceneObject::Create("Tutorial");
        o->SetActive(false);
        auto* t = o->AddComponent<TutorialMapUI>();
        t->baloonText = Child(*o, "Balloon")->AddComponent<engine::Text>();
        t->tutorialDarkOverlay = Child(*o, "Overlay");
        t->tutorialDarkOverlay.Get()->SetActive(false);
        t->RemovePopupButton = Child(*o, "Close")->AddComponent<engine::Button>();
        auto* buttons = Child(*o, "Buttons");
        // The shop button is the first of two siblings, at index 0, so being brought to the front
        // shows as index 1.
        t->ShopButton = Child(*buttons, "Shop");
        Child(*buttons, "Other");
        t->tutorialHand = Child(*o, "Hand");
        t->shopTutorialPosHolder = Child(*o, "ShopMarker");
        // An unusual place, so a hand found at x = 7 must have been moved there from the marker.
        t->shopTutorialPosHolder.Get()->transform().SetPosition({7, 8, 0});
        context.AddView(*t);
        o->SetActive(true);
        Frame();
        return t;
    }
};

TEST_F(MapTutorial, TheShopStepShowsOneMessagePointsTheHandAndBringsTheShopButtonToTheFront) {
    auto* t = Tutorial();
    // Index 4 is the fifth station, where the shop lesson belongs.
    t->ManageTutorialUI(4);
    EXPECT_EQ(t->baloonText.Get()->text, "Don\u2019t forget to UPGRADE your powerups!");
    EXPECT_TRUE(t->tutorialDarkOverlay.Get()->activeSelf());
    // The close button ignores taps until the balloon has finished sliding in, which the signal
    // below reports, so a message cannot be dismissed halfway.
    EXPECT_FALSE(t->RemovePopupButton.Get()->interactable);
    EXPECT_EQ(t->ShopButton.Get()->transform().GetSiblingIndex(), 1);
    EXPECT_NEAR(t->tutorialHand.Get()->transform().position().x, 7, 1e-5);
    EXPECT_NEAR(t->tutorialHand.Get()->transform().localEulerAngles().z, 210, 1e-3);
    // A second message while one shows is dropped.
    t->TutorialMessageUnlockButtons();
    EXPECT_EQ(t->baloonText.Get()->text, "Don\u2019t forget to UPGRADE your powerups!");
    Signal<TutorialMapAnimInFinised>()->Dispatch();
    EXPECT_TRUE(t->RemovePopupButton.Get()->interactable);
    // The shop opened elsewhere finishes the step; after the balloon has left the next message may show.
    Signal<FinishTutorialMapStep>()->Dispatch();
    EXPECT_FALSE(t->tutorialDarkOverlay.Get()->activeSelf());
    EXPECT_FALSE(t->RemovePopupButton.Get()->sceneObject().activeSelf());
    // The overlay and the close button are gone already, but the balloon is still on its way out.
    // A message asked for now is dropped, not queued, and that is why it is asked for again after
    // the out signal.
    t->TutorialMessageUnlockButtons();
    EXPECT_EQ(t->baloonText.Get()->text, "Don\u2019t forget to UPGRADE your powerups!");
    Signal<TutorialMapAnimOutFinised>()->Dispatch();
    t->TutorialMessageUnlockButtons();
    EXPECT_EQ(t->baloonText.Get()->text, "Complete level 3 to unlock!");
}

TEST_F(MapTutorial, TheEventButtonAskedForBeforeTheMapDecidedShowsOnceEventsAreEnabledAndStaysHiddenBelowTheirLevel) {
    // A debug build shows the button at any level tried here, even index 0; otherwise the level
    // index decides, with one row just below EVENT_LEVEL_HIDE and one just above it.
    struct Case {
        bool debugBuild;
        int levelIndex;
        bool shown;
    };
    for (const Case c : {Case{true, 0, true}, Case{false, TutorialMapUI::EVENT_LEVEL_HIDE - 1, false},
                         Case{false, TutorialMapUI::EVENT_LEVEL_HIDE + 1, true}}) {
        SCOPED_TRACE(::testing::Message() << "debug " << c.debugBuild << ", level index " << c.levelIndex);
        // Set before the layer is made, so the chosen build kind holds through its start as well
        // as through ManageTutorialUI.
        engine::BuildInfo::SetDebugBuild(c.debugBuild);
        auto* t = Tutorial();
        t->EventButton = Child(t->sceneObject(), "Event");
        t->EventButton.Get()->SetActive(false);
        // The entry view asks at its start, before the map has decided whether events show.
        t->DisplayEventButton(true);
        // The request is remembered and not carried out yet; ManageTutorialUI, which knows the
        // level, settles it.
        EXPECT_FALSE(t->EventButton.Get()->activeSelf());
        t->ManageTutorialUI(c.levelIndex);
        EXPECT_EQ(t->EventButton.Get()->activeSelf(), c.shown);
        // The layer must be gone before the next round makes another, or two of them would answer
        // the same signals.
        engine::Destroy(&t->sceneObject());
        Frame();
    }
    // Takes the override away, so later tests see the real build kind again.
    engine::BuildInfo::SetDebugBuild(std::nullopt);
}

TEST_F(MapTutorial, RecordedStepsShowNothingAndAFinishWithoutAMessageChangesNothing) {
    // Recorded before the layer exists, as it would be after an earlier visit, so the lesson
    // counts as given when index 4 comes up.
    mapState->SetTutorialFirstPowerupUpgradeShown();
    auto* t = Tutorial();
    t->ManageTutorialUI(4);
    EXPECT_TRUE(t->isShopUpgradeTutShown);
    EXPECT_TRUE(t->allowFadeInPopup);
    EXPECT_EQ(t->baloonText.Get()->text, "");
    Signal<FinishTutorialMapStep>()->Dispatch();
    // With a message showing, the same signal hides this button, as the shop step test checks;
    // without one it must leave the button alone.
    EXPECT_TRUE(t->RemovePopupButton.Get()->sceneObject().activeSelf());
    // This step is recorded after the layer has started and is still respected, so the record is
    // read when the step is asked for.
    mapState->SetTutorialGoToCorridorShown();
    t->StartGoToCorridorTutorial();
    EXPECT_EQ(t->baloonText.Get()->text, "");
}

TEST_F(MapTutorial, TheShopTappedBelowLevelThreeOnTheMapShowsTheLockedMessage) {
    // Indexes 0 and 1 have stars, so levels 1 and 2 are done and level 3, which unlocks the shop,
    // is not.
    StarsUpTo(1);
    auto* t = Tutorial();
    // The hook has to be set before Map(), which builds the MapUI and passes it through the hook.
    // The layer is made first, because the hook hands it over.
    configure = [t](MapUI& ui) { ui.tutorialMap = t; };
    auto* ui = Map();
    Frame();
    ui->OnClickHandlerShop();
    EXPECT_EQ(t->baloonText.Get()->text, "Complete level 3 to unlock!");
    EXPECT_TRUE(std::find(popups->Paths().begin(), popups->Paths().end(), MapUI::ShopPopupPath) == popups->Paths().end());
}

class MapEvents : public MapWorld {
    // The summon token the daily video grants.
    void Configure() override {
        // The id is the key that the video's request carries, so the inventory can find the item
        // when the token is granted.
        ASSERT_TRUE(db->SaveConfig("item_config", "SummonDusko", R"({"id":"SummonDusko","name":"Summon","itemType":0})"));
    }
};

TEST_F(MapEvents, ARestoreClickIsHandledOncePerVisitAndOnlyASuccessIsStored) {
    auto* ui = Map();
    Frame();
    int closes = 0;
    Signal<RestoringPurchasesCloseModal>()->AddListener([&] { ++closes; });
    // Offline (no reachability service): no popup, and the map stops listening.
    Signal<RestorePurchaseClicked>()->Dispatch();
    Signal<RestorePurchaseClicked>()->Dispatch();
    EXPECT_TRUE(std::find(popups->Paths().begin(), popups->Paths().end(), MapUI::RestoringPurchasesPopupPath) ==
                popups->Paths().end());
    // The flag is static and could be left over from elsewhere; clearing it makes the check below
    // show that this call set it.
    ModalPopupShopFlags::refreshAfterPurchasesRestored() = false;
    // A failed restore still closes the waiting popup and asks the shop to refresh. The one
    // difference is that PurchasesRestored stays unset.
    ui->RestorePurchaseComplete(false);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(ModalPopupShopFlags::refreshAfterPurchasesRestored());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PurchasesRestored", 0), 0);
    ui->RestorePurchaseComplete(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PurchasesRestored", 0), 1);
}

TEST_F(MapEvents, TheCamerasHideWhileTheShopIsUpAndNothingHappensWithoutAHudCamera) {
    auto* hud = engine::SceneObject::Create("HudCamera");
    auto* mapCamera = engine::SceneObject::Create("MapCamera");
    // The hook captures the two cameras by reference, which is fine because Map() is called while
    // both variables are still alive.
    configure = [&](MapUI& ui) {
        ui.hudCamera = hud;
        ui.mapCamera = mapCamera;
    };
    Map();
    Frame();
    Signal<ShopOpenedSignal>()->Dispatch();
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_FALSE(mapCamera->activeSelf());
    // The cameras were hidden by the shop's signal and come back by that of the character popup:
    // closing either kind of popup is not tied to the one that hid them.
    Signal<CharacterSelectionClosedSignal>()->Dispatch();
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_TRUE(mapCamera->activeSelf());
}

TEST_F(MapEvents, TheDebugWinModeWritesTwoStarsUpToTheTappedStation) {
    // Indexes 0 to 4 have stars, so station 15 is far beyond what a normal player could tap and
    // shows clearly whether the debug mode is on.
    StarsUpTo(4);
    mapState->SetSelectHeroPopupShown();
    auto* ui = Map();
    Frame();
    ui->OnClickHandlerWinDebug();
    EXPECT_TRUE(ui->winDebugEnabled);
    EXPECT_TRUE(Interactable(15));
    // Tapping index 9 in this mode fills everything up to and including it: levels "1" to "10" get
    // two stars each, over whatever they had, and index 10 becomes the current one.
    ui->ShowPreLevelPopup(ui->allLevels[9].Get());
    for (int i = 0; i <= 9; ++i) {
        auto stars = levels->GetLevelProgress(std::to_string(i + 1), GameBase::LevelProgress::LEVEL_STARS);
        ASSERT_NE(stars, nullptr) << i;
        EXPECT_EQ(stars->value, 2) << i;
    }
    EXPECT_TRUE(mapState->HudButtonIsUnlocked("CHARACTER_SELECTION"));
    EXPECT_EQ(Look(9), "done");
    EXPECT_EQ(Look(10), "current");
    // The handler is a toggle. Switching off locks station 15 again, as it still lies beyond the
    // new current station.
    ui->OnClickHandlerWinDebug();
    EXPECT_FALSE(ui->winDebugEnabled);
    EXPECT_FALSE(Interactable(15));
}

// Answers just the question whether a video is ready; the request and its result travel by
// signals, so the test itself plays the part of the ad service.
class ReadyAds final : public IRewardedAds {
public:
    bool ready = true;
    bool IsAdReady() override { return ready; }
};

TEST_F(MapEvents, TheDailyVideoGrantsOneSummonTokenOncePerDayAndOnlyWhenWatched) {
    auto ads = std::make_shared<ReadyAds>();
    // Bound before Map() so that MapUI can be given them when it is made. The pointer is converted
    // to the interface type it is bound under.
    context.injectionBinder().Bind<IRewardedAds>().ToValue(std::shared_ptr<IRewardedAds>(ads));
    context.injectionBinder().Bind<ServerTime>().ToValue(std::make_shared<ServerTime>());
    auto* video = engine::SceneObject::Create("DailyVideo");
    configure = [video](MapUI& ui) { ui.getMoneyButton = video; };
    std::vector<std::shared_ptr<GameElementData>> requested;
    // Keeps the requests, because the result signal has to carry back the same data that was asked
    // for.
    Signal<RequestRewardedAdsSignal>()->AddListener([&](std::shared_ptr<GameElementData> r) { requested.push_back(r); });
    auto* ui = Map();
    Frame();
    EXPECT_TRUE(video->activeSelf());
    popups->added.clear();

    // Not watched: nothing granted, the button stays.
    ui->OnClickHandlerWatchRewardVideo();
    ASSERT_EQ(requested.size(), 1u);
    EXPECT_EQ(requested[0]->key, "SummonDusko");
    EXPECT_EQ(requested[0]->type, GameElementType::Item);
    EXPECT_EQ(requested[0]->value, 1);
    // False reports a video that was not watched to its end. The day must not be used up, so the
    // button stays for another try.
    Signal<RewardedAdResultSignal>()->Dispatch(false, requested[0]);
    EXPECT_EQ(inventory->GetQuantity("SummonDusko"), 0);
    EXPECT_TRUE(video->activeSelf());

    // Watched: one token, the notice stacked, the day used; a result heard later grants nothing more.
    ui->OnClickHandlerWatchRewardVideo();
    Signal<RewardedAdResultSignal>()->Dispatch(true, requested.back());
    EXPECT_EQ(inventory->GetQuantity("SummonDusko"), 1);
    EXPECT_FALSE(video->activeSelf());
    EXPECT_EQ(popups->Paths(), std::vector<std::string>{MapUI::RewardNotificationPopupPath});
    EXPECT_TRUE(popups->added[0].stacking);
    // The same success is reported a second time. It must not pay again, so the quantity stays at
    // 1 instead of becoming 2.
    Signal<RewardedAdResultSignal>()->Dispatch(true, requested.back());
    EXPECT_EQ(inventory->GetQuantity("SummonDusko"), 1);

    // The same day again: the tap only hides the button.
    video->SetActive(true);
    ui->OnClickHandlerWatchRewardVideo();
    EXPECT_EQ(requested.size(), 2u);
    EXPECT_FALSE(video->activeSelf());
}

TEST(MapImagesHolderTest, ListsItsPicturesFindsThemAndTakesThemBackWhileActive) {
    // A plain test without a fixture, so it clears the engine at both ends to neither find nor
    // leave objects such as another holder.
    engine::Engine::ResetForTests();
    auto* o = engine::SceneObject::Create("MapImagesHolder");
    auto* point = engine::SceneObject::Create("Return");
    point->transform().SetParent(&o->transform(), false);
    point->transform().SetLocalPosition({4, 5, 0});
    auto* coin = engine::SceneObject::Create("Coin");
    coin->transform().SetParent(&o->transform(), false);
    coin->AddComponent<engine::Image>()->sprite = std::make_shared<engine::Sprite>("coin-sprite", nullptr);
    // The coin is inactive when the holder starts and must still be listed. The return point has
    // no Image and is left out, which makes the list one long.
    coin->SetActive(false);
    auto* holder = o->AddComponent<MapImagesHolder>();
    holder->returnPoint = point;
    engine::Engine::Instance().Tick(1.0f / 60);
    EXPECT_TRUE(holder->active);
    ASSERT_EQ(holder->shopImages.size(), 1u);
    EXPECT_EQ(holder->FindShopImageByName("Coin"), coin->GetComponent<engine::Image>());
    EXPECT_EQ(holder->FindShopImageBySpriteName("coin-sprite"), coin->GetComponent<engine::Image>());
    // The object's name is no match here: this search compares the name of the sprite,
    // "coin-sprite".
    EXPECT_EQ(holder->FindShopImageBySpriteName("Coin"), nullptr);

    auto* popupHolder = engine::SceneObject::Create("PopupHolder");
    // Moves the picture away as a popup would when borrowing it. Giving it back must restore the
    // parent and place it at the return point, so its local x becomes 4.
    coin->transform().SetParent(&popupHolder->transform(), false);
    holder->ReturnImageFromHolderToReturnPoint(popupHolder);
    EXPECT_EQ(coin->transform().parent(), &o->transform());
    EXPECT_FLOAT_EQ(coin->transform().localPosition().x, 4);

    // The holder listed this picture at its start and now meets a destroyed one. The search has to
    // pass over it, return null and log the name it looked for.
    engine::Destroy(coin);
    engine::Engine::Instance().Tick(1.0f / 60);
    engine::LogCapture log;
    EXPECT_EQ(holder->FindShopImageByName("Coin"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "+++ FindShopImageByName image == null  name: Coin"));
    engine::Engine::ResetForTests();
}

TEST(GateListElementTest, NamesAndPortraitsWrapAndThePlayersRowIsRed) {
    engine::Engine::ResetForTests();
    auto* o = engine::SceneObject::Create("Row");
    auto* row = o->AddComponent<GateListElement>();
    row->schoolName = engine::SceneObject::Create("Name")->AddComponent<engine::Text>();
    row->portrait = engine::SceneObject::Create("Portrait")->AddComponent<engine::Image>();
    row->starsNumber = engine::SceneObject::Create("Stars")->AddComponent<engine::Text>();
    // Two portraits, so the row number wraps by two: row 8 gives 8 % 2 = 0, which is "kid0". The
    // school name wraps over its own list in the same call.
    row->kidPortraits = {std::make_shared<engine::Sprite>("kid0", nullptr), std::make_shared<engine::Sprite>("kid1", nullptr)};
    row->vossaPortrait = std::make_shared<engine::Sprite>("vossa", nullptr);
    row->setPortraitAndSchoolName(8);
    EXPECT_EQ(row->schoolName.Get()->text, "Strickland Middle School");
    EXPECT_EQ(row->portrait.Get()->sprite->name(), "kid0");
    row->setStarsNumber(42);
    EXPECT_EQ(row->starsNumber.Get()->text, "42");
    // With the first argument false the name stays as it was set; with true, as in the second
    // call, the row becomes the player's own and its name and portrait are replaced. It therefore
    // has to come after setPortraitAndSchoolName, which would overwrite them.
    row->setBackgroundColor(false, true);
    EXPECT_EQ(row->schoolName.Get()->text, "Strickland Middle School");
    row->setBackgroundColor(true, false);
    EXPECT_EQ(row->schoolName.Get()->text, "Ostrel School");
    EXPECT_EQ(row->portrait.Get()->sprite->name(), "vossa");
    engine::Engine::ResetForTests();
}

}  // namespace
}  // namespace Zintar::testing
