/*
 * Runs the map's tutorial popups: a talking head with a balloon, a dark overlay, and a hand or
 * arrows that pulse next to a button. ManageTutorialUI picks a step from the level index and the
 * saved flags, while other entry points start the corridor, lives and locked-button steps. They
 * share ShowTutorialMessage, which shuts a gate, allowFadeInPopup, so that one message shows at a
 * time. The end of the in clip enables the close button, OnClosePopup starts the out clip, and the
 * end of that clip opens the gate again. Scene references must be resolved in OnCreate and the
 * model injected before a step can be chosen.
 */
#include "map/tutorial/TutorialMapUI.h"

#include "foundation/scene/PathLinks.h"
#include "platform/engine/BuildInfo.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/YieldInstruction.h"
#include "presentation/sound/CustomSoundMapping.h"

namespace Zintar {

namespace {

// Waits, then runs a step on the view if it still exists. The Ref is taken by value, so it lives
// in the coroutine's own frame, and asking it again after the wait gives null if the view has
// gone. The step is a plain function pointer, so a lambda passed here can't capture anything and
// gets the view as its argument.
engine::Routine AfterDelay(engine::Ref<TutorialMapUI> self, float seconds, void (*step)(TutorialMapUI&)) {
    co_yield engine::WaitForSeconds{seconds};
    if (auto* ui = self.Get()) step(*ui);
}

// Moves the object behind all its siblings in order, so it comes last under its parent. Closing
// the popup doesn't restore the former order.
void BringToFront(const engine::Ref<engine::SceneObject>& object) {
    if (auto* o = object.Get()) o->transform().SetAsLastSibling();
}

}  // namespace

// Copies the scene references and the unresolved paths only. Members missing from this list, such
// as injected services, the listening mark and a pending level, begin with their own defaults, so
// a copy doesn't believe it is already listening. The copied references go through
// RemapReferences, so a new reference field has to be added in both places.
TutorialMapUI::TutorialMapUI(const TutorialMapUI& other)
    : CopyableComponent(other),
      EnergyObject(other.EnergyObject), MessageButton(other.MessageButton), SettingsButton(other.SettingsButton),
      EventButton(other.EventButton), DailyRewardButton(other.DailyRewardButton), MeButton(other.MeButton),
      ShopButton(other.ShopButton), GoToCorridorButton(other.GoToCorridorButton),
      RemovePopupButton(other.RemovePopupButton), baloonText(other.baloonText), tutorialHand(other.tutorialHand),
      tutorialArrowShop(other.tutorialArrowShop), tutorialArrowEvents(other.tutorialArrowEvents),
      tutorialArrowLifes(other.tutorialArrowLifes), headAndBaloon(other.headAndBaloon),
      tutorialPostionHolders(other.tutorialPostionHolders), TutorialMapAnimator(other.TutorialMapAnimator),
      TutorialDuskoAnimator(other.TutorialDuskoAnimator), tutorialDarkOverlay(other.tutorialDarkOverlay),
      shopTutorialPosHolder(other.shopTutorialPosHolder),
      characterSelTutorialPosHolder(other.characterSelTutorialPosHolder),
      goToCorridorTutorialPosHolder(other.goToCorridorTutorialPosHolder),
      allTutorialosArrows(other.allTutorialosArrows), sceneLinks(other.sceneLinks),
      positionHolderLinks(other.positionHolderLinks), arrowLinks(other.arrowLinks) {}

// Turns scene paths into references, searching from the topmost transform because the buttons lie
// outside this view's own branch. Each key is spelled like its field and must match the key in the
// scene data.
void TutorialMapUI::ResolveSceneLinks() {
    auto& root = transform().root();
    auto take = [&](const char* key, auto& ref) { PathLinks::Link(root, sceneLinks, key, ref, "TutorialMapUI"); };
    take("EnergyObject", EnergyObject);
    take("MessageButton", MessageButton);
    take("SettingsButton", SettingsButton);
    take("EventButton", EventButton);
    take("DailyRewardButton", DailyRewardButton);
    take("MeButton", MeButton);
    take("ShopButton", ShopButton);
    take("GoToCorridorButton", GoToCorridorButton);
    take("RemovePopupButton", RemovePopupButton);
    take("baloonText", baloonText);
    take("tutorialHand", tutorialHand);
    take("tutorialArrowShop", tutorialArrowShop);
    take("tutorialArrowEvents", tutorialArrowEvents);
    take("tutorialArrowLifes", tutorialArrowLifes);
    take("headAndBaloon", headAndBaloon);
    take("TutorialMapAnimator", TutorialMapAnimator);
    take("TutorialDuskoAnimator", TutorialDuskoAnimator);
    take("tutorialDarkOverlay", tutorialDarkOverlay);
    take("shopTutorialPosHolder", shopTutorialPosHolder);
    take("characterSelTutorialPosHolder", characterSelTutorialPosHolder);
    take("goToCorridorTutorialPosHolder", goToCorridorTutorialPosHolder);
    // Holders are found later by object name, so a path that leads to no object is simply left out
    // of the list.
    for (const auto& path : positionHolderLinks)
        if (auto* object = PathLinks::Below(root, path, "TutorialMapUI")) tutorialPostionHolders.emplace_back(object);
    // Keeps only objects that carry a Pulsar. FadeOutTutorialPointers walks this list alone, so a
    // pointer missing from it keeps pulsing after the popup closes.
    for (const auto& path : arrowLinks)
        if (auto* object = PathLinks::Below(root, path, "TutorialMapUI"))
            if (auto* pulsar = object->GetComponent<Pulsar>()) allTutorialosArrows.emplace_back(pulsar);
    // Has to follow the links above, since the button reference may be empty before them. The
    // handler is given by name, the same name that Messages registers.
    if (auto* button = RemovePopupButton.Get()) button->onClick.AddPersistentListener(*this, "OnClickHandlerRemovePopup");
    sceneLinks.clear();
    // The two loops above append, so emptying the path lists keeps a second pass from adding the
    // same holders and arrows twice.
    positionHolderLinks.clear();
    arrowLinks.clear();
}

const engine::MessageTable* TutorialMapUI::Messages() const {
    // Extends the base view's table and is built once for all instances.
    static const engine::MessageTable table = engine::MessageTable(GameView::Messages())
                                                  .Add("OnClickHandlerRemovePopup", &TutorialMapUI::OnClickHandlerRemovePopup);
    return &table;
}

void TutorialMapUI::OnCreate() {
    GameView::OnCreate();
    ResolveSceneLinks();
}

void TutorialMapUI::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(mapStateModel);
    // The optional services may stay null, and the code using the sound manager and the step
    // reporter tests for that. The signals below are required, because AddListeners and
    // RemoveListeners use them unchecked.
    in.IntoOptional(soundManager);
    in.IntoOptional(deltaDNAEventsService);
    in.IntoOptional(eventSystemService);
    in.Into(newStuffUnlocked);
    in.Into(mysteryBoxTutorialBought);
    in.Into(powerupUpgradedFirstTimeInShop);
    in.Into(tutorialMapAnimInFinised);
    in.Into(tutorialMapAnimOutFinised);
    in.Into(finishTutorialMapStep);
}

