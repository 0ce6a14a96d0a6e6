/*
 * Runs one unlock popup as a chain of signals and animation clips. The start signal only stores
 * what to show; the next late update prepares the elements and starts the in animation. In gift
 * mode a tap starts the box's opening clip, whose end signal triggers the reveal, and a timed step
 * then shows the tap hint. Tap and back merely start the out animation; the rewards are granted in
 * the handler of its end. That handler sets the mode back to NONE, which makes later taps and
 * repeated end signals do nothing until the next start.
 */
#include "popups/unlock/ModalUnlockPopup.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/MessageTable.h"
#include "platform/engine/Time.h"
#include "popups/frame/PopupFrame.h"
#include "presentation/sound/CustomSoundMapping.h"

namespace Zintar {

namespace {

constexpr const char* kTag = "ModalUnlockPopup";

// A link that is not set is skipped, here and in Show, so a template may leave out a text or an
// element.
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->text = value;
}
template <class C>
void Show(const engine::Ref<C>& part, bool shown) {
    if (auto* p = part.Get()) {
        // A scene object is switched itself; for a component such as a Text the object that
        // carries it is switched.
        if constexpr (std::is_same_v<C, engine::SceneObject>) p->SetActive(shown);
        else p->sceneObject().SetActive(shown);
    }
}
std::string Upper(std::string text) {
    // The parameter is unsigned char because std::toupper is undefined for negative values other
    // than EOF, which plain char can give for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

// Takes over the scene links alone. The mode, the tap fields, the services and the listener flags
// start from the header's defaults, so a clone registers its own listeners. A new link has to be
// added here, in RemapReferences and in UnlockComponentTypes::Register.
ModalUnlockPopup::ModalUnlockPopup(const ModalUnlockPopup& other)
    : CopyableComponent(other),
      topTitle(other.topTitle),
      descTitle(other.descTitle),
      description(other.description),
      descriptionGradCap(other.descriptionGradCap),
      tapToContinue(other.tapToContinue),
      bigTap(other.bigTap),
      giftBox(other.giftBox),
      BoxHolder(other.BoxHolder),
      imageHolder(other.imageHolder),
      animatGiftHolderObject(other.animatGiftHolderObject),
      fxOnRewardShow(other.fxOnRewardShow),
      animatGiftHolder(other.animatGiftHolder),
      animatorBox(other.animatorBox),
      animator(other.animator),
      graduatingCapElements(other.graduatingCapElements),
      regularElements(other.regularElements) {}

void ModalUnlockPopup::Inject(ioc::Injector& in) {
    BaseModalView::Inject(in);
    in.Into(mapStateModel);
    in.Into(itemConfigModel);
    in.Into(itemGroupConfigModel);
    in.Into(inventoryStateModel);
    in.Into(currencyStateModel);
    in.Into(itemServices);
    // These two may stay null, so PlaySound, StopShake and ReportReward test them before use.
    in.IntoOptional(soundManager);
    in.IntoOptional(deltaDNAEventsService);
    in.Into(unlockPopupModalStarted);
    in.Into(unlockPopupAnimationOutFinished);
    in.Into(unlocGiftBoxAnimOpenFinished);
    in.Into(playSoundInAnimation);
    in.Into(tutorialPowerupActivated);
    in.Into(newStuffUnlocked);
    in.Into(openPreLevelPopup);
    in.Into(currencyStateChanged);
}

void ModalUnlockPopup::RemapReferences(const engine::CloneMap& map) {
    BaseModalView::RemapReferences(map);
    // The loops go over pointers so that Remap changes the members and not copies of them; each
    // list holds links of one type.
    for (auto* r : {&topTitle, &descTitle, &description, &descriptionGradCap, &tapToContinue}) map.Remap(*r);
    for (auto* r : {&bigTap, &giftBox, &BoxHolder, &imageHolder, &animatGiftHolderObject}) map.Remap(*r);
    map.Remap(fxOnRewardShow);
    for (auto* r : {&animatGiftHolder, &animatorBox, &animator}) map.Remap(*r);
    for (auto& r : graduatingCapElements) map.Remap(r);
    for (auto& r : regularElements) map.Remap(r);
}

const engine::MessageTable* ModalUnlockPopup::Messages() const {
    // Built once and shared by all instances. It starts from the base table, so the base view's
    // messages keep working.
    static const engine::MessageTable table =
        engine::MessageTable(BaseModalView::Messages()).Add("OnTapHandler", &ModalUnlockPopup::OnTapHandler);
    return &table;
}

void ModalUnlockPopup::AddListeners() {
    BaseModalView::AddListeners();
    unlockPopupModalStarted->AddListener(this, &ModalUnlockPopup::OnUnlockPopupModalStarted);
}

void ModalUnlockPopup::OnStart() {
    BaseModalView::OnStart();
    // The flag keeps a second start from adding the listeners twice; the null test covers a popup
    // that has not been injected.
    if (frameListeners_ || !unlockPopupAnimationOutFinished) return;
    frameListeners_ = true;
    unlockPopupAnimationOutFinished->AddListener(this, &ModalUnlockPopup::OnUnlockPopupAnimationOutFinished);
    unlocGiftBoxAnimOpenFinished->AddListener(this, &ModalUnlockPopup::RevealUnlockedStuff);
    playSoundInAnimation->AddListener(this, &ModalUnlockPopup::OnShakeSound);
    tutorialPowerupActivated->AddListener(this, &ModalUnlockPopup::OnTutorialPowerup);
}

void ModalUnlockPopup::RemoveListeners() {
    BaseModalView::RemoveListeners();
    unlockPopupModalStarted->RemoveListener(this, &ModalUnlockPopup::OnUnlockPopupModalStarted);
    // The four signals below are added in OnStart, not in AddListeners, so they are removed only
    // if OnStart got that far.
    if (!frameListeners_) return;
    frameListeners_ = false;
    unlockPopupAnimationOutFinished->RemoveListener(this, &ModalUnlockPopup::OnUnlockPopupAnimationOutFinished);
    unlocGiftBoxAnimOpenFinished->RemoveListener(this, &ModalUnlockPopup::RevealUnlockedStuff);
    playSoundInAnimation->RemoveListener(this, &ModalUnlockPopup::OnShakeSound);
    tutorialPowerupActivated->RemoveListener(this, &ModalUnlockPopup::OnTutorialPowerup);
}

void ModalUnlockPopup::OnDestroyed() {
    // A popup destroyed before the box is tapped never reaches the StopShake in OnTapHandler, so
    // the shake sound is ended here as well.
    StopShake();
    BaseModalView::OnDestroyed();
}

// Plays the opening sound for true and the shake sound for false. StopShake has to name the same
// clip and layer as the shake is played with.
void ModalUnlockPopup::PlaySound(bool open) {
    if (!soundManager) return;
    if (auto map = CustomSoundMapping::Map())
        soundManager->PlaySound(open ? map->GiftOpen : map->GiftShakeLoop, SoundLayer::Main, false);
}

void ModalUnlockPopup::StopShake() {
    if (!soundManager) return;
    if (auto map = CustomSoundMapping::Map()) soundManager->StopSound(map->GiftShakeLoop, SoundLayer::Main);
}

void ModalUnlockPopup::OnShakeSound() { PlaySound(false); }

void ModalUnlockPopup::OnUnlockPopupModalStarted(bool openPre, std::string groupId,
                                                 std::shared_ptr<LevelStation> station, std::string unlockItemId) {
    // When the box's animator is not linked it is taken from the gift box once; later openings
    // find it set.
    if (auto* box = giftBox.Get(); box && !animatorBox.Get()) animatorBox = box->GetComponent<engine::Animator>();
    itemServices->Init();
    // A start without a station keeps the station already held.
    if (station) levelStation = std::move(station);
    groupID = std::move(groupId);
    openPreLevel = openPre;
    // The item id alone decides the mode: an empty id means a gift for groupId, any other id names
    // the door whose caps are given.
    unlockType_ = unlockItemId.empty() ? UnlockType::POWERUP_UNLOCK : UnlockType::NEW_GRADUATION_CAP;
    if (unlockType_ == UnlockType::NEW_GRADUATION_CAP) unlockDoorConfigData_ = itemConfigModel->GetItem(unlockItemId);
    // Showing is left to OnLateUpdate. Two starts within one frame therefore prepare the popup
    // once, with the data of the last.
    prepare_ = true;
}

void ModalUnlockPopup::OnLateUpdate() {
    if (!prepare_) return;
    prepare_ = false;
    Prepare();
}

void ModalUnlockPopup::Prepare() {
    const bool cap = unlockType_ == UnlockType::NEW_GRADUATION_CAP;
    // The two element lists are switched in opposite directions, since the pooled popup may still
    // show the elements of the other mode.
    for (auto& o : graduatingCapElements) Show(o, cap);
    for (auto& o : regularElements) Show(o, !cap);
    if (cap) {
        Show(BoxHolder, false);
        // The cap texts and picture come from the door's properties. A property without a value
        // clears its text, and an unknown door leaves the texts as they are.
        if (unlockDoorConfigData_)
            for (const auto& p : unlockDoorConfigData_->properties) {
                const std::string value = p.value.value_or("");
                if (p.id == "unlockTopTitle") SetText(topTitle, value);
                else if (p.id == "unlockTitle") SetText(descTitle, value);
                else if (p.id == "unlockDescription") {
                    SetText(descriptionGradCap, value);
                    SetText(description, value);
                } else if (p.id == "unlockImage") {
                    if (auto* holder = imageHolder.Get()) itemServices->SetImageOnItemHolder(holder, value);
                }
            }
        Show(descTitle, false);
        // Cap mode has no box to open, so the effect, the holder and the opening sound come at
        // once instead of in RevealUnlockedStuff.
        if (auto* fx = fxOnRewardShow.Get()) fx->Play();
        Show(animatGiftHolderObject, true);
        PlaySound(true);
    } else {
        Show(description, false);
        Show(BoxHolder, true);
        if (auto* box = animatorBox.Get()) box->SetTrigger("AnimationIn");
        Show(tapToContinue, false);
        Show(bigTap, true);
        timestampOnPopup = engine::Time::unscaledTime();
        // A negative value means that the box is still closed; OnTapHandler tells the opening tap
        // from the closing one by it.
        timestampRewardOpen = -1;
        tapCounter = 0;
    }
    PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationIn);
}

void ModalUnlockPopup::OnTapHandler() {
    if (unlockType_ == UnlockType::NEW_GRADUATION_CAP) {
        PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationOut);
        return;
    }
    if (unlockType_ != UnlockType::POWERUP_UNLOCK) return;
    const float now = engine::Time::unscaledTime();
    // With the popup shown at 10.0, a tap at 10.5 is ignored and one at 10.7 opens the box. A tap
    // at 12.0 is only counted, being 1.3 s after the opening, and one at 12.4 closes.
    if (now - timestampOnPopup <= 0.6f) return;
    ++tapCounter;
    if (timestampRewardOpen < 0) {
        timestampRewardOpen = now;
        // The shake has to stop before the opening sound starts, as both use the main layer.
        StopShake();
        PlaySound(true);
        if (auto* box = animatorBox.Get()) box->SetTrigger("AnimationOut");
        Show(bigTap, false);
    } else if (now - timestampRewardOpen > 1.6f) {
        PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationOut);
        if (levelStation)
            if (auto* gift = levelStation->unlockGiftBox.Get()) gift->SetActive(false);
    }
}

