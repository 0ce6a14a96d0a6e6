/*
 * Runs the corridor HUD: which buttons show, what their clicks open, and when the whole HUD gives
 * way to a popup or tutorial. OnCreate turns scene paths into references, OnStart unlocks buttons
 * by progress and starts listening, and RemoveListeners takes the listeners down. Popups opened
 * through OpenTracked get hooks that hide the root on opening and show it again on closing, and
 * that keep LevelLoader's list of active popups current. Restoring purchases is a path of its own,
 * started by OnStart or by a click signal and ended by RestorePurchaseComplete.
 */
#include "map/hud/UIMap.h"

#include <algorithm>

#include "contracts/popups/ShopFlags.h"
#include "levelflow/loader/LevelLoader.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/MessageTable.h"
#include "popups/frame/PopupFrame.h"
#include "presentation/modals/AppModalView.h"
#include "presentation/sound/CustomSoundMapping.h"
#include "server/preferences/ZRPreferences.h"

namespace Zintar {

// Copies references, sprites and link data only. Services, popup handles and listening flags are
// left out, so the copy registers its own listeners instead of taking the original's for its own.
UIMap::UIMap(const UIMap& other)
    : CopyableComponent(other),
      UIRoot(other.UIRoot),
      LeftCorridorArrowButton(other.LeftCorridorArrowButton),
      RightCorridorArrowButton(other.RightCorridorArrowButton),
      meButtonIcone(other.meButtonIcone),
      storyIntro(other.storyIntro),
      firstHeroSprite(other.firstHeroSprite),
      secondHeroSprite(other.secondHeroSprite),
      hudButtons(other.hudButtons),
      sceneLinks(other.sceneLinks),
      hudButtonLinks(other.hudButtonLinks),
      clickLinks(other.clickLinks) {}

// The energy service is the one optional entry, so the debug heart handlers check it before use.
void UIMap::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(modalityManager);
    in.Into(soundManager);
    in.Into(mapStateModel);
    in.Into(progressStateModel);
    in.Into(itemServices);
    in.IntoOptional(energySystemService);
    in.Into(billingService);
    in.Into(networkCheck);
    in.Into(objectPool);
    in.Into(finishTutorialMapStep);
    in.Into(shopModalStarted);
    in.Into(shopClosedSignal);
    in.Into(characterSelectionModalStarted);
    in.Into(characterSelectionClosedSignal);
    in.Into(modalYearBookStarted);
    in.Into(settingsPopupModalStarted);
    in.Into(settingsPopupAnimationOutFinished);
    in.Into(messagesPopupModalStarted);
    in.Into(quitAppModalOpen);
    in.Into(quitAppModalStarted);
    in.Into(restorePurchaseClicked);
    in.Into(restoringPurchasesCloseModal);
    in.Into(unlockDoorModalPopupStarted);
    in.Into(unlockDoorModalPopupAnimOutFinished);
    in.Into(leftCorridorArrowButtonClick);
    in.Into(rightCorridorArrowButtonClick);
    in.Into(leftCorridorArrowButtonChanged);
    in.Into(rightCorridorArrowButtonChanged);
    in.Into(checkNextDoorTutorialInCorridorStart);
    in.Into(tutorialClickOnFirstDoorInCorridorStart);
    in.Into(lastAdditiveSceneLoaded);
    in.Into(startScenesSequenceLoading);
    in.Into(currencyStateChanged);
}

void UIMap::RemapReferences(const engine::CloneMap& map) {
    GameView::RemapReferences(map);
    map.Remap(UIRoot);
    map.Remap(LeftCorridorArrowButton);
    map.Remap(RightCorridorArrowButton);
    map.Remap(meButtonIcone);
    map.Remap(storyIntro);
    // Iterates by reference, because the remap has to change the stored entry and not a copy of
    // it.
    for (auto& pair : hudButtons) map.Remap(pair.button);
}

