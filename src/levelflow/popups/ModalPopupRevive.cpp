/*
 * Runs the revive countdown and turns its result into one outcome signal. The start handler resets
 * the state of the previous offer, lays out the buttons and starts counting; the timer, the
 * buttons and the ad answer then only record success or failure and start the slide-out. The
 * slide-out handler reads that record, closes the view, dispatches the result and lifts the pause.
 * Because the outcome lives in reviveSuccessful and reviveRewardAdditionalTime between those two
 * moments, both must be set before the animation ends.
 */
#include "levelflow/popups/ModalPopupRevive.h"

#include <cmath>

#include "gameplay/config/LevelConfigData.h"
#include "gameplay/level/Game.h"
#include "platform/engine/Button.h"
#include "platform/engine/Debug.h"
#include "platform/engine/MessageTable.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "presentation/sound/CustomSoundMapping.h"

namespace Zintar {

// Copies scene references only. Services and signals arrive through Inject, and offer state and
// listener flags start at their defaults, so a clone does not inherit a running countdown or its
// source's subscriptions.
ModalPopupRevive::ModalPopupRevive(const ModalPopupRevive& other)
    : CopyableComponent(other),
      reviveTitle(other.reviveTitle),
      reviveCounter(other.reviveCounter),
      reviveFillAlone(other.reviveFillAlone),
      reviveFillTwoButtons(other.reviveFillTwoButtons),
      reviveContinueAlone(other.reviveContinueAlone),
      reviveContinue(other.reviveContinue),
      reviveCache(other.reviveCache),
      additionalTimeAloneNum(other.additionalTimeAloneNum),
      additionalTimeAloneSecondPart(other.additionalTimeAloneSecondPart),
      additionalTimeTwoButtonsNum(other.additionalTimeTwoButtonsNum),
      freeReviveText(other.freeReviveText),
      animator(other.animator) {}

void ModalPopupRevive::Inject(ioc::Injector& in) {
    BaseModalView::Inject(in);
    in.Into(soundManager);
    in.Into(generalParameterConfigModel);
    in.Into(iRewaredAds);
    in.Into(inventory);
    in.Into(mapStateModel);
    in.Into(reviveModalStarted);
    in.Into(reviveStart);
    in.Into(reviveAnimationInFinished);
    in.Into(reviveAnimationOutFinished);
    in.Into(reviveSuccess);
    in.Into(reviveFailed);
    in.Into(levelTogglePause);
    in.Into(requestRewardedAdsSignal);
    in.Into(rewardedAdResultSignal);
}

// Each reference copied by the constructor has to be listed here as well; one left out would keep
// pointing at the source popup, and the clone would then change the wrong object.
void ModalPopupRevive::RemapReferences(const engine::CloneMap& map) {
    BaseModalView::RemapReferences(map);
    map.Remap(reviveTitle);
    map.Remap(reviveCounter);
    map.Remap(reviveFillAlone);
    map.Remap(reviveFillTwoButtons);
    map.Remap(reviveContinueAlone);
    map.Remap(reviveContinue);
    map.Remap(reviveCache);
    map.Remap(additionalTimeAloneNum);
    map.Remap(additionalTimeAloneSecondPart);
    map.Remap(additionalTimeTwoButtonsNum);
    map.Remap(freeReviveText);
    map.Remap(animator);
}

// Built once and shared by all instances, beginning with the base entries. The names are lookup
// keys for the buttons' messages and must stay as they are when a method is renamed.
const engine::MessageTable* ModalPopupRevive::Messages() const {
    static const engine::MessageTable table = engine::MessageTable(BaseModalView::Messages())
                                                  .Add("OnClickHandlerContinue", &ModalPopupRevive::OnClickHandlerContinue)
                                                  .Add("OnClickHandlerCache", &ModalPopupRevive::OnClickHandlerCache)
                                                  .Add("OnClickBackground", &ModalPopupRevive::OnClickBackground);
    return &table;
}

// Only the signal that opens the offer is joined here; the ones needed during an offer follow in
// OnStart.
void ModalPopupRevive::AddListeners() {
    BaseModalView::AddListeners();
    if (reviveModalStarted) reviveModalStarted->AddListener(this, &ModalPopupRevive::OnReviveModalStarted);
}

void ModalPopupRevive::OnStart() {
    BaseModalView::OnStart();
    // One flag covers the four listeners below, so they are added and removed as a group. The null
    // tests are repeated on removal because the flag does not tell which signals were present.
    if (sceneListeners_) return;
    if (reviveStart) reviveStart->AddListener(this, &ModalPopupRevive::OnReviveStart);
    if (reviveAnimationInFinished)
        reviveAnimationInFinished->AddListener(this, &ModalPopupRevive::OnReviveAnimationInFinished);
    if (reviveAnimationOutFinished)
        reviveAnimationOutFinished->AddListener(this, &ModalPopupRevive::OnReviveAnimationOutFinished);
    if (rewardedAdResultSignal) rewardedAdResultSignal->AddListener(this, &ModalPopupRevive::OnRewardedAdResultSignal);
    sceneListeners_ = true;
}

void ModalPopupRevive::RemoveListeners() {
    if (reviveModalStarted) reviveModalStarted->RemoveListener(this, &ModalPopupRevive::OnReviveModalStarted);
    if (sceneListeners_) {
        if (reviveStart) reviveStart->RemoveListener(this, &ModalPopupRevive::OnReviveStart);
        if (reviveAnimationInFinished)
            reviveAnimationInFinished->RemoveListener(this, &ModalPopupRevive::OnReviveAnimationInFinished);
        if (reviveAnimationOutFinished)
            reviveAnimationOutFinished->RemoveListener(this, &ModalPopupRevive::OnReviveAnimationOutFinished);
        if (rewardedAdResultSignal)
            rewardedAdResultSignal->RemoveListener(this, &ModalPopupRevive::OnRewardedAdResultSignal);
        sceneListeners_ = false;
    }
    BaseModalView::RemoveListeners();
}

// Keeps only the reason. OnReviveModalStarted stores it again when the offer opens, and it is what
// ReviveFailed reports if the revive is declined.
void ModalPopupRevive::OnReviveStart(ReasonForRevive reason, float, bool) { reasonForStartRevive = reason; }

void ModalPopupRevive::OnReviveModalStarted(ReasonForRevive reason, float offeredTime, bool showSecondButton) {
    reviveTime = currentReviveTime = offeredTime;
    // The fraction is cut off, so an offer of 5 seconds starts with 5 as the last whole second,
    // and the counter text changes once the rounded time falls below that.
    currentReviveIntTime = static_cast<int>(offeredTime);
    SetFill(1);
    reasonForStartRevive = reason;
    // Clears what the last offer left behind. A success kept from an earlier revive would
    // otherwise be at hand when this one closes.
    reviveSuccessful = false;
    reviveRewardAdditionalTime = 0;
    awaitingAd_ = false;
    // Read before the screen is prepared, because the labels print this value. Without the
    // configuration model it is 0 and the label reads "+0".
    additionalTimeRevive = generalParameterConfigModel ? generalParameterConfigModel->GetInt("additionalTimeRevive", 0) : 0;
    PrepareReviveScreenForAnimIn(reason, showSecondButton);
    if (!animator.Get()) animator = GetComponent<engine::Animator>();
    if (auto* a = animator.Get()) a->SetTrigger("AnimationIn");
    // Counting starts together with the slide-in, so part of the time passes before the level is
    // paused and the buttons are enabled in OnReviveAnimationInFinished.
    counting_ = true;
}

void ModalPopupRevive::PrepareReviveScreenForAnimIn(ReasonForRevive reason, bool showSecondButton) {
    if (auto* title = reviveTitle.Get()) {
        switch (reason) {
            case ReasonForRevive::CAUGHT: title->text = "Busted!"; break;
            case ReasonForRevive::OBJECTIVE_FAILED: title->text = "Failed!"; break;
            case ReasonForRevive::LEVEL_TIME_OUT: title->text = "Time out!"; break;
            // Other reasons leave the title text as it was.
            default: break;
        }
    }
    // Two layouts share the popup: one continue button alone, or a continue button beside
    // reviveCache. The same flag later picks which group of time labels is visible.
    if (auto* o = reviveContinueAlone.Get()) o->SetActive(!showSecondButton);
    if (auto* o = reviveContinue.Get()) o->SetActive(showSecondButton);
    if (auto* o = reviveCache.Get()) o->SetActive(showSecondButton);

    const std::string extra = "+" + std::to_string(additionalTimeRevive);
    const Game* game = Game::game();
    const auto mode = game ? game->gameMode() : GameDefinitions::GameModes::BASIC;
    // In these two modes the lone label says "Reset!" and its number is hidden below; in the
    // others it reads like "+15 SECONDS" when the setting is 15.
    const bool hunger = mode == GameDefinitions::GameModes::BELLY_RUMBLE || mode == GameDefinitions::GameModes::EVENT_MODE;
    if (auto* word = additionalTimeAloneSecondPart.Get()) word->text = hunger ? "Reset!        " : "SECONDS    ";
    for (auto* number : {additionalTimeAloneNum.Get(), additionalTimeTwoButtonsNum.Get()})
        if (number) number->text = extra;
    if (auto* number = additionalTimeAloneNum.Get()) {
        number->sceneObject().SetActive(!hunger);
        // The number's parent is switched as well, because it groups the label for its layout. A
        // number without a parent is left alone.
        if (auto* group = number->sceneObject().transform().parent()) group->sceneObject().SetActive(!showSecondButton);
    }
    if (auto* number = additionalTimeTwoButtonsNum.Get())
        if (auto* group = number->sceneObject().transform().parent()) group->sceneObject().SetActive(showSecondButton);

    const std::string levelId = game && game->level ? game->level->id : "";
    // Needs both models, the costume in use and no free revive recorded for this level id. The
    // result is kept for OnClickHandlerContinue, which uses it to choose between the free revive
    // and the video.
    hasFreeRevive = inventory && mapStateModel && inventory->ItemInUse("CostumeKing") &&
                    !mapStateModel->IsFreeReviveUsedInLevel(levelId);
    if (auto* o = freeReviveText.Get()) o->SetActive(hasFreeRevive);
}

void ModalPopupRevive::OnUpdate() {
    if (counting_) TickingReviveTimer();
}

void ModalPopupRevive::TickingReviveTimer() {
    // Real time: the level is paused while the offer is up.
    currentReviveTime -= engine::Time::unscaledDeltaTime();
    // Comes before the division below, so an offer of 0 seconds ends on the first frame with
    // elapsed time and never divides by zero.
    if (currentReviveTime < 0) {
        ClosePanelAndLoseLife();
        return;
    }
    // With 6 seconds offered and 4.5 left, the ring is at 0.75.
    SetFill(currentReviveTime / reviveTime);
    const int rounded = static_cast<int>(std::nearbyint(currentReviveTime));  // halves to even
    // Only a drop rewrites the text. Starting at 5, a time left of 4.6 rounds to 5 and changes
    // nothing, while 4.5 rounds to the even 4 and shows it; 3.5 also rounds to 4, so 3 appears
    // just below that.
    if (rounded < currentReviveIntTime) {
        currentReviveIntTime = rounded;
        if (auto* counter = reviveCounter.Get()) counter->text = std::to_string(rounded);
    }
}

void ModalPopupRevive::OnReviveAnimationInFinished() {
    auto& root = sceneObject().transform();
    // Reaches only buttons on direct children of the popup; those nested deeper are not touched.
    for (int i = 0; i < root.childCount(); ++i)
        if (auto* button = root.GetChild(i)->sceneObject().GetComponent<engine::Button>()) button->interactable = true;
    if (levelTogglePause) levelTogglePause->Dispatch(true);
}

void ModalPopupRevive::OnClickHandlerContinue() {
    if (iRewaredAds && iRewaredAds->IsAdReady()) counting_ = false;
    if (hasFreeRevive) {
        const Game* game = Game::game();
        // The free revive is recorded as used at the press, under the same level id that was
        // checked when the offer opened, and before the slide-out reports success.
        if (mapStateModel) mapStateModel->UseFreeReviveOnLevel(game && game->level ? game->level->id : "");
        SkipAd();
    } else {
        // Raised before the request, so that an answer given during the dispatch passes the check
        // in OnRewardedAdResultSignal.
        awaitingAd_ = true;
        if (requestRewardedAdsSignal)
            requestRewardedAdsSignal->Dispatch(
                std::make_shared<GameElementData>(GameElementType::State, "additionalTimeRevive", additionalTimeRevive));
    }
    PlayTap();
}

// Records the same success a watched video would, with the configured seconds, but leaves
// RVWatchedForRevive untouched since no video was shown.
void ModalPopupRevive::SkipAd() {
    reviveSuccessful = true;
    reviveRewardAdditionalTime = additionalTimeRevive;
    AnimationOut();
}

void ModalPopupRevive::OnRewardedAdResultSignal(bool watched, std::shared_ptr<GameElementData> reward) {
    // Another popup's video, or an answer after this offer ended, is not ours.
    if (!awaitingAd_ || !ModalView() || !ModalView()->IsOpen()) return;
    awaitingAd_ = false;
    if (!watched) {
        // The countdown goes on from the time that was left, and the player may try again.
        counting_ = true;
        return;
    }
    reviveSuccessful = true;
    // The seconds come from the reward in the answer, not from additionalTimeRevive; an answer
    // without a reward counts as 0.
    reviveRewardAdditionalTime = reward ? reward->value : 0;
    if (auto* game = Game::game()) game->RVWatchedForRevive = true;
    AnimationOut();
}

// Shared by the timeout and the back button. It records failure and drops any pending ad answer;
// ReviveFailed itself is sent only when the slide-out ends.
void ModalPopupRevive::ClosePanelAndLoseLife() {
    currentReviveTime = 0;
    SetFill(0);
    reviveSuccessful = false;
    awaitingAd_ = false;
    AnimationOut();
    counting_ = false;
}

bool ModalPopupRevive::HandleBackButtonPress() {
    ClosePanelAndLoseLife();
    return true;
}

void ModalPopupRevive::OnClickBackground() {
    // Each press skips a second while more than one is left: 2.5 becomes 1.5, then 0.5, after
    // which presses do nothing and the timer ends the offer itself.
    if (currentReviveTime > 1) currentReviveTime -= 1;
}

void ModalPopupRevive::OnClickHandlerCache() { PlayTap(); }

void ModalPopupRevive::OnReviveAnimationOutFinished() {
    // The view closes first, then the outcome goes out, and the pause is lifted last, so the pause
    // is still on when the outcome is dispatched.
    CloseModalView();
    awaitingAd_ = false;
    if (reviveSuccessful) {
        // A revive worth no time is logged as an error but still reported as a success with that
        // value.
        if (reviveRewardAdditionalTime <= 0) engine::Debug::LogError(successWithoutTime);
        if (reviveSuccess) reviveSuccess->Dispatch(reviveRewardAdditionalTime);
    } else if (reviveFailed) {
        reviveFailed->Dispatch(reasonForStartRevive);
    }
    if (levelTogglePause) levelTogglePause->Dispatch(false);
}

// Both rings are kept in step, so whichever layout is shown has the right value without asking
// which one it is.
void ModalPopupRevive::SetFill(float amount) {
    for (auto* fill : {reviveFillAlone.Get(), reviveFillTwoButtons.Get()})
        if (fill) fill->SetFillAmount(amount);
}

void ModalPopupRevive::AnimationOut() {
    if (!animator.Get()) animator = GetComponent<engine::Animator>();
    if (auto* a = animator.Get()) a->SetTrigger("AnimationOut");
}

void ModalPopupRevive::PlayTap() {
    if (!soundManager) return;
    if (auto table = CustomSoundMapping::Map()) soundManager->PlaySound(table->MenuTap, SoundLayer::Main, false);
}

}  // namespace Zintar