void TutorialMapUI::OnStart() {
    GameView::OnStart();
    if (auto* o = MessageButton.Get()) o->SetActive(false);
    if (auto* o = DailyRewardButton.Get()) o->SetActive(false);
    // Handles a level that was reported before the model was injected. The value is copied and
    // cleared before the call, so it is consumed once, and the model test keeps ManageTutorialUI
    // from just storing it again.
    if (pendingLevelIndex_ && mapStateModel) {
        const int index = *pendingLevelIndex_;
        pendingLevelIndex_.reset();
        ManageTutorialUI(index);
    }
}

void TutorialMapUI::AddListeners() {
    // Makes repeated calls harmless: without this mark a handler could be registered twice and run
    // twice for one signal.
    if (listening_) return;
    listening_ = true;
    newStuffUnlocked->AddListener(this, &TutorialMapUI::OnNewStuff);
    // A purchase or an upgrade completes its step, so both signals close the popup directly,
    // without the overlay test that OnFinishStep makes.
    mysteryBoxTutorialBought->AddListener(this, &TutorialMapUI::OnClosePopup);
    powerupUpgradedFirstTimeInShop->AddListener(this, &TutorialMapUI::OnClosePopup);
    tutorialMapAnimInFinised->AddListener(this, &TutorialMapUI::OnAnimInFinished);
    tutorialMapAnimOutFinised->AddListener(this, &TutorialMapUI::OnAnimOutFinished);
    finishTutorialMapStep->AddListener(this, &TutorialMapUI::OnFinishStep);
}