bool ModalUnlockPopup::HandleBackButtonPress() {
    // Back acts as a tap and obeys the same waiting times; the result is true even when the tap is
    // ignored.
    OnTapHandler();
    return true;
}

void ModalUnlockPopup::RevealUnlockedStuff() {
    Show(descTitle, true);
    Show(description, true);
    groupDataForUnlock = itemGroupConfigModel->GetGroup(groupID);
    if (auto* holder = imageHolder.Get()) holder->transform().SetLocalScale({0, 0, 0});
    // An unknown group ends the reveal without picture or tap hint. The null group also keeps the
    // close from giving an item.
    if (!groupDataForUnlock) return;
    // The item is kept in a field so that the close grants the very item shown here.
    dataItemForUnlock = itemServices->GetItemForRefreshOrUnlock(*groupDataForUnlock);
    const std::string bigTitle =
        dataItemForUnlock ? itemServices->GetPropertyFromItemDataById(*dataItemForUnlock, "bigTitle") : "";
    // The item's own big title wins; otherwise the category is used, so a category "Powerup" gives
    // "NEW POWERUP!".
    SetText(topTitle, Upper(!bigTitle.empty() ? bigTitle : "NEW " + groupDataForUnlock->category + "!"));
    if (dataItemForUnlock) SetText(descTitle, itemServices->GetPropertyFromItemDataById(*dataItemForUnlock, "title"));
    if (auto* holder = imageHolder.Get())
        itemServices->SetImageOnItemHolder(holder,
                                           itemServices->GetAssetFromItemGroupDataById(*groupDataForUnlock, "unlockImage"));
    SetText(description, itemServices->GetPropertyFromItemGroupDataById(*groupDataForUnlock, "unlockDescription"));
    if (auto* fx = fxOnRewardShow.Get()) fx->Play();
    Show(animatGiftHolderObject, true);
    if (auto* a = animatGiftHolder.Get()) a->SetTrigger("AnimationIn");
    waitTimeBeforeShow = 0;
    tapToContinueStep_ = true;
}

