/*
 * Runs the opening of a mystery box from the first tap to the collected prize. SetData prepares
 * texts, picture and report lists and raises the start signal, whose handler resets the popup and
 * shows the normal or premium box. A first tap opens the box, an animation event reveals the
 * prize, and after a delay the remaining items grow in; only then does the next tap report the
 * prize and leave. A watched video can double the prize in between. The flags closeAndCollec,
 * fadeIn_ and countUp_ hold the stage between frames, and MysteryBoxAnimatorDispatch turns
 * animation events into the signals the view hears.
 */
#include "popups/mysterybox/ModalMysteryBoxRewardView.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/MessageTable.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "popups/frame/PopupFrame.h"
#include "presentation/sound/CustomSoundMapping.h"

namespace Zintar {

namespace {

// Paths below firstSreen. They must match the scene, since an object that is not found simply gets
// no glitter.
constexpr const char* kNormalGlitter = "LaunchboxNormal/FX-MisteryBoxFix/glitter";
constexpr const char* kPremiumGlitter = "LaunchboxPremium/FX-MisteryBoxFix/glitter";

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->text = value;
}

// Accepts null and objects without particles, so callers can pass the result of Find unchecked.
void Glitter(engine::SceneObject* object, bool play) {
    if (!object) return;
    if (auto* particles = object->GetComponent<engine::ParticleSystem>()) {
        if (play) particles->Play();
        else particles->Stop();
    }
}

}  // namespace

// Copies the scene references only. Reward data, stage flags, listener flags and injected services
// are not taken over, so a clone starts with no show running and nothing registered.
ModalMysteryBoxRewardView::ModalMysteryBoxRewardView(const ModalMysteryBoxRewardView& other)
    : CopyableComponent(other),
      firstSreen(other.firstSreen),
      secondSreen(other.secondSreen),
      rewardIconHolder(other.rewardIconHolder),
      normalBox(other.normalBox),
      premiumBox(other.premiumBox),
      prizeAmount(other.prizeAmount),
      needMoreCollectablesTxt(other.needMoreCollectablesTxt),
      fadeInItems(other.fadeInItems),
      rewardShowOff(other.rewardShowOff),
      animator(other.animator),
      displayTap(other.displayTap) {}

void ModalMysteryBoxRewardView::Inject(ioc::Injector& in) {
    BaseModalView::Inject(in);
    in.Into(networkCheck);
    in.Into(modalityManager);
    in.Into(rewardedAds);
    in.Into(rewardedAdReadySignal);
    in.Into(rewardedAdResultSignal);
    in.Into(requestRewardedAdsSignal);
    in.Into(doubleUpMysteryBoxSignal);
    in.Into(modalMysteryBoxRewardStarted);
    in.Into(modalMysteryBoxRewardInFinished);
    in.Into(modalMysteryBoxRewardOutFinished);
    in.Into(mysteryBoxIsOpenFinished);
    in.Into(playSoundInAnimation);
    in.Into(modalMysteryBoxPrizeListStarted);
    in.Into(inventoryStateModel);
    in.Into(rewardItemConfigModel);
    in.Into(itemConfigModel);
    in.Into(itemGroupConfigModel);
    in.Into(collectibleConfigModel);
    in.Into(progressStateModel);
    in.Into(restrictionVerifier);
    in.Into(itemServices);
    in.Into(soundManager);
    // The one optional service here: analytics may be absent, so each use tests the pointer first.
    in.IntoOptional(deltaDNAEventsService);
}

// Must cover the same references as the copy constructor, the elements of fadeInItems included, or
// a clone would keep acting on the source's objects.
void ModalMysteryBoxRewardView::RemapReferences(const engine::CloneMap& map) {
    BaseModalView::RemapReferences(map);
    for (auto* r : {&firstSreen, &secondSreen, &rewardIconHolder, &normalBox, &premiumBox}) map.Remap(*r);
    map.Remap(prizeAmount);
    map.Remap(needMoreCollectablesTxt);
    for (auto& r : fadeInItems) map.Remap(r);
    map.Remap(rewardShowOff);
    map.Remap(animator);
    map.Remap(displayTap);
}