// These strings are the handler names that the scene's "clicks" entries are bound by, so they must
// match the scene data even if a method is renamed.
const engine::MessageTable* UIMap::Messages() const {
    static const engine::MessageTable table = engine::MessageTable(GameView::Messages())
                                                  .Add("OnClickHandlerShop", &UIMap::OnClickHandlerShop)
                                                  .Add("OnClickHandlerMogwin", &UIMap::OnClickHandlerMogwin)
                                                  .Add("OnClickHandlerYearBook", &UIMap::OnClickHandlerYearBook)
                                                  .Add("OnClickHandlerSettings", &UIMap::OnClickHandlerSettings)
                                                  .Add("OnClickHandlerMessage", &UIMap::OnClickHandlerMessage)
                                                  .Add("OnClickHandlerStory", &UIMap::OnClickHandlerStory)
                                                  .Add("OnClickHandlerEvents", &UIMap::OnClickHandlerEvents)
                                                  .Add("OnClickHandlerLeftCorridorArrow", &UIMap::OnClickHandlerLeftCorridorArrow)
                                                  .Add("OnClickHandlerRightCorridorArrow", &UIMap::OnClickHandlerRightCorridorArrow)
                                                  .Add("OnClickHandlerDebugMaxHearts", &UIMap::OnClickHandlerDebugMaxHearts)
                                                  .Add("OnClickHandlerDebugSpendHeart", &UIMap::OnClickHandlerDebugSpendHeart);
    return &table;
}

// --- Life cycle ---

void UIMap::ResolveSceneLinks() {
    // Gives null both for a key the scene data does not have and for a path that finds no object,
    // so every link is optional and a reference without one keeps its value.
    auto find = [this](const std::string& key) -> engine::SceneObject* {
        auto it = sceneLinks.find(key);
        if (it == sceneLinks.end()) return nullptr;
        auto* found = transform().Find(it->second);
        return found ? &found->sceneObject() : nullptr;
    };
    if (auto* o = find("uiRoot")) UIRoot = o;
    if (auto* o = find("left")) LeftCorridorArrowButton = o->GetComponent<engine::Button>();
    if (auto* o = find("right")) RightCorridorArrowButton = o->GetComponent<engine::Button>();
    if (auto* o = find("meButtonIcone")) meButtonIcone = o->GetComponent<engine::Image>();
    if (auto* o = find("storyIntro")) storyIntro = o;
    for (const auto& link : hudButtonLinks)
        if (auto* found = transform().Find(link.button))
            hudButtons.push_back({link.kind, &found->sceneObject(), link.hasParent});
    // Emptied once used, so a second run cannot add the same buttons twice. A clone made
    // afterwards copies the resolved hudButtons and has no entries left to add.
    hudButtonLinks.clear();
    // A path without an object, or an object without a Button, is passed over. The list is cleared
    // below for the same reason as the button links: a repeated run would bind each click twice.
    for (const auto& [path, method] : clickLinks)
        if (auto* found = transform().Find(path))
            if (auto* button = found->sceneObject().GetComponent<engine::Button>())
                button->onClick.AddPersistentListener(*this, method);
    clickLinks.clear();
}

void UIMap::OnCreate() {
    ResolveSceneLinks();
    GameView::OnCreate();
    // LevelLoader holds the popup list outside this view, so entries left from before are dropped
    // when a new HUD is created.
    if (auto* loader = LevelLoader::Loader()) {
        loader->ActiveModals = {};
        loader->LastOpenedModal = {};
    }
    allAppModaleHandle_.clear();
}

// Guarded by a flag, so a repeated call does not register the door popup listeners twice.
void UIMap::AddListeners() {
    if (creationListeners_) return;
    creationListeners_ = true;
    unlockDoorModalPopupStarted->AddListener(this, &UIMap::OnUnlockDoorModalPopupStarted);
    unlockDoorModalPopupAnimOutFinished->AddListener(this, &UIMap::OnUnlockDoorModalPopupAnimOutFinished);
    // OnEnable gives up when the scene loading signal is not there yet. Calling it again here
    // makes up for that if the object is already active; listeningScenes_ prevents a second
    // registration.
    if (sceneObject().activeInHierarchy() && enabled()) OnEnable();
}

// Undoes each group of listeners by its own flag or stored signal, so it works however far
// AddListeners and OnStart have got, and a second call does nothing.
void UIMap::RemoveListeners() {
    if (creationListeners_) {
        creationListeners_ = false;
        unlockDoorModalPopupStarted->RemoveListener(this, &UIMap::OnUnlockDoorModalPopupStarted);
        unlockDoorModalPopupAnimOutFinished->RemoveListener(this, &UIMap::OnUnlockDoorModalPopupAnimOutFinished);
    }
    StopListening();
    StopListeningForRestore();
    if (listeningScenes_) {
        listeningScenes_ = false;
        startScenesSequenceLoading->RemoveListener(this, &UIMap::OnStartScenesSequenceLoading);
    }
}