void ModalUnlockPopup::OnUpdate() {
    if (!tapToContinueStep_) return;
    waitTimeBeforeShow += engine::Time::deltaTime();
    // The hint waits for 2 s of added frame times after the reveal. It is no gate: OnTapHandler
    // accepts the closing tap by its own 1.6 s.
    if (waitTimeBeforeShow < 2) return;
    waitTimeBeforeShow = 0;
    tapToContinueStep_ = false;
    Show(tapToContinue, true);
}

// Multiplies the item's quantity by the number of times its id is listed in the groups the door
// names. With a quantity of 5 and one listing in each of two groups the result is 10. Without door
// data it is 0, and for an unknown item the result is null.
std::shared_ptr<ItemConfigData> ModalUnlockPopup::CalculateQuantityForUnlockItem(const std::string& itemId) {
    auto cap = itemConfigModel->GetItem(itemId);
    if (!cap) return nullptr;
    // The quantity of one listing is saved first because the field then serves as the running
    // total.
    const int each = cap->quantity;
    cap->quantity = 0;
    if (!unlockDoorConfigData_) return cap;
    for (const auto& p : unlockDoorConfigData_->properties) {
        if (p.id != "unlockGroupItem") continue;
        auto group = itemGroupConfigModel->GetGroup(p.value.value_or(""));
        if (!group) continue;
        for (const auto& id : group->items)
            if (id == itemId) cap->quantity += each;
    }
    return cap;
}