// The texts are what callers use to reach these methods, so their spelling has to stay as it is.
// "AddingButtonsToZoom" appears again in Invoke and CancelInvoke, and a rename must change all of
// them together.
const engine::MessageTable* ModalMysteryBoxRewardView::Messages() const {
    static const engine::MessageTable table =
        engine::MessageTable(BaseModalView::Messages())
            .Add("OnDiplayTapClicked", &ModalMysteryBoxRewardView::OnDiplayTapClicked)
            .Add("OnDoubleButtonCliced", &ModalMysteryBoxRewardView::OnDoubleButtonCliced)
            .Add("OnPrizesButtonCliced", &ModalMysteryBoxRewardView::OnPrizesButtonCliced)
            .Add("AddingButtonsToZoom", &ModalMysteryBoxRewardView::AddingButtonsToZoom);
    return &table;
}

// --- Listeners (while active) -------------------------------------------------

void ModalMysteryBoxRewardView::AddListeners() {
    BaseModalView::AddListeners();
    // Puts the popup on its first screen already at registration, before any box has been given to
    // it.
    Reset();
    if (sceneObject().activeInHierarchy() && enabled()) Subscribe();
}

void ModalMysteryBoxRewardView::RemoveListeners() {
    BaseModalView::RemoveListeners();
    Unsubscribe();
    // The ad listener has its own flag because it lives longer than the others: OnDisable leaves
    // it in place, so a result still arrives if the popup is inactive during the video. It goes
    // here or when the result comes.
    if (listening_) {
        listening_ = false;
        rewardedAdResultSignal->RemoveListener(this, &ModalMysteryBoxRewardView::OnAdResult);
    }
}

void ModalMysteryBoxRewardView::OnEnable() {
    BaseModalView::OnEnable();
    if (registeredWithContext()) Subscribe();
}

void ModalMysteryBoxRewardView::OnDisable() {
    Unsubscribe();
    // The shake sound loops, so it would go on after the popup is gone if nothing stopped it here.
    if (soundManager)
        if (auto map = CustomSoundMapping::Map()) soundManager->StopSound(map->GiftShakeLoop, SoundLayer::Main);
    // Drops a pending delayed call, so a popup disabled within the two seconds does not begin its
    // fade-in later.
    CancelInvoke("AddingButtonsToZoom");
    BaseModalView::OnDisable();
}

void ModalMysteryBoxRewardView::Subscribe() {
    // A null start signal means injection has not happened yet. The flag then stays false and a
    // later call can register all six listeners.
    if (subscribed_ || !modalMysteryBoxRewardStarted) return;
    subscribed_ = true;
    modalMysteryBoxRewardStarted->AddListener(this, &ModalMysteryBoxRewardView::OnStarted);
    modalMysteryBoxRewardInFinished->AddListener(this, &ModalMysteryBoxRewardView::OnInFinished);
    modalMysteryBoxRewardOutFinished->AddListener(this, &ModalMysteryBoxRewardView::OnOutFinished);
    mysteryBoxIsOpenFinished->AddListener(this, &ModalMysteryBoxRewardView::OnBoxOpened);
    playSoundInAnimation->AddListener(this, &ModalMysteryBoxRewardView::OnShakeSound);
    rewardedAdReadySignal->AddListener(this, &ModalMysteryBoxRewardView::OnAdReady);
}

void ModalMysteryBoxRewardView::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    modalMysteryBoxRewardStarted->RemoveListener(this, &ModalMysteryBoxRewardView::OnStarted);
    modalMysteryBoxRewardInFinished->RemoveListener(this, &ModalMysteryBoxRewardView::OnInFinished);
    modalMysteryBoxRewardOutFinished->RemoveListener(this, &ModalMysteryBoxRewardView::OnOutFinished);
    mysteryBoxIsOpenFinished->RemoveListener(this, &ModalMysteryBoxRewardView::OnBoxOpened);
    playSoundInAnimation->RemoveListener(this, &ModalMysteryBoxRewardView::OnShakeSound);
    rewardedAdReadySignal->RemoveListener(this, &ModalMysteryBoxRewardView::OnAdReady);
}

// --- Parts ----------------------------------------------------------------------

engine::SceneObject* ModalMysteryBoxRewardView::Find(const engine::Ref<engine::SceneObject>& root,
                                                     const char* path) const {
    // Null when the root is unset or the path does not exist, so each caller tests the result.
    auto* r = root.Get();
    if (!r) return nullptr;
    auto* found = r->transform().Find(path);
    return found ? &found->sceneObject() : nullptr;
}