void UIMap::OnEnable() {
    GameView::OnEnable();
    // Can run before the signal is injected; it then leaves the flag false so that AddListeners
    // can try again.
    if (listeningScenes_ || !startScenesSequenceLoading) return;
    listeningScenes_ = true;
    startScenesSequenceLoading->AddListener(this, &UIMap::OnStartScenesSequenceLoading);
}

void UIMap::OnDisable() {
    // The flag is set only once the signal was found, so no null check is needed here.
    if (listeningScenes_) {
        listeningScenes_ = false;
        startScenesSequenceLoading->RemoveListener(this, &UIMap::OnStartScenesSequenceLoading);
    }
    GameView::OnDisable();
}

void UIMap::OnDestroyed() { GameView::OnDestroyed(); }

// Order matters: progress is turned into unlocked buttons first, because CheckHUDButtons further
// down reads those unlocks. Without the map state model only the base start runs.
void UIMap::OnStart() {
    GameView::OnStart();
    if (!mapStateModel) return;
    if (soundManager) {
        // The music layer is stopped even when there is no sound table, in which case no menu
        // music follows.
        soundManager->StopSoundLayer(SoundLayer::Music);
        if (auto table = CustomSoundMapping::Map()) soundManager->PlaySound(table->MusicMenu, SoundLayer::Music, true);
    }
    CheckRestorePurchases();
    if (objectPool) PopupFrame::PreparePoolForMap(*objectPool);

    const int m = progressStateModel ? progressStateModel->GetMaxLevel() : 0;
    // Looks before adding, so a button already unlocked is not added again on each start.
    auto unlock = [this](const char* name) {
        if (!mapStateModel->HudButtonIsUnlocked(name)) mapStateModel->AddToUnlockedHudButtons(name);
    };
    const bool shopPinDone = mapStateModel->IsFinishedPinAnimation(TutorialMapUI::MapShopTutorialLevelIndex);
    // With the shop tutorial's pin animation finished, a furthest level equal to the tutorial's
    // index unlocks the shop alone, and one level more also unlocks the year book. Without the
    // finished animation neither is unlocked here.
    if (m >= TutorialMapUI::MapShopTutorialLevelIndex && shopPinDone) unlock("SHOP");
    if (m > TutorialMapUI::MapShopTutorialLevelIndex && shopPinDone) unlock("YEARBOOK");
    if (m >= TutorialMapUI::MapCharSelTutorialLevelIndex &&
        mapStateModel->IsFinishedPinAnimation(TutorialMapUI::MapCharSelTutorialLevelIndex))
        unlock("CHARACTER_SELECTION");

    StartListening();
    if (!tutorialMapUI_.Get()) tutorialMapUI_ = GetComponent<TutorialMapUI>();

    // The two branches exclude each other on purpose: CheckHUDButtons would activate the unlocked
    // buttons again while the tutorial wants them hidden.
    if (CheckNextDoorDue())
        SetVisibilityForUIExceptTutorial(false);
    else
        CheckHUDButtons();

    // DUSKO gets the first sprite; any other selection gets the second.
    if (auto* icon = meButtonIcone.Get())
        icon->sprite = GameDefinitions::selectedCheater() == GameDefinitions::Cheaters::DUSKO ? firstHeroSprite
                                                                                              : secondHeroSprite;
}

// The list must match StopListening line by line: a signal added only here would keep calling this
// view after the others have been removed.
void UIMap::StartListening() {
    if (listening_) return;
    listening_ = true;
    leftCorridorArrowButtonChanged->AddListener(this, &UIMap::OnLeftCorridorArrowButtonChanged);
    rightCorridorArrowButtonChanged->AddListener(this, &UIMap::OnRightCorridorArrowButtonChanged);
    checkNextDoorTutorialInCorridorStart->AddListener(this, &UIMap::OnCheckNextDoorTutorialInCorridorStart);
    tutorialClickOnFirstDoorInCorridorStart->AddListener(this, &UIMap::OnTutorialClickOnFirstDoorInCorridorStart);
    lastAdditiveSceneLoaded->AddListener(this, &UIMap::OnLastAdditiveSceneLoaded);
    restorePurchaseClicked->AddListener(this, &UIMap::RestorePurchase);
    // Has a flag of its own because RestorePurchase takes this one listener off early, while the
    // rest stay.
    listeningRestoreClick_ = true;
    quitAppModalOpen->AddListener(this, &UIMap::OnOpenQuitAppPopup);
    modalYearBookStarted->AddListener(this, &UIMap::OnModalYearBookStarted);
    shopModalStarted->AddListener(this, &UIMap::OnShopModalStarted);
    characterSelectionModalStarted->AddListener(this, &UIMap::OnCharacterSelectionModalStarted);
    shopClosedSignal->AddListener(this, &UIMap::OnShopClosedSignal);
    characterSelectionClosedSignal->AddListener(this, &UIMap::OnCharacterSelectionClosedSignal);
    settingsPopupAnimationOutFinished->AddListener(this, &UIMap::OnSettingsPopupAnimationOutFinished);
    settingsPopupModalStarted->AddListener(this, &UIMap::OnSettingsPopupModalStarted);
    currencyStateChanged->AddListener(this, &UIMap::OnCurrencyStateChanged);
}