void ModalUnlockPopup::OnUnlockPopupAnimationOutFinished() {
    // The mode is reset at the end of this handler, so one opening is granted once, however often
    // the signal comes.
    if (unlockType_ == UnlockType::NONE) return;
    tapCounter = 0;
    Show(descTitle, false);
    Show(description, false);
    SetText(topTitle, "NEW STUFF!");
    if (levelStation) levelStation->unlockSeen = true;
    // The picture goes back to the map's image holder before a later opening puts another one in
    // its place.
    if (auto* images = itemServices->mapImagesHolder.Get())
        if (auto* holder = imageHolder.Get()) images->ReturnImageFromHolderToReturnPoint(holder);

    if (unlockType_ == UnlockType::NEW_GRADUATION_CAP) {
        graduatingCapItemConfigData_ = CalculateQuantityForUnlockItem("GraduationCap");
        const auto& cap = graduatingCapItemConfigData_;
        if (cap && cap->itemType == ItemType::Currency) {
            if (cap->itemTypeKey == "HARD") {
                inventoryStateModel->IncreaseQuantity(cap->id, cap->quantity);
                currencyStateModel->IncreaseCurrency(Currency::HARD, cap->quantity);
                // Sent after both inventory and balance are raised, so that a listener reading
                // them finds the new amounts.
                currencyStateChanged->Dispatch();
                if (unlockDoorConfigData_) mapStateModel->AddToPickedHardCurrenciesForDoors(unlockDoorConfigData_->id);
                ReportReward("RECEIVE_GRADUATION_CAP", cap->quantity, "GraduationCap", "HARD");
                unlockDoorConfigData_ = nullptr;
            } else if (logger) {
                logger->LogError(kTag, "Item config with id: " + cap->id +
                                           " have a wrong currency key! Check in GLD editor for items!");
            }
        }
    } else {
        // The group is recorded as unlocked before the signal goes out, so listeners that ask the
        // map state already see it.
        mapStateModel->AddToUnlocked(groupID);
        newStuffUnlocked->Dispatch(groupID);
        if (groupDataForUnlock && !itemServices->isUpgradebale(*groupDataForUnlock) && dataItemForUnlock) {
            if (dataItemForUnlock->id == "SummonDusko") {
                ReportReward("UNLOCK_3_TOKENS_SUMMON_DUSKO", 3, "SummonDusko", "DuskoToken");
                itemServices->AddDuskoTokensForTutorial();
            } else inventoryStateModel->IncreaseQuantity(dataItemForUnlock->id, 1);
        }
        // The pre-level popup is asked for after the grant, so the new item is in the inventory by
        // then.
        if (openPreLevel) {
            if (levelStation && !tutorialPowerupIsActive) openPreLevelPopup->Dispatch(levelStation);
            else if (logger)
                logger->LogError(kTag, std::string("Logic error! Trying open PreLevelPopup with levelStation = null (levelStation: ") +
                                           (levelStation ? levelStation->name() : "null") + ")");
        }
    }
    // A trigger that was set but not consumed would start its clip at the next opening of this
    // pooled instance.
    if (auto* box = animatorBox.Get()) {
        box->ResetTrigger("AnimationIn");
        box->ResetTrigger("AnimationOut");
    }
    Show(animatGiftHolderObject, false);
    if (auto* a = animatGiftHolder.Get()) a->ResetTrigger("AnimationIn");
    // The closing tap can come before the 2 s are over; a hint still waiting must not appear after
    // the close.
    tapToContinueStep_ = false;
    unlockType_ = UnlockType::NONE;
    if (auto* modal = ModalView(); modal && modal->IsOpen()) CloseModalView();
}

void ModalUnlockPopup::ReportReward(const std::string& rewardName, int amount, const std::string& item,
                                    const std::string& type) {
    if (!deltaDNAEventsService) return;
    // The service receives a pointer to this local list, which is valid only during the call.
    const std::vector<TransactionItemData> items{TransactionItemData(amount, item, type)};
    deltaDNAEventsService->RewardCollectedEvent(rewardName, &items, nullptr);
}

}  // namespace Zintar