engine::SceneObject* ModalMysteryBoxRewardView::TapSign() const { return Find(firstSreen, "TAP"); }
engine::SceneObject* ModalMysteryBoxRewardView::DoubleButton() const {
    return Find(secondSreen, "DOUBLEREWARD_BTN(GREEN)");
}
engine::SceneObject* ModalMysteryBoxRewardView::PrizesButton() const { return Find(secondSreen, "PRIZES_BTN(ORANGE)"); }
engine::SceneObject* ModalMysteryBoxRewardView::ContinueText() const { return Find(secondSreen, "CONTINUE"); }

// --- Content -----------------------------------------------------------------------

void ModalMysteryBoxRewardView::SetData(std::shared_ptr<MysteryBoxData> data) {
    // An empty box replaces a null one. It takes the neutral branch below, and mbData is set from
    // here on.
    if (!data) data = std::make_shared<MysteryBoxData>();
    auto entry = rewardItemConfigModel->GetItemById(data->rewardItemId);
    const std::string schedule = entry ? entry->rewardConfigId : "";
    // The tutorial schedule uses the normal box. All other schedules, and an entry that is not
    // found, count as premium.
    reciveItemType = schedule == "MysteryBoxNormal" || schedule == "MysteryBoxTutorial" ? MysteryBoxType::NORMAL
                                                                                          : MysteryBoxType::PREMIUM;
    mbData = data;
    // Clears what an earlier box left behind; the lists are appended to below and would otherwise
    // report old prizes again.
    SetText(needMoreCollectablesTxt, "");
    isDoubled = false;
    unlockGroupId.clear();
    typeOfrevard.clear();
    transactionItemRewardList.clear();
    virtualCurencyRewardList.clear();

    // Only the first reward is shown and reported, however many the box holds.
    const auto first = data->rewards.empty() ? nullptr : data->rewards.front();
    // The report names what was granted, also when the prize shows neutral.
    if (first && first->type == GameElementType::Currency)
        virtualCurencyRewardList.emplace_back(first->value, first->key, "GRIND");
    else if (first)
        transactionItemRewardList.emplace_back(first->value, first->key, ToString(first->type));
    // Both the reward and its catalogue entry are needed to choose a picture.
    if (!first || !entry) {
        // Nothing known to show: a neutral prize that still opens and collects.
        ShowPicture("default_reward");
        SetText(prizeAmount, "");
    } else if (first->type == GameElementType::Item) {
        auto item = itemConfigModel->GetItem(data->rewardItemId);
        std::string picture, text;
        // The token test comes before the currency test, because any item that is not SOFT would
        // otherwise be shown as cash. A token prize of 3 reads "3 TOKEN!".
        if (item && data->rewardItemId.find("Token") != std::string::npos) {
            picture = "dusko_token";
            text = std::to_string(first->value) + " TOKEN!";
        } else if (item) {
            // Two outcomes only: 500 of a SOFT item reads "500 COINS! " and 500 of any other type
            // reads "500 CASH! ".
            const bool soft = item->itemTypeKey == "SOFT";
            picture = soft ? "soft_currency_mystery_box" : "hard_currency_mystery_box";
            text = std::to_string(first->value) + (soft ? " COINS! " : " CASH! ");
        } else {
            picture = "default_reward";
        }
        ShowPicture(picture);
        // Works only after ShowPicture, since it looks for the picture among the holder's children
        // by name. If a step finds nothing, the size stays as it was.
        if (auto* holder = rewardIconHolder.Get())
            if (auto* shown = holder->transform().Find(picture))
                if (auto* rect = shown->sceneObject().GetComponent<engine::RectTransform>())
                    rect->SetSizeDelta({666, 666});
        SetText(prizeAmount, text);
    } else if (first->type == GameElementType::State) {
        // Factor 1, the amount as granted. OnAdResult calls the same method with 2 after doubling.
        CheckForItemUnlock(1);
    } else {
        ShowPicture("default_reward");
        SetText(prizeAmount, "Currency");
    }
    // Comes last because OnStarted reads reciveItemType, which is set above.
    modalMysteryBoxRewardStarted->Dispatch();
}