// Does nothing unless StartListening has run, so the signals are touched only when they were in
// use.
void UIMap::StopListening() {
    if (!listening_) return;
    listening_ = false;
    leftCorridorArrowButtonChanged->RemoveListener(this, &UIMap::OnLeftCorridorArrowButtonChanged);
    rightCorridorArrowButtonChanged->RemoveListener(this, &UIMap::OnRightCorridorArrowButtonChanged);
    checkNextDoorTutorialInCorridorStart->RemoveListener(this, &UIMap::OnCheckNextDoorTutorialInCorridorStart);
    tutorialClickOnFirstDoorInCorridorStart->RemoveListener(this, &UIMap::OnTutorialClickOnFirstDoorInCorridorStart);
    lastAdditiveSceneLoaded->RemoveListener(this, &UIMap::OnLastAdditiveSceneLoaded);
    if (listeningRestoreClick_) restorePurchaseClicked->RemoveListener(this, &UIMap::RestorePurchase);
    listeningRestoreClick_ = false;
    quitAppModalOpen->RemoveListener(this, &UIMap::OnOpenQuitAppPopup);
    modalYearBookStarted->RemoveListener(this, &UIMap::OnModalYearBookStarted);
    shopModalStarted->RemoveListener(this, &UIMap::OnShopModalStarted);
    characterSelectionModalStarted->RemoveListener(this, &UIMap::OnCharacterSelectionModalStarted);
    shopClosedSignal->RemoveListener(this, &UIMap::OnShopClosedSignal);
    characterSelectionClosedSignal->RemoveListener(this, &UIMap::OnCharacterSelectionClosedSignal);
    settingsPopupAnimationOutFinished->RemoveListener(this, &UIMap::OnSettingsPopupAnimationOutFinished);
    settingsPopupModalStarted->RemoveListener(this, &UIMap::OnSettingsPopupModalStarted);
    currencyStateChanged->RemoveListener(this, &UIMap::OnCurrencyStateChanged);
}

// True only between two tutorial steps: the one leading to the corridor has been shown, the one
// about the next door has not. Once the second is marked as shown, the normal button check applies
// again.
bool UIMap::CheckNextDoorDue() const {
    return mapStateModel->IsTutorialGoToCorridorShown() && !mapStateModel->IsTutorialCheckNextDoorInCorridorShown();
}

// --- Buttons ---

void UIMap::Tap() { PopupFrame::PlayTap(soundManager.get()); }

// Common path for popups that hide the HUD while open. The extra arguments are passed on to
// PopupFrame::Add together with the started signal. The template is defined here, so it can be
// used only from this source file unless it is instantiated explicitly.
template <class Started, class... Args>
void UIMap::OpenTracked(const char* path, const std::shared_ptr<Started>& started, Args&&... args) {
    auto handle = std::make_shared<AppModalHandle<>>(path, IModalMaskType::Masked);
    // Must be pushed before subscribing, because SubscribeOnModalEvents takes the last handle in
    // the list.
    allAppModaleHandle_.push_back(handle);
    appModalHandle_ = handle;
    // The hooks are set before the popup is added, so its opening event cannot come before anyone
    // is listening.
    SubscribeOnModalEvents();
    PopupFrame::Add(modalityManager.get(), handle, true, false, started, std::forward<Args>(args)...);
}

void UIMap::OnClickHandlerShop() {
    Tap();
    // Set before the popup is created, so the shop can already read where it was opened from.
    ModalPopupShopFlags::ShopOpenedFrom() = "CORRIDOR";
    OpenShop("");
}