// Mirrors AddListeners. A listener added there must be removed here with the same method, or the
// signal would keep a handler to a view that has stopped listening.
void TutorialMapUI::RemoveListeners() {
    if (!listening_) return;
    listening_ = false;
    newStuffUnlocked->RemoveListener(this, &TutorialMapUI::OnNewStuff);
    mysteryBoxTutorialBought->RemoveListener(this, &TutorialMapUI::OnClosePopup);
    powerupUpgradedFirstTimeInShop->RemoveListener(this, &TutorialMapUI::OnClosePopup);
    tutorialMapAnimInFinised->RemoveListener(this, &TutorialMapUI::OnAnimInFinished);
    tutorialMapAnimOutFinised->RemoveListener(this, &TutorialMapUI::OnAnimOutFinished);
    finishTutorialMapStep->RemoveListener(this, &TutorialMapUI::OnFinishStep);
}

void TutorialMapUI::TutorialStepStart(const std::string& step) {
    if (deltaDNAEventsService) deltaDNAEventsService->TutorialStepStartEvent(step);
}

// Decides for a level whether events may show and which message to raise. The three level checks
// are separate ifs, not alternatives, but the first message raised shuts the gate, so a later one
// in the same call is dropped. Only the events step writes its flag here; the shop and character
// flags are just read.
void TutorialMapUI::ManageTutorialUI(int levelIndex) {
    // Asked before this view has joined its context (no kernel): decided when it joins, at start.
    if (!mapStateModel) {
        pendingLevelIndex_ = levelIndex;
        return;
    }
    tutorialLevelIndex = levelIndex;
    eventsAreDisabled = false;
    // Levels below EVENT_LEVEL_HIDE have no events, and the level equal to it is the first that
    // does, which is why the introduction below tests for equality. Debug builds take the other
    // branch at every level.
    if (levelIndex < EVENT_LEVEL_HIDE && !engine::BuildInfo::isDebugBuild()) {
        eventsAreDisabled = true;
    } else {
        // Replays a request that DisplayEventButton may have turned down while events were
        // disabled. It must come after eventsAreDisabled is cleared, or it would be turned down
        // again.
        if (requestedEventButton_) DisplayEventButton(*requestedEventButton_);
        if (levelIndex == EVENT_LEVEL_HIDE && EventsAvailable() && !mapStateModel->IsTutorialFirstEventShown()) {
            ShowTutorialMessage("You unlocked EVENTS! Compete for rare PRIZES!");
            TutorialStepStart("MAP_EVENTS");
            if (auto* arrow = tutorialArrowEvents.Get()) arrow->StartPulse(false);
            mapStateModel->SetTutorialFirstEventShown();
        }
    }
    isShopUpgradeTutShown = mapStateModel->IsTutorialFirstPowerupUpgradeShown();
    if (levelIndex == MapShopTutorialLevelIndex && !isShopUpgradeTutShown) {
        BringToFront(ShopButton);
        SetHeadAndBaloonPosOnHolder("CenterPointTutorialPosHolder");
        ShowTutorialMessage("Don\u2019t forget to UPGRADE your powerups!");
        TutorialStepStart("MAP_SHOP_IS_OPEN");
        PointHand(shopTutorialPosHolder.Get(), 210);
    }
    if (levelIndex == MapCharSelTutorialLevelIndex && !mapStateModel->IsTutorialFirstOpenCharacterSelectionShown()) {
        BringToFront(MeButton);
        SetHeadAndBaloonPosOnHolder("CenterPointTutorialPosHolder");
        ShowTutorialMessage("You have enough coins to buy a new outfit. It has special powers!");
        PointHand(characterSelTutorialPosHolder.Get(), 145);
    }
}