void ModalMysteryBoxRewardView::CheckForItemUnlock(int multi) {
    // Shows a collectible prize and checks which catalogue items it unlocks. With a factor of 2
    // and a value of 5 the text begins "10X ". An item whose restrictions now hold is granted
    // here, so this method changes the inventory and is more than display.
    if (!mbData || mbData->rewards.empty() || !mbData->rewards.front()) return;
    const auto& reward = *mbData->rewards.front();
    const std::string& id = reward.key;
    SetText(prizeAmount, std::to_string(multi * reward.value) + "X " + collectibleConfigModel->GetName(id));
    // The picture comes from the first asset with this id; one collectible uses a different asset
    // from the rest.
    const char* assetId = id == "SunglassesTokenCharselection" ? "MysteryBoxIconBig" : "rewardImage";
    for (const auto& asset : collectibleConfigModel->GetAssets(id))
        if (asset.id && *asset.id == assetId) {
            ShowPicture(asset.value.value_or(""));
            break;
        }
    auto all = itemConfigModel->GetAllItems();
    // Sets the order in which items are checked. Each match overwrites the message, so the item
    // with the highest index has the last word; the stable sort keeps equal indices in catalogue
    // order.
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a->index < b->index; });
    for (const auto& row : all) {
        for (const auto& restriction : row->restrictions) {
            if (!restriction || restriction->key != id) continue;
            // Checks all restrictions of the item, not only the one on this collectible, so an
            // item with a second unmet condition stays locked.
            const bool holds = restrictionVerifier->VerifyRestrictions(row->restrictions);
            // Owned items must be told apart before the grant, or each further box with this
            // collectible would add another one.
            if (holds && inventoryStateModel->HasItem(row->id)) {
                SetText(needMoreCollectablesTxt, "You allready unlocked " + row->name);
            } else if (holds) {
                inventoryStateModel->IncreaseQuantity(row->id, 1);
                // The item's picture stays; the collectible's goes back to the scene's holder.
                auto* holder = rewardIconHolder.Get();
                // Taken before ShowPicture, to know whether the holder already had a picture.
                engine::SceneObject* previous =
                    holder && holder->transform().childCount() > 0 ? &holder->transform().GetChild(0)->sceneObject() : nullptr;
                const std::string picture = itemServices->GetAssetFromItemDataById(*row, "rewardImage");
                if (!picture.empty()) ShowPicture(picture);
                // With a single child there is no second picture to give back, and returning one
                // would empty the holder.
                if (previous && holder->transform().childCount() > 1) {
                    if (auto* images = itemServices->mapImagesHolder.Get()) images->ReturnImageFromHolderToReturnPoint(holder);
                    else if (auto* level = itemServices->levelImagesHolder.Get()) level->ReturnImageFromHolderToReturnPoint(holder);
                }
                // The last group found stays in unlockGroupId and goes into the event below;
                // without a group it keeps the value it had.
                for (const auto& group : itemServices->GetGroupIdsForGivenId(row->id)) unlockGroupId = group->id;
                SetText(needMoreCollectablesTxt, row->name + " unlocked");
                if (deltaDNAEventsService) {
                    const std::vector<TransactionItemData> unlocked{TransactionItemData(1, row->id, unlockGroupId)};
                    deltaDNAEventsService->RewardCollectedEvent("UNLOCKED BY COLLECTIBLES IN MYSTERY BOX", &unlocked,
                                                                nullptr);
                }
            } else {
                // The first restriction supplies the target. With a target of 10 and a progress of
                // 4 the text asks for "6X more".
                const int needed = row->restrictions.front() ? row->restrictions.front()->value : 0;
                SetText(needMoreCollectablesTxt, "You need " +
                                                     std::to_string(needed - progressStateModel->GetProgressValue(id)) +
                                                     "X more to unlock " + row->name);
            }
        }
    }
}

void ModalMysteryBoxRewardView::ShowPicture(const std::string& name) {
    if (auto* holder = rewardIconHolder.Get()) itemServices->SetImageOnItemHolder(holder, name);
}

void ModalMysteryBoxRewardView::GiveBackPicture() {
    // Returns the picture to the images holder of the active scene: the map's in "Map", the
    // level's elsewhere. On the map there is no fallback to the level's holder.
    auto* holder = rewardIconHolder.Get();
    if (!holder) return;
    if (engine::SceneManager::GetActiveScene().name() == "Map") {
        if (auto* images = itemServices->mapImagesHolder.Get()) images->ReturnImageFromHolderToReturnPoint(holder);
    } else if (auto* level = itemServices->levelImagesHolder.Get()) {
        level->ReturnImageFromHolderToReturnPoint(holder);
    }
}