void UIMap::OpenShop(const std::string& insufficientCurrencyType) {
    OpenTracked(PopupPaths::Shop, shopModalStarted, ShopTabs::NONE, insufficientCurrencyType);
}

void UIMap::OnClickHandlerMogwin() {
    Tap();
    OpenCharacterSelection();
}

// Kept apart from the click handler so the popup can be opened without the tap sound; OpenYearBook
// is split off in the same way.
void UIMap::OpenCharacterSelection() { OpenTracked(PopupPaths::CharacterSelection, characterSelectionModalStarted); }

void UIMap::OnClickHandlerYearBook() {
    Tap();
    OpenYearBook();
}

void UIMap::OpenYearBook() { OpenTracked(PopupPaths::YearBook, modalYearBookStarted); }

void UIMap::OnClickHandlerSettings() {
    Tap();
    OpenTracked(PopupPaths::Settings, settingsPopupModalStarted);
}

void UIMap::OnClickHandlerMessage() {
    Tap();
    OpenTracked(PopupPaths::Message, messagesPopupModalStarted);
}

// Without a story object the click does nothing at all, not even the tap sound. A story object
// without a view is simply activated.
void UIMap::OnClickHandlerStory() {
    auto* story = storyIntro.Get();
    if (!story) return;
    Tap();
    // Its view closes (and hides) the story when it ends; a story that is playing is left alone.
    if (auto* view = story->GetComponent<AppModalView>()) {
        if (view->IsOpen()) return;
        view->Open();
    } else {
        story->SetActive(true);
    }
    // Sent last, after the object has been opened or activated, and in both cases.
    story->SendMessage("BLAblaOPET");
}

// Plays the tap sound and opens nothing.
void UIMap::OnClickHandlerEvents() { Tap(); }

// Only reports the click and plays no tap sound. Whether the arrow is visible or usable comes back
// separately, through OnLeftCorridorArrowButtonChanged.
void UIMap::OnClickHandlerLeftCorridorArrow() { leftCorridorArrowButtonClick->Dispatch(); }
void UIMap::OnClickHandlerRightCorridorArrow() { rightCorridorArrowButtonClick->Dispatch(); }

void UIMap::OnClickHandlerDebugMaxHearts() {
    Tap();
    // Charges the full maximum whatever the current amount; without an energy service only the tap
    // sound plays.
    if (energySystemService) energySystemService->ChargeEnergy(energySystemService->MaxEnergy(), false);
}

void UIMap::OnClickHandlerDebugSpendHeart() {
    Tap();
    if (energySystemService) energySystemService->ConsumeEnergy(1);
}

// Leaves the screen alone while any modal is present, so the quit question does not cover another
// popup.
void UIMap::OpenQuitAppDialog() {
    if (modalityManager && modalityManager->IsModalPresent()) return;
    OpenTracked(PopupPaths::QuitApp, quitAppModalStarted);
}

// --- Popup tracking ---

void UIMap::SubscribeOnModalEvents() {
    // Takes the handle OpenTracked has just pushed and keeps the two subscription ids, because
    // OnModalCloseComplete needs exactly these to unsubscribe.
    auto& handle = allAppModaleHandle_.back();
    Hooks hooks;
    hooks.open = handle->SubscribeOpenHandlerEvent([this] { OnModalOpening(); });
    hooks.close = handle->SubscribeCloseHandlerEvent([this] { OnModalCloseComplete(); });
    hooks_.push_back(hooks);
}

void UIMap::OnModalOpening() {
    // The view is fetched at the opening event and not when the handle is made. If there is none,
    // the list of active popups stays as it is, but the HUD is hidden all the same.
    appModalView_ = appModalHandle_ ? appModalHandle_->View() : nullptr;
    if (auto* view = appModalView_.Get()) {
        if (auto* loader = LevelLoader::Loader()) {
            // Both fields are set together: on closing, LastOpenedModal is the key by which the
            // entry in ActiveModals is found.
            loader->LastOpenedModal = view;
            loader->ActiveModals.emplace_back(view);
        }
    }
    ShowRoot(false);
}