// Raises the popup, or does nothing when an earlier one is still open or fading out. A refused
// message is dropped, not queued.
void TutorialMapUI::ShowTutorialMessage(const std::string& message) {
    if (!allowFadeInPopup) return;
    allowFadeInPopup = false;
    if (auto* b = RemovePopupButton.Get()) {
        b->sceneObject().SetActive(true);
        // Visible but not yet pressable: OnAnimInFinished enables it, so a tap can't start the out
        // clip while the in clip is still running.
        b->interactable = false;
    }
    if (auto* text = baloonText.Get()) text->text = message;
    // The overlay's active state also serves as the sign that a popup is open, which OnFinishStep
    // reads.
    if (auto* o = tutorialDarkOverlay.Get()) o->SetActive(true);
    if (auto* a = TutorialMapAnimator.Get()) a->SetTrigger("TriggerTutorialMapPopupIn");
    if (auto* a = TutorialDuskoAnimator.Get()) a->SetTrigger("TriggerTutorialDuskoTalking");
}

// Moves an element to the first holder with the given name. A null element means the head and
// balloon, and an unknown name leaves the element where it was.
void TutorialMapUI::SetHeadAndBaloonPosOnHolder(const std::string& holderName, engine::SceneObject* element) {
    if (!element) element = headAndBaloon.Get();
    if (!element) return;
    for (const auto& ref : tutorialPostionHolders) {
        auto* marker = ref.Get();
        if (marker && marker->name() == holderName) {
            element->transform().SetPosition(marker->transform().position());
            return;
        }
    }
}

// Places, turns and pulses the hand. A null marker keeps the present position, which lets a caller
// place the hand by other means first. Only the z angle is replaced, so x and y keep the scene's
// values.
void TutorialMapUI::PointHand(engine::SceneObject* marker, float degrees) {
    auto* hand = tutorialHand.Get();
    if (!hand) return;
    if (marker) hand->transform().SetPosition(marker->transform().position());
    auto angles = hand->transform().localEulerAngles();
    angles.z = degrees;
    hand->transform().SetLocalEulerAngles(angles);
    if (auto* pulsar = hand->GetComponent<Pulsar>()) pulsar->StartPulse(false);
}

void TutorialMapUI::StartGoToCorridorTutorial() {
    // Without the model there is no way to tell whether the step was already shown, so nothing is
    // started. The flag is only read here.
    if (!mapStateModel || mapStateModel->IsTutorialGoToCorridorShown()) return;
    BringToFront(GoToCorridorButton);
    SetHeadAndBaloonPosOnHolder("CenterPointTutorialPosHolder");
    ShowTutorialMessage("Let\u2019s check out the history class!");
    PointHand(goToCorridorTutorialPosHolder.Get(), 320);
}

void TutorialMapUI::StartTutorialCheckNextDoorInCorridor() {
    auto* hand = tutorialHand.Get();
    if (!hand) return;
    // Passes the hand as the element, so the hand moves to the holder instead of the head and
    // balloon. The null marker in the next call then keeps that position while 320 degrees, the
    // same turn as -40, is applied.
    SetHeadAndBaloonPosOnHolder("CorridorFirstTutorialPosHolder", hand);
    PointHand(nullptr, 320);
}

void TutorialMapUI::StartTutorialClickOnFirstDoorInCorridor() { StartTutorialCheckNextDoorInCorridor(); }

void TutorialMapUI::TutorialMessageUnlockButtons() {
    // The number shown is the constant itself with nothing added: a value of 8 would read
    // "Complete level 8 to unlock!".
    ShowTutorialMessage("Complete level " + std::to_string(UNLOCK_ME_SHOP_BUTTONS) + " to unlock!");
    TutorialStepStart("MAP_UNLOCK_ME_SHOP_BUTTONS");
}