// --- The show ------------------------------------------------------------------------

void ModalMysteryBoxRewardView::OnStarted() {
    // Reset has to run first, because it clears the box animator's "AnimationIn" trigger, which is
    // set at the end of this method.
    Reset();
    PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationIn);
    const bool normal = reciveItemType == MysteryBoxType::NORMAL;
    // Later steps read this id to choose the glitter and the schedule for the prize list. A
    // tutorial box therefore opens the list of "MysteryBoxNormal".
    MysteryBoxConfigID = normal ? "MysteryBoxNormal" : "MysteryBoxPremium";
    if (auto* box = normalBox.Get()) box->SetActive(normal);
    if (auto* box = premiumBox.Get()) box->SetActive(!normal);
    auto* chosen = (normal ? normalBox : premiumBox).Get();
    if (chosen)
        if (auto* a = chosen->GetComponent<engine::Animator>()) a->SetTrigger("AnimationIn");
}

void ModalMysteryBoxRewardView::Reset() {
    // Until the fade-in has ended, a tap means opening the box and not collecting.
    closeAndCollec = false;
    i = 0;
    if (auto* tap = displayTap.Get()) tap->interactable = true;
    if (auto* first = firstSreen.Get()) first->SetActive(true);
    if (auto* tap = TapSign()) tap->SetActive(true);
    // Scaled to zero rather than deactivated. FadeInItesOnScreen grows whatever is below full
    // size, and zero is its starting point.
    for (auto* o : {PrizesButton(), DoubleButton(), ContinueText()})
        if (o) o->transform().SetLocalScale({0, 0, 0});
    if (auto* d = DoubleButton()) {
        d->SetActive(true);
        // The button can be pressed only with an ad loaded and a connection. OnAdReady changes
        // this while the popup is open.
        if (auto* b = d->GetComponent<engine::Button>())
            b->interactable = rewardedAds && networkCheck && rewardedAds->IsAdReady() && networkCheck->HasInternetConnection();
    }
    // A trigger that was set but not used stays set in the animator and would fire at the next
    // showing.
    if (auto* show = rewardShowOff.Get()) show->ResetTrigger("AnimationIn");
    for (auto* box : {normalBox.Get(), premiumBox.Get()})
        if (box)
            if (auto* a = box->GetComponent<engine::Animator>()) {
                a->ResetTrigger("AnimationIn");
                a->ResetTrigger("AnimationOut");
            }
    Glitter(Find(firstSreen, MysteryBoxConfigID == "MysteryBoxNormal" ? kNormalGlitter : kPremiumGlitter), false);
    if (auto* second = secondSreen.Get()) second->SetActive(false);
}

void ModalMysteryBoxRewardView::OnShakeSound() {
    // Starts the loop that OpenOrCollect stops when the box is opened and OnDisable stops when the
    // popup goes away.
    if (auto map = CustomSoundMapping::Map(); map && soundManager)
        soundManager->PlaySound(map->GiftShakeLoop, SoundLayer::Main, false);
}

void ModalMysteryBoxRewardView::OnDiplayTapClicked() {
    // Taps are off from here until the fade-in ends, so an impatient second tap cannot start the
    // opening again.
    if (auto* tap = displayTap.Get()) tap->interactable = false;
    OpenOrCollect();
}

bool ModalMysteryBoxRewardView::HandleBackButtonPress() {
    OpenOrCollect();
    return true;
}

void ModalMysteryBoxRewardView::OpenOrCollect() {
    // One entry for two jobs, chosen by closeAndCollec: false opens the box, true collects and
    // leaves. The flag is cleared at once, so one showing is collected once.
    if (closeAndCollec) {
        closeAndCollec = false;
        // Both per-frame effects stop before the out animation; a count still running leaves the
        // number it has reached.
        countUp_ = false;
        fadeIn_ = false;
        PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationOut);
        ReportPrize();
        return;
    }
    if (auto* tap = TapSign()) tap->SetActive(false);
    Glitter(Find(firstSreen, MysteryBoxConfigID == "MysteryBoxNormal" ? kNormalGlitter : kPremiumGlitter), true);
    if (auto map = CustomSoundMapping::Map(); map && soundManager)
        soundManager->StopSound(map->GiftShakeLoop, SoundLayer::Main);
    // The box's "AnimationOut" is its opening. The show goes on when that animation calls
    // OpenBoxFinish, whose signal leads to OnBoxOpened.
    auto* chosen = (reciveItemType == MysteryBoxType::NORMAL ? normalBox : premiumBox).Get();
    if (chosen)
        if (auto* a = chosen->GetComponent<engine::Animator>()) a->SetTrigger("AnimationOut");
}