void UIMap::OnModalCloseComplete() {
    // Comes before every check, so the HUD returns even when the lists below turn out to be empty.
    ShowRoot(true);
    if (allAppModaleHandle_.empty()) {
        engine::Debug::LogError("You tried to unsubscribe listener for last element of empty _allAppModaleHandle list!");
        return;
    }
    auto* loader = LevelLoader::Loader();
    // An empty list is only logged and does not return, because the handle's subscriptions still
    // have to be removed below.
    if (!loader || loader->ActiveModals.empty()) {
        engine::Debug::LogError("You tried to remove element from empty LevelLoader.Loader.ActiveModals list!");
    } else {
        auto& active = loader->ActiveModals;
        auto* last = loader->LastOpenedModal.Get();
        // Compares by view pointer and erases at most one entry; if the view is not in the list,
        // the list stays unchanged.
        auto it = std::find_if(active.begin(), active.end(), [last](const auto& v) { return v.Get() == last; });
        if (it != active.end()) active.erase(it);
    }
    // The last handle and the last hooks both belong to the popup opened most recently.
    auto& handle = allAppModaleHandle_.back();
    const auto& hooks = hooks_.back();
    handle->UnsubscribeOpenHandlerEvent(hooks.open);
    handle->UnsubscribeCloseHandlerEvent(hooks.close);
}

// --- Visibility ---

void UIMap::ShowRoot(bool shown) {
    // Switches the root alone, so what CheckHUDButtons or a tutorial set on its children is still
    // there when it is shown again.
    if (auto* root = UIRoot.Get()) root->SetActive(shown);
}

// Goes through the root's direct children only; the tutorial layer keeps its state so that its
// pointers can show above an otherwise empty HUD.
void UIMap::SetVisibilityForUIExceptTutorial(bool visible) {
    auto* root = UIRoot.Get();
    if (!root) return;
    for (int i = 0; i < root->transform().childCount(); ++i) {
        auto& child = root->transform().GetChild(i)->sceneObject();
        if (child.name() != TutorialLayerName) child.SetActive(visible);
    }
}

// Shows each button by its unlock state and, for the shop and the character selection, the mark
// that something can be bought.
void UIMap::CheckHUDButtons() {
    if (!mapStateModel) return;
    for (const auto& pair : hudButtons) {
        auto* button = pair.button.Get();
        if (!button) continue;
        auto* parent = button->transform().parent() ? &button->transform().parent()->sceneObject() : nullptr;
        // With hasParent set, the parent is switched instead of the button, so that what surrounds
        // the button disappears with it. If there is no parent, the button itself is used.
        auto* shown = pair.hasParent && parent ? parent : button;
        const bool unlocked = mapStateModel->HudButtonIsUnlocked(UIMapButtonName(pair.enumValue));
        shown->SetActive(unlocked);
        // A locked button needs no mark. The mark is searched under the button's actual parent,
        // whether or not hasParent is set.
        if (!unlocked || !parent || !itemServices) continue;
        // Assigned in both branches that go on; every other kind leaves by continue before it is
        // read.
        ItemServices::CheckAvailabilityIn where;
        if (pair.enumValue == UIMapButtons::SHOP)
            where = ItemServices::CheckAvailabilityIn::SHOP;
        else if (pair.enumValue == UIMapButtons::CHARACTER_SELECTION)
            where = ItemServices::CheckAvailabilityIn::CHARACTER_SELECTION;
        else
            continue;
        if (auto* mark = parent->transform().Find(CallToActionMarkName)) {
            callToActionMark_ = &mark->sceneObject();
            // The mark shows only when the item services find something in that shop available for
            // soft currency, so it is also switched off again when nothing is.
            mark->sceneObject().SetActive(itemServices->AnyItemAvailableToBuy(where, Currency::SOFT));
        }
    }
}

void UIMap::OnUnlockDoorModalPopupStarted(std::shared_ptr<ItemConfigData>, std::shared_ptr<ItemConfigData>) {
    // The pointers fade only while the next-door step is due. The root is hidden here directly
    // because this popup announces itself by signal and not through the hooks of OpenTracked.
    if (mapStateModel && CheckNextDoorDue())
        if (auto* tutorial = tutorialMapUI_.Get()) tutorial->FadeOutTutorialPointers();
    ShowRoot(false);
}

// The two values are independent: an arrow can be visible and still refuse clicks.
void UIMap::OnLeftCorridorArrowButtonChanged(bool visible, bool interactable) {
    if (auto* arrow = LeftCorridorArrowButton.Get()) {
        arrow->sceneObject().SetActive(visible);
        arrow->interactable = interactable;
    }
}