void TutorialMapUI::DisplayEventButton(bool display) {
    // The entry view asks at its start, which may come before the map has decided whether events show.
    requestedEventButton_ = display;
    // The request is already stored by now, so a later ManageTutorialUI call for a level with
    // events can still apply it.
    if (eventsAreDisabled) return;
    // The daily reward button changes place with the event button's state: (-4, -262.7) when it is
    // shown and (-24, -24) when it is hidden.
    if (auto* o = EventButton.Get()) o->SetActive(display);
    if (auto* o = DailyRewardButton.Get())
        if (auto* rect = o->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition(display ? engine::Vector2{-4, -262.7f} : engine::Vector2{-24, -24});
}

void TutorialMapUI::ShowLivesOnMapTutorial() {
    // The step runs 1.5 seconds later through AfterDelay, so the gate and the references are
    // checked at that moment and not when this is called.
    StartCoroutine(AfterDelay(engine::Ref<TutorialMapUI>(this), 1.5f, [](TutorialMapUI& ui) { ui.ShowLivesStep(); }));
}

void TutorialMapUI::ShowLivesStep() {
    BringToFront(EnergyObject);
    SetHeadAndBaloonPosOnHolder("LivesOnMapTutorialPosHolder");
    ShowTutorialMessage("From now you must carefully spend your lives!");
    if (auto* arrow = tutorialArrowLifes.Get()) arrow->StartPulse(false);
    if (mapStateModel) mapStateModel->SetLifesOnMapTutorial();
}

void TutorialMapUI::OnClickHandlerRemovePopup() {
    // Both the sound manager and the sound table may be missing. The close call stands outside
    // these tests, so the popup closes even without sound.
    if (soundManager)
        if (auto table = CustomSoundMapping::Map()) soundManager->PlaySound(table->MenuClose, SoundLayer::Main, false);
    OnClosePopup();
}

// Hides the button and overlay at once, while the head and balloon leave with the out clip. The
// gate isn't opened here but in OnAnimOutFinished, so a new message can't cut into the closing
// animation.
void TutorialMapUI::OnClosePopup() {
    if (auto* b = RemovePopupButton.Get()) b->sceneObject().SetActive(false);
    if (auto* a = TutorialMapAnimator.Get()) a->SetTrigger("TriggerTutorialMapPopupOut");
    if (auto* o = tutorialDarkOverlay.Get()) o->SetActive(false);
    FadeOutTutorialPointers();
}

void TutorialMapUI::FadeOutTutorialPointers() {
    for (const auto& ref : allTutorialosArrows)
        if (auto* pulsar = ref.Get()) pulsar->KillPulse();
}

void TutorialMapUI::OnAnimInFinished() {
    if (auto* b = RemovePopupButton.Get()) b->interactable = true;
}

// Opens the gate that ShowTutorialMessage shut. Until this runs, each new message is refused.
void TutorialMapUI::OnAnimOutFinished() { allowFadeInPopup = true; }

void TutorialMapUI::OnFinishStep() {
    auto* overlay = tutorialDarkOverlay.Get();
    // The signal can arrive when no popup is open. Testing the overlay keeps the out trigger from
    // being set then.
    if (overlay && overlay->activeSelf()) OnClosePopup();
}

void TutorialMapUI::RemapReferences(const engine::CloneMap& map) {
    // A braced list in a range loop needs one common type, so this loop covers the scene object
    // references. The text, button, pulsar and animator references have other types and are
    // remapped one by one below.
    for (auto* ref : {&EnergyObject, &MessageButton, &SettingsButton, &EventButton, &DailyRewardButton, &MeButton,
                      &ShopButton, &GoToCorridorButton, &tutorialHand, &headAndBaloon, &tutorialDarkOverlay,
                      &shopTutorialPosHolder, &characterSelTutorialPosHolder, &goToCorridorTutorialPosHolder})
        map.Remap(*ref);
    map.Remap(RemovePopupButton);
    map.Remap(baloonText);
    map.Remap(tutorialArrowShop);
    map.Remap(tutorialArrowEvents);
    map.Remap(tutorialArrowLifes);
    map.Remap(TutorialMapAnimator);
    map.Remap(TutorialDuskoAnimator);
    for (auto& ref : tutorialPostionHolders) map.Remap(ref);
    for (auto& ref : allTutorialosArrows) map.Remap(ref);
}

}  // namespace Zintar