void ModalMysteryBoxRewardView::OnBoxOpened() {
    if (auto* second = secondSreen.Get()) second->SetActive(true);
    if (auto* show = rewardShowOff.Get()) show->SetTrigger("AnimationIn");
    if (auto map = CustomSoundMapping::Map(); map && soundManager)
        soundManager->PlaySound(map->GiftOpen, SoundLayer::Main, false);
    // Leaves the prize alone on the screen for two seconds before the other items grow in.
    Invoke("AddingButtonsToZoom", 2.0f);
}

void ModalMysteryBoxRewardView::AddingButtonsToZoom() { fadeIn_ = true; }

void ModalMysteryBoxRewardView::OnUpdate() {
    if (fadeIn_) FadeInItesOnScreen();
    if (countUp_) CountUp();
}

void ModalMysteryBoxRewardView::FadeInItesOnScreen() {
    // The variable i counts visits to items that are null or at full size. Three items at scale 0
    // with a step of 0.25 grow for four frames, are set to 1 and counted in the fifth, and the
    // sixth enables the tap and switches it to collecting. An empty list gets there in the first
    // frame.
    if (i >= static_cast<int>(fadeInItems.size())) {
        fadeIn_ = false;
        if (auto* tap = displayTap.Get()) tap->interactable = true;
        closeAndCollec = true;
        return;
    }
    const float grow = engine::Time::deltaTime() * showingSpeed;
    for (auto& ref : fadeInItems) {
        auto* item = ref.Get();
        // A missing item counts as finished, or the tap would never come back.
        if (!item) {
            ++i;
            continue;
        }
        auto s = item->transform().localScale();
        if (s.x < 1) {
            item->transform().SetLocalScale({s.x + grow, s.y + grow, 1});
        } else {
            // The last step can overshoot, for example from 0.95 to 1.05, so the scale is set to
            // exactly 1.
            item->transform().SetLocalScale({1, 1, 1});
            ++i;
        }
    }
}

void ModalMysteryBoxRewardView::CountUp() {
    countUpCount += engine::Time::deltaTime();
    // The share of the duration that has passed, capped at 1 so that a long frame cannot count
    // past the total. Half way to 200 the text shows 100; at 1 it shows the full total and the
    // counting ends.
    const float t = std::min(countUpCount / countUpAnimDuration, 1.0f);
    SetText(prizeAmount, std::to_string(static_cast<int>(std::floor(t * static_cast<float>(tempDoubleScore)))) + typeOfrevard);
    if (t >= 1) countUp_ = false;
}

void ModalMysteryBoxRewardView::OnOutFinished() {
    // Before closing, while the holder is still there to take the picture from.
    GiveBackPicture();
    if (auto* modal = ModalView(); modal && modal->IsOpen()) CloseModalView();
}

// --- Doubling -------------------------------------------------------------------------------

void ModalMysteryBoxRewardView::OnAdReady(bool ready) {
    if (auto* d = DoubleButton()) {
        d->SetActive(ready);
        if (auto* b = d->GetComponent<engine::Button>()) b->interactable = ready;
    }
}

void ModalMysteryBoxRewardView::OnDoubleButtonCliced() {
    if (!networkCheck->HasInternetConnection()) {
        networkCheck->ShowNoConnectionPopup();
        return;
    }
    // Pressing again before a result arrives sends another request but adds no second listener.
    if (!listening_) {
        listening_ = true;
        rewardedAdResultSignal->AddListener(this, &ModalMysteryBoxRewardView::OnAdResult);
    }
    requestRewardedAdsSignal->Dispatch(mbData && !mbData->rewards.empty() ? mbData->rewards.front() : nullptr);
}