void UIMap::OnRightCorridorArrowButtonChanged(bool visible, bool interactable) {
    if (auto* arrow = RightCorridorArrowButton.Get()) {
        arrow->sceneObject().SetActive(visible);
        arrow->interactable = interactable;
    }
}

void UIMap::OnLastAdditiveSceneLoaded() {
    // Leaves the arrows alone only when the first-door tutorial has been shown and the next-door
    // step is not due. It only ever hides them; showing is left to the arrow signals.
    if (CheckNextDoorDue() || !mapStateModel->IsTutorialClickOnFirstDoorInCorridorShown()) {
        if (auto* left = LeftCorridorArrowButton.Get()) left->sceneObject().SetActive(false);
        if (auto* right = RightCorridorArrowButton.Get()) right->sceneObject().SetActive(false);
    }
}

// Clears the HUD before the step starts, so the tutorial layer is the only part of it not switched
// off. The first-door step below works the same way.
void UIMap::OnCheckNextDoorTutorialInCorridorStart() {
    SetVisibilityForUIExceptTutorial(false);
    if (auto* tutorial = tutorialMapUI_.Get()) tutorial->StartTutorialCheckNextDoorInCorridor();
}

void UIMap::OnTutorialClickOnFirstDoorInCorridorStart() {
    SetVisibilityForUIExceptTutorial(false);
    if (auto* tutorial = tutorialMapUI_.Get()) tutorial->StartTutorialClickOnFirstDoorInCorridor();
}

// --- Restoring purchases ---

void UIMap::ListenForRestore() {
    // The kept signal doubles as the listening flag: while it is set a further call returns, so
    // the automatic and the clicked restore together register one listener.
    if (restoredSignal_ || !billingService) return;
    restoredSignal_ = billingService->purchasesRestoredSignal();
    if (restoredSignal_) restoredSignal_->AddListener(this, &UIMap::RestorePurchaseComplete);
}

// Removes from the stored signal instead of asking the billing service again, so it is the same
// object the listener was added to. Without one it does nothing.
void UIMap::StopListeningForRestore() {
    if (restoredSignal_) restoredSignal_->RemoveListener(this, &UIMap::RestorePurchaseComplete);
    restoredSignal_.reset();
}

// Automatic restore on Android. It runs at each start of the HUD as long as the stored value is 0,
// and RestorePurchaseComplete writes 1 only after a success, so an offline or failed attempt is
// repeated next time.
void UIMap::CheckRestorePurchases() {
    if (engine::Application::platform() != engine::RuntimePlatform::Android) return;
    const int restored = ZRPreferences::GetValue(PurchasesRestoredKey, 0);
    engine::Debug::LogError("UIMap CheckRestorePurchases PurchasesRestored: " + std::to_string(restored));
    if (restored == 0 && networkCheck && networkCheck->HasInternetConnection() && billingService) {
        // Listening starts before the request so that an immediate answer is not missed.
        ListenForRestore();
        billingService->RestorePurchases();
    }
}

// Restore by click, on any platform. Online it shows the waiting popup before the request starts;
// offline nothing opens.
void UIMap::RestorePurchase() {
    engine::Debug::LogError("UIMap RestorePurchase");
    if (networkCheck && networkCheck->HasInternetConnection()) {
        PopupFrame::Open(modalityManager.get(), PopupPaths::RestoringPurchases, IModalMaskType::Masked, true, true);
        ListenForRestore();
        if (billingService) billingService->RestorePurchases();
    }
    // The click is heard once, whether online or not. Clearing the flag tells StopListening that
    // this listener has already gone.
    if (listeningRestoreClick_) restorePurchaseClicked->RemoveListener(this, &UIMap::RestorePurchase);
    listeningRestoreClick_ = false;
}

// Success and failure both ask the shop to refresh, close the waiting popup and end the listening;
// only success is stored, which stops the automatic restore on later starts.
void UIMap::RestorePurchaseComplete(bool done) {
    engine::Debug::LogError(std::string("UIMap RestorePurchaseComplete done: ") + (done ? "true" : "false"));
    ModalPopupShopFlags::refreshAfterPurchasesRestored() = true;
    if (done) ZRPreferences::SetValue(PurchasesRestoredKey, 1);
    restoringPurchasesCloseModal->Dispatch();
    StopListeningForRestore();
}

}  // namespace Zintar