void ModalMysteryBoxRewardView::OnAdResult(bool watched, std::shared_ptr<GameElementData> reward) {
    // One result per registration; the next press registers again.
    if (listening_) {
        listening_ = false;
        rewardedAdResultSignal->RemoveListener(this, &ModalMysteryBoxRewardView::OnAdResult);
    }
    // A video that was not watched to its reward changes nothing, and the button stays for another
    // try.
    if (!watched) return;
    if (deltaDNAEventsService) deltaDNAEventsService->RVWatchedEvent("MYSTERY BOX MODAL");
    if (auto* d = DoubleButton()) d->SetActive(false);
    // Set before the reports below, because ReportPrize passes it along.
    isDoubled = true;
    // Sends the whole box, while the text and the report that follow deal with its first reward
    // only.
    doubleUpMysteryBoxSignal->Dispatch(mbData);
    const auto first = mbData && !mbData->rewards.empty() ? mbData->rewards.front() : nullptr;
    // Without a reward to show there is nothing to count up, but the doubling is still reported,
    // with the lists SetData made.
    if (!reward || !first) {
        ReportPrize();
        return;
    }
    if (reward->type == GameElementType::Item) {
        auto item = itemConfigModel->GetItem(first->key);
        const std::string key = item ? item->itemTypeKey : "";
        // The suffix CountUp puts behind the number. For another kind of item it stays as SetData
        // cleared it.
        if (key == "SOFT") typeOfrevard = " COINS!";
        else if (key == "HARD") typeOfrevard = " CASH!";
        else if (mbData->rewardItemId.find("Token") != std::string::npos) typeOfrevard = " TOKEN!";
        // The count starts again from 0 and runs to twice the value: a prize of 250 counts up to
        // 500.
        tempDoubleScore = 2 * first->value;
        countUpCount = 0;
        countUp_ = true;
        transactionItemRewardList = {TransactionItemData(tempDoubleScore, reward->key, ToString(GameElementType::Item))};
    } else if (reward->type == GameElementType::State) {
        // The doubling factor, not twice the value.
        transactionItemRewardList = {TransactionItemData(2, reward->key, ToString(GameElementType::State))};
        // Runs after the doubling signal, so the check reads the progress as it stands then, and
        // the doubled amount may unlock an item the first one did not.
        CheckForItemUnlock(2);
    }
    ReportPrize();
}

void ModalMysteryBoxRewardView::ReportPrize() {
    // Sends the lists and the doubled flag as they stand, so callers must update both before
    // calling.
    if (deltaDNAEventsService)
        deltaDNAEventsService->RewardCollectedEvent("MYSTERY BOX REWARD", &transactionItemRewardList,
                                                    &virtualCurencyRewardList, isDoubled);
}

void ModalMysteryBoxRewardView::OnPrizesButtonCliced() {
    // The list opens above this popup and gets the schedule id through its start signal, as the
    // configID of OnMysteryBoxPrizeStarted.
    PopupFrame::Open(modalityManager.get(), PopupPaths::MysteryBoxPrizeList, IModalMaskType::Masked, true, true,
                     modalMysteryBoxPrizeListStarted, MysteryBoxConfigID);
}

// --- Animation events ---------------------------------------------------------------------

void MysteryBoxAnimatorDispatch::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(mysteryBoxIsOpenFinished);
    in.Into(unlocGiftBoxAnimOpenFinished);
    in.Into(playSoundInAnimation);
}

// Animation clips call these by name. Each method only raises a signal, so the animated object
// needs no reference to the popup.
const engine::MessageTable* MysteryBoxAnimatorDispatch::Messages() const {
    static const engine::MessageTable table =
        engine::MessageTable(GameView::Messages())
            .Add("OpenBoxFinish", &MysteryBoxAnimatorDispatch::OpenBoxFinish)
            .Add("UnlockGiftBoxAnimFinish", &MysteryBoxAnimatorDispatch::UnlockGiftBoxAnimFinish)
            .Add("PlayFXSoundInAnimation", &MysteryBoxAnimatorDispatch::PlayFXSoundInAnimation);
    return &table;
}

// Leads to OnBoxOpened in the reward view, which listens only while it is active.
void MysteryBoxAnimatorDispatch::OpenBoxFinish() { mysteryBoxIsOpenFinished->Dispatch(); }
void MysteryBoxAnimatorDispatch::UnlockGiftBoxAnimFinish() { unlocGiftBoxAnimOpenFinished->Dispatch(); }
void MysteryBoxAnimatorDispatch::PlayFXSoundInAnimation() { playSoundInAnimation->Dispatch(); }

}  // namespace Zintar
