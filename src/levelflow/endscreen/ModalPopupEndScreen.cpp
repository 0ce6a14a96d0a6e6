/*
 * Runs the level end popup from its opening signal to the action carried out after it closes. The
 * opening signal fills the win or failure face and the side panels, then triggers the in
 * animation; the end of that animation starts the win reveal. The reveal is a chain of named steps
 * in the per-frame list, where each step removes itself and adds the next: pause, stars, coins.
 * Buttons store an action and trigger the out animation, and the handler for that animation's end
 * closes the popup, clears the reveal and switches on the stored action. The stars, bonus and
 * counters are shared members, so they have to be set at opening and zeroed at closing for the
 * next level.
 */
#include "levelflow/endscreen/ModalPopupEndScreen.h"

#include <algorithm>
#include <cmath>

#include "contracts/analytics/IAnalyticsService.h"
#include "contracts/levelflow/LevelLoader.h"
#include "contracts/server/IRemotePictures.h"
#include "contracts/social/ILeaderboardIds.h"
#include "contracts/social/ISocialService.h"
#include "economy/catalogue/ItemConfigData.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "economy/general/GeneralServices.h"
#include "economy/items/ItemServices.h"
#include "economy/levels/LevelStateModel.h"
#include "economy/state/ProgressStateModel.h"
#include "foundation/scene/RectTransformExtensions.h"
#include "gameplay/config/LevelConfigData.h"
#include "gameplay/config/LevelData.h"
#include "levelflow/loader/LevelLoader.h"
#include "levelflow/match/MatchStateModel.h"
#include "map/config/MapConfigModel.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/MessageTable.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "presentation/modality/AppModalHandle.h"
#include "presentation/sound/CustomSoundMapping.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

namespace {

// Keys of the reveal steps in the per-frame list. A step is added and removed by its key, so
// closing can take out whichever one is still waiting.
constexpr const char* kScore = "QuicklyCountUpScore";
constexpr const char* kStars = "WaitToEnableStar";
constexpr const char* kCoins = "QuicklyCountUpCoins";

using Mode = GameDefinitions::GameModes;

// The overloads below end in the same null check or make their own, so a scene reference that was
// not set is skipped.
void SetActive(engine::SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}
void SetActive(const engine::Ref<engine::SceneObject>& ref, bool active) { SetActive(ref.Get(), active); }
template <class C>
void SetActive(const engine::Ref<C>& ref, bool active) {
    if (auto* c = ref.Get()) c->sceneObject().SetActive(active);
}
// The object a line or picture is shown through: the parent of the text or image.
template <class C>
void SetParentActive(const engine::Ref<C>& ref, bool active) {
    // Switching the parent takes along whatever sits beside the text or image, such as a check
    // mark next to its line. An object without a parent is left as it is.
    if (auto* c = ref.Get())
        if (auto* parent = c->sceneObject().transform().parent()) parent->sceneObject().SetActive(active);
}

// A preference that was never stored reads as 0, the same as not allowed. Callers compare with 1
// and with 0 separately, so another value matches neither case.
int SocialAllowed() { return engine::PlayerPrefs::GetInt("isSocialNetworkAllowed", 0); }

}  // namespace

// The members filled here are tested for null wherever they are used, so a service that is not
// bound turns off its own part of the popup and leaves the rest working. Keep that test when
// adding a use.
void ModalPopupEndScreen::Inject(ioc::Injector& in) {
    BaseModalView::Inject(in);
    in.Into(analytics);
    in.Into(soundManager);
    in.Into(modalityManager);
    in.Into(levelStateModel);
    in.Into(progressState);
    in.Into(itemConfigModel);
    in.Into(itemServices);
    in.Into(generalServices);
    in.Into(mapConfigModel);
    in.Into(matchStateModel);
    in.Into(socialService);
    in.Into(leaderboardConfigModel);
    in.Into(remoteImageService);
    in.Into(endScreenModalStarted);
    in.Into(endScreenAnimationInFinished);
    in.Into(endScreenAnimationOutFinished);
    in.Into(completeModalSyncSignal);
    in.Into(goToMap);
    in.Into(levelRestart);
    in.Into(levelRetry);
    in.Into(levelTogglePause);
    in.Into(outOfLivesPopupModalStarted);
}

// A cloned popup starts with references to the objects of its source; remapping points them at the
// clone's own children. A new engine::Ref member needs a line here, or the clone would go on
// changing the source's object. The sprites for stars and check marks are shared pointers and stay
// common to the copies.
void ModalPopupEndScreen::RemapReferences(const engine::CloneMap& map) {
    BaseModalView::RemapReferences(map);
    map.Remap(winTopPart);
    map.Remap(winGrade);
    map.Remap(mainWinImage);
    map.Remap(duskoWinImage);
    map.Remap(vossaWinImage);
    map.Remap(winLights);
    map.Remap(winStar1);
    map.Remap(winStar2);
    map.Remap(winStar3);
    map.Remap(fxStar1);
    map.Remap(fxStar2);
    map.Remap(fxStar3);
    map.Remap(earnedCoinsText);
    map.Remap(loseTopPart);
    map.Remap(loseTitle);
    map.Remap(mainLoseImage);
    map.Remap(duskoLoseImage);
    map.Remap(vossaLoseImage);
    map.Remap(loseObjective1Text);
    map.Remap(loseObjective2Text);
    map.Remap(loseObjective1CheckmarkImage);
    map.Remap(loseObjective2CheckmarkImage);
    map.Remap(levelFriendsLeaderboardView);
    map.Remap(notConnectedPart);
    map.Remap(notConnectedPartWithCrossPromotion);
    map.Remap(connectedPart);
    map.Remap(inviteFriendsButton);
    map.Remap(crossPromotionImage);
    map.Remap(crossPromotionImageWide);
    map.Remap(bottomPart);
    map.Remap(notConnectedPart_);
    map.Remap(animator);
}

const engine::MessageTable* ModalPopupEndScreen::Messages() const {
    // Built once, on the first call, on top of the base view's table so that its messages keep
    // working. The strings are the names senders use, so renaming a handler must leave its string
    // alone or change the senders too.
    static const engine::MessageTable table =
        engine::MessageTable(BaseModalView::Messages())
            .Add("OnClickHandlerNextLevel", &ModalPopupEndScreen::OnClickHandlerNextLevel)
            .Add("OnClickHandlerRestart", &ModalPopupEndScreen::OnClickHandlerRestart)
            .Add("OnClickHandlerRetry", &ModalPopupEndScreen::OnClickHandlerRetry)
            .Add("OnClickHandlerExit", &ModalPopupEndScreen::OnClickHandlerExit)
            .Add("OnClickHandlerCloseButton", &ModalPopupEndScreen::OnClickHandlerCloseButton)
            .Add("OnClickHandlerCrossPromotion", &ModalPopupEndScreen::OnClickHandlerCrossPromotion)
            .Add("OpenOutOfLivesPopup", &ModalPopupEndScreen::OpenOutOfLivesPopup);
    return &table;
}

// --- Creation, start and destruction ---

void ModalPopupEndScreen::AddListeners() {
    // Only the opening signal is subscribed here; the animation and sync signals wait for OnStart.
    // RemoveListeners undoes both groups.
    BaseModalView::AddListeners();
    if (endScreenModalStarted) endScreenModalStarted->AddListener(this, &ModalPopupEndScreen::OnEndScreenModalStarted);
}

void ModalPopupEndScreen::OnStart() {
    BaseModalView::OnStart();
    updater.Add("Empty", [] {});
    // The flag keeps a second start from subscribing twice, which would run each handler twice per
    // signal. RemoveListeners clears it, so a later start subscribes again.
    if (!sceneListeners_) {
        sceneListeners_ = true;
        if (endScreenAnimationInFinished)
            endScreenAnimationInFinished->AddListener(this, &ModalPopupEndScreen::OnEndScreenSlideInFinished);
        if (endScreenAnimationOutFinished)
            endScreenAnimationOutFinished->AddListener(this, &ModalPopupEndScreen::OnEndScreenAnimationOutFinished);
        if (completeModalSyncSignal)
            completeModalSyncSignal->AddListener(this, &ModalPopupEndScreen::OnCompleteModalSyncSignal);
    }
    SetActive(bottomPart, false);
    // The new height is derived from the current one, so it may be applied only once per object:
    // 1920 becomes 1440, and a second pass would make it 960.
    if (!heightSet_) {
        heightSet_ = true;
        if (auto* rect = sceneObject().GetComponent<engine::RectTransform>()) {
            popupHeight = RectTransformExtensions::GetHeight(*rect) - 480;
            RectTransformExtensions::SetHeight(*rect, popupHeight);
        }
    }
}

void ModalPopupEndScreen::RemoveListeners() {
    if (endScreenModalStarted) endScreenModalStarted->RemoveListener(this, &ModalPopupEndScreen::OnEndScreenModalStarted);
    // The second group is removed only if OnStart added it; a popup destroyed before its start has
    // only the opening listener to give back.
    if (sceneListeners_) {
        sceneListeners_ = false;
        if (endScreenAnimationInFinished)
            endScreenAnimationInFinished->RemoveListener(this, &ModalPopupEndScreen::OnEndScreenSlideInFinished);
        if (endScreenAnimationOutFinished)
            endScreenAnimationOutFinished->RemoveListener(this, &ModalPopupEndScreen::OnEndScreenAnimationOutFinished);
        if (completeModalSyncSignal)
            completeModalSyncSignal->RemoveListener(this, &ModalPopupEndScreen::OnCompleteModalSyncSignal);
    }
    BaseModalView::RemoveListeners();
}

void ModalPopupEndScreen::OnDestroyed() {
    // The coin sound loops until it is stopped, so it would play on after the popup is gone.
    StopCoinLoop();
    BaseModalView::OnDestroyed();
}

// Runs the current reveal step. Steps add and remove entries of this same list while it is being
// invoked, so the list has to allow changes during the call.
void ModalPopupEndScreen::OnUpdate() { updater.Invoke(); }

// --- Opening ---

void ModalPopupEndScreen::OnEndScreenModalStarted(LevelEndCause cause) {
    // Looked up on the popup's own object only when no animator was set by reference.
    if (!animator.Get()) animator = GetComponent<engine::Animator>();
    if (itemServices) itemServices->Init();
    crossPromotionConfig_ = itemConfigModel ? itemConfigModel->GetItem(crossPromotionItem) : nullptr;
    // Three conditions decide the side panels: p, the cross-promotion item exists in the
    // configuration; e, the general services have cross-promotion enabled; s, the stored social
    // preference.
    const bool p = static_cast<bool>(crossPromotionConfig_);
    // Remembered in a member because closing must hand back the reward images from the same panel
    // that is filled with them further down.
    notConnectedPart_ = p ? notConnectedPartWithCrossPromotion : notConnectedPart;
    const bool e = generalServices && generalServices->CrossPromotionIsEnabled();
    const int s = SocialAllowed();
    // With p and e true, a preference of 1 shows the narrow picture and 0 the wide one, so the two
    // are not shown together.
    SetParentActive(crossPromotionImage, p && e && s == 1);
    SetParentActive(crossPromotionImageWide, p && e && s == 0);
    SetActive(notConnectedPartWithCrossPromotion, p && e && s == 1);
    SetActive(notConnectedPart, !p || (!e && s == 1));
    if (s == 1 && e) {
        if (auto* rect = connectedPart.Get() ? connectedPart->GetComponent<engine::RectTransform>() : nullptr)
            RectTransformExtensions::SetWidth(*rect, 500);
        if (auto* rect = inviteFriendsButton.Get() ? inviteFriendsButton->GetComponent<engine::RectTransform>() : nullptr)
            RectTransformExtensions::SetWidth(*rect, 505);
    }
    if (p && e && itemServices) {
        if (s == 1)
            crossPromotionUrl_ = itemServices->GetPropertyFromItemDataById(*crossPromotionConfig_, "urlSocialNetworkAllowed");
        else if (s == 0)
            crossPromotionUrl_ =
                itemServices->GetPropertyFromItemDataById(*crossPromotionConfig_, "urlSocialNetworkNotAllowed");
        // The address is put together by appending, so it must start empty or a second opening
        // would add to the first one's. A path of "a/" and a picture of "b.png" give "a/b.png".
        crossPromotionImageUrl_.clear();
        const auto& assets = crossPromotionConfig_->assets;
        // Searching from the back makes the last entry win when an id occurs more than once. An
        // entry without a value adds nothing.
        for (auto it = assets.rbegin(); it != assets.rend(); ++it)
            if (it->id && *it->id == "crossPromotionPath") {
                crossPromotionImageUrl_ += it->value.value_or("");
                break;
            }
        const char* pictureId = s == 1 ? "crossPromotionImage" : (s == 0 ? "crossPromotionImageWide" : nullptr);
        if (pictureId)
            for (auto it = assets.rbegin(); it != assets.rend(); ++it)
                if (it->id && *it->id == pictureId) {
                    crossPromotionImageUrl_ += it->value.value_or("");
                    break;
                }
        // Loading runs as a routine, so the popup opens without waiting and the picture is put in
        // when it arrives.
        if (remoteImageService) StartCoroutine(SetCrossPromotionImage(remoteImageService->LoadCachedPicture(crossPromotionImageUrl_)));
    }
    // The content is set before the animator is triggered, so the popup slides in already showing
    // this level's result.
    PrepareEndScreenForSlide(cause);
    if (auto* a = animator.Get()) {
        // Set ahead of the trigger, so that the transition it starts already sees which face to
        // play.
        a->SetBool("isWin", cause == LevelEndCause::WIN);
        a->SetTrigger("AnimationIn");
    }
    // Index of the level in the default map's list, handed to the friends' leaderboard: with
    // levels A, B, C, finishing B gives 1. It stays -1 when the map, the running level or the name
    // in the list is not found.
    int position = -1;
    auto* game = Game::game();
    if (mapConfigModel && game && game->level)
        if (const auto map = mapConfigModel->GetMapConfigById("Default")) {
            const auto it = std::find(map->levelNames.begin(), map->levelNames.end(), game->level->id);
            if (it != map->levelNames.end()) position = static_cast<int>(it - map->levelNames.begin());
        }
    if (generalServices)
        if (auto* part = notConnectedPart_.Get())
            generalServices->SetFbRewardsOnNotconnectedPart(
                part->rewardSoftCurrencyNumberText.Get(), part->rewardHardCurrencyNumberText.Get(),
                part->rewardTokenImgHolder.Get(), part->rewardTokenNumberText.Get(),
                part->rewardUnlockItemImageHolder.Get(), part->rewardUnlockItemText.Get());
    if (auto* friends = levelFriendsLeaderboardView.Get()) friends->CheckLoginAndShowleaderboard(position);
}

int ModalPopupEndScreen::FirstObjectiveThreshold(int storedStars, const LevelConfigData& level, int maxScore) {
    // Picks the score that earns the next star. With thresholds 10, 20 and 30, one stored star
    // gives 20. Three stored stars fall to the default of 0, which a meal count of zero or more
    // always meets.
    switch (storedStars) {
        case 0: return level.oneStarScore;
        case 1: return level.twoStarsScore;
        case 2: return level.threeStarsScore;
        case 4: return maxScore;
        default: return 0;
    }
}

std::shared_ptr<engine::Sprite> ModalPopupEndScreen::PictureFrom(const std::vector<std::string>& names) const {
    // An empty list has no index to draw, so this must come before the random pick. Callers then
    // set a null sprite.
    if (names.empty()) return nullptr;
    // The index is used directly, so this relies on Range leaving out its upper bound: three names
    // give 0, 1 or 2.
    const int index = engine::Random::Range(0, static_cast<int>(names.size()));
    // The engine keeps no sprite library: the picture is the sprite named by its resource path.
    return std::make_shared<engine::Sprite>("Sprites/" + names[static_cast<std::size_t>(index)], nullptr);
}

void ModalPopupEndScreen::PrepareEndScreenForSlide(LevelEndCause cause) {
    // The reveal, the back button and the closing handler branch on this member later, long after
    // the cause itself is gone.
    isWin = cause == LevelEndCause::WIN;
    auto* game = Game::game();
    const auto map = mapConfigModel ? mapConfigModel->GetMapConfigById("Default") : nullptr;
    std::shared_ptr<engine::Sprite> picture;
    auto title = [this](const char* text) {
        if (auto* t = loseTitle.Get()) t->text = text;
    };
    // Stars earned in this play, or 0 without level data. The win picture, the grade and the bonus
    // all follow from it.
    const int starIndex = game && game->levelData ? game->levelData->currentStarIndex : 0;
    switch (cause) {
        case LevelEndCause::FAIL_CAUGHT:
            title("Busted!");
            if (map) picture = PictureFrom(map->loseOnBustedImageNames);
            break;
        case LevelEndCause::FAIL_TIME_OUT:
            title("Time out!");
            if (map) picture = PictureFrom(map->loseOnTimeOutImageNames);
            break;
        case LevelEndCause::FAIL_OBJECTIVE_UNFULFILLED:
            title("Level Failed!");
            if (map) picture = PictureFrom(map->loseOnObjectiveFailedImageNames);
            break;
        case LevelEndCause::FAIL_ALL_PATRONS_LEFT:
            title("All Students Left!");
            if (map) picture = PictureFrom(map->loseOnAllPatronsLeftImageNames);
            break;
        // No picture is chosen for a quit, so the failure image receives a null sprite below.
        case LevelEndCause::QUIT: title("Level quit!"); break;
        case LevelEndCause::WIN:
            if (map)
                picture = PictureFrom(starIndex == 3 ? map->threeStarWinsImageNames : map->lessThanThreeStarWinsImageNames);
            break;
    }

    const LevelConfigData* level = game && game->level ? game->level.get() : nullptr;
    // Stars stored from earlier plays. Without a progress entry this stays 0, so a first play is
    // measured against the one-star score.
    int stored = 0;
    if (levelStateModel && level)
        if (auto progress = levelStateModel->GetLevelProgress(level->id, GameBase::LevelProgress::LEVEL_STARS))
            stored = progress->value;
    const int maxScore = game && game->levelData ? game->levelData->maxScore : 0;
    const int threshold = level ? FirstObjectiveThreshold(stored, *level, maxScore) : 0;
    const int meals = game ? game->mealsEaten : 0;
    // The running level's data comes first, then the level's configuration, and BASIC when neither
    // exists.
    const Mode mode = game && game->levelData ? game->levelData->config.gameMode : (level ? level->gameMode : Mode::BASIC);

    if (auto* t = loseObjective1Text.Get()) t->text = "Get at least a B!";
    // Reaching the threshold exactly counts as met: 20 meals against 20 gives the check mark, 19
    // does not.
    if (auto* mark = loseObjective1CheckmarkImage.Get()) mark->sprite = meals < threshold ? noCheckmark : yesCheckmark;
    SetParentActive(loseObjective1Text, mode != Mode::EVENT_MODE);
    // Event mode shows neither objective line, and it skips the text lookup so that no missing
    // text is reported for it.
    if (mode == Mode::EVENT_MODE) {
        SetParentActive(loseObjective2Text, false);
    } else {
        const auto& objectives = GameDefinitions::objectives();
        const auto it = objectives.find(mode);
        if (it != objectives.end()) {
            if (auto* t = loseObjective2Text.Get()) t->text = it->second;
            const bool met = game && game->RequirementsMet();
            if (auto* mark = loseObjective2CheckmarkImage.Get()) mark->sprite = met ? yesCheckmark : noCheckmark;
            // BASIC has its text filled in but its second line hidden, leaving the first objective
            // alone on the screen.
            SetParentActive(loseObjective2Text, mode != Mode::BASIC);
        } else {
            engine::Debug::LogError(noObjective);
        }
    }
    isDuskoSelected = GameDefinitions::selectedCheater() == GameDefinitions::Cheaters::DUSKO;

    if (isWin) {
        SetActive(winTopPart, true);
        SetActive(loseTopPart, false);
        // Hidden until the star step has finished, which shows the line again just before the
        // count-up.
        SetParentActive(earnedCoinsText, false);
        totalEarnedStars = starIndex;
        if (auto* t = winGrade.Get()) t->text = GameDefinitions::Grade(totalEarnedStars);
        // Only the improvement over the stored stars is paid. If three stars are worth 50 and one
        // star 20, going from one to three gives 30. A replay with fewer stars would come out
        // negative, so it is held at 0.
        bonusWinCoinsByStars =
            game ? std::max(0, game->CalculateEarnedSoftCurrency(totalEarnedStars) - game->CalculateEarnedSoftCurrency(stored))
                 : 0;
        if (auto* image = mainWinImage.Get()) image->sprite = picture;
        SetActive(duskoWinImage, isDuskoSelected);
        SetActive(vossaWinImage, !isDuskoSelected);
    } else {
        SetActive(winTopPart, false);
        SetActive(loseTopPart, true);
        if (auto* image = mainLoseImage.Get()) image->sprite = picture;
        SetActive(duskoLoseImage, isDuskoSelected);
        SetActive(vossaLoseImage, !isDuskoSelected);
    }
}

// --- The win reveal ---

void ModalPopupEndScreen::OnEndScreenSlideInFinished() {
    // A failure has no reveal.
    if (!isWin) return;
    // Removing the key first leaves a single step in the list even if the signal arrives twice.
    updater.Remove(kScore);
    updater.Add(kScore, [this] { QuicklyCountUpScore(); });
}

void ModalPopupEndScreen::QuicklyCountUpScore() {
    // Despite its name this step only waits, adding up frame time until the duration is reached.
    // With frames of 0.25 s and a duration of 1, four frames add time and the fifth goes on.
    if (scoreCounterCurrentTime < scoreCounterDuration) {
        scoreCounterCurrentTime += engine::Time::deltaTime();
        return;
    }
    updater.Remove(kScore);
    dealyBetweenEnablinStar = 0.1f;
    if (soundManager)
        if (const auto table = CustomSoundMapping::Map()) {
            // One sound stands for the whole star count and plays before the first star appears.
            // With no stars won the list is null and nothing is played.
            const SoundList* list = totalEarnedStars == 1   ? &table->Star1
                                    : totalEarnedStars == 2 ? &table->Star2
                                    : totalEarnedStars == 3 ? &table->Star3
                                                            : nullptr;
            if (list) soundManager->PlaySound(*list, SoundLayer::Main, false);
        }
    updater.Remove(kStars);
    updater.Add(kStars, [this] { WaitToEnableStar(); });
}

void ModalPopupEndScreen::RevealStar(int number) {
    // Any number other than 1 or 2 selects the third star, so callers must pass 1 to 3.
    engine::Image* star = number == 1 ? winStar1.Get() : number == 2 ? winStar2.Get() : winStar3.Get();
    engine::ParticleSystem* fx = number == 1 ? fxStar1.Get() : number == 2 ? fxStar2.Get() : fxStar3.Get();
    const bool won = number <= totalEarnedStars;
    if (star) {
        star->sprite = won ? starOn : starOff;
        // Both are absolute scales, 1.5 for a lit star and 1.8 for an unlit one, so repeating the
        // call does not add up.
        star->sceneObject().transform().SetLocalScale(won ? scaleUpFiftyPct : localDefaultScale);
    }
    if (won && fx) {
        // Particles left from an earlier run are cleared, so the effect starts from empty.
        fx->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        fx->Play();
    }
    if (number == 3) SetActive(winLights, totalEarnedStars == 3);
}

void ModalPopupEndScreen::WaitToEnableStar() {
    // Counts down to the next star. With two stars won, star 1 comes after 0.1 s, the counter
    // becomes 1 and the wait 0.2 s; then star 2 comes, the counter reaches 2 and the coins start
    // in that same frame. Star 3 is not touched.
    dealyBetweenEnablinStar -= engine::Time::deltaTime();
    if (dealyBetweenEnablinStar > 0) return;
    const int number = counterEnabledStars + 1;
    if (number <= 3) RevealStar(number);
    counterEnabledStars += 1;
    if (counterEnabledStars < totalEarnedStars) {
        dealyBetweenEnablinStar = 0.2f;
        return;
    }
    SetParentActive(earnedCoinsText, true);
    auto* game = Game::game();
    // Coins picked up during the level plus the star bonus: 40 and 30 make 70. Kept as a float
    // because the count-up multiplies it by a fraction of time.
    totalSoftCurrencyCollected =
        static_cast<float>((game ? game->softCurrencyCollectedInLevel : 0) + bonusWinCoinsByStars);
    updater.Remove(kCoins);
    updater.Add(kCoins, [this] { QuicklyCountUpCoins(); });
    updater.Remove(kStars);
    if (soundManager)
        if (const auto table = CustomSoundMapping::Map()) soundManager->PlaySound(table->CoinCounterLoop, SoundLayer::Main, true);
}

void ModalPopupEndScreen::QuicklyCountUpCoins() {
    if (currentCoinsCounter < scoreCounterDuration) {
        currentCoinsCounter += engine::Time::deltaTime();
        // The share of time passed gives the share of coins shown: 0.5 s of 1 s with 70 coins
        // shows "+35". Under the default rounding mode nearbyint takes a half to the even number,
        // so 17.5 shows 18 and 16.5 shows 16.
        const double shown =
            std::nearbyint(static_cast<double>(currentCoinsCounter) / scoreCounterDuration * totalSoftCurrencyCollected);
        if (auto* t = earnedCoinsText.Get()) t->text = "+" + std::to_string(static_cast<long long>(shown));
        return;
    }
    StopCoinLoop();
    // The last text comes from the total and not from the clock, so the line ends on the exact sum
    // however long the final frame was.
    if (auto* t = earnedCoinsText.Get())
        t->text = "+" + engine::TextFormat::FormatNumber(static_cast<double>(totalSoftCurrencyCollected), "N00");
    updater.Remove(kCoins);
}

void ModalPopupEndScreen::ResetVictoryScreen() {
    // Without zeroed clocks the next win would skip its pause and its count-up, and without a
    // zeroed star counter it would not start at star 1. The delay between stars and the number of
    // stars won are left alone because the next win sets both before using them.
    scoreCounterCurrentTime = 0;
    currentCoinsCounter = 0;
    counterEnabledStars = 0;
    bonusWinCoinsByStars = 0;
    totalSoftCurrencyCollected = 0;
    for (auto* star : {winStar1.Get(), winStar2.Get(), winStar3.Get()})
        if (star) {
            star->sprite = starOff;
            star->sceneObject().transform().SetLocalScale(localDefaultScale);
        }
    for (auto* fx : {fxStar1.Get(), fxStar2.Get(), fxStar3.Get()})
        if (fx) fx->Stop();
}

// --- Buttons ---

void ModalPopupEndScreen::StartAnimationOut(ActionAfterAnimOut next) {
    // Nothing is carried out here. The stored action waits for OnEndScreenAnimationOutFinished,
    // and a later press before then replaces it.
    if (auto* a = animator.Get()) a->SetTrigger("AnimationOut");
    action = next;
}

void ModalPopupEndScreen::OnClickHandlerNextLevel() {
    auto* game = Game::game();
    // The location is the level's id, or an empty string when no level is running.
    if (analytics)
        analytics->LogEvent("uiInteraction", {{"UIAction", std::string("CLICK")},
                                              {"UILocation", game && game->level ? game->level->id : std::string()},
                                              {"UIName", std::string("NEXT_LEVEL")},
                                              {"UIType", std::string("BUTTON")}});
    StartAnimationOut(ActionAfterAnimOut::NEXT_LEVEL);
    StopCoinLoop();
    PlayTap();
}

void ModalPopupEndScreen::OnClickHandlerRestart() {
    StartAnimationOut(ActionAfterAnimOut::RESTART);
    StopCoinLoop();
    PlayTap();
    ReportProgressToSocialService();
}

void ModalPopupEndScreen::OnClickHandlerRetry() {
    StartAnimationOut(ActionAfterAnimOut::RETRY);
    StopCoinLoop();
    PlayTap();
}

void ModalPopupEndScreen::OnClickHandlerExit() {
    StopCoinLoop();
    PlayTap();
    StartAnimationOut(ActionAfterAnimOut::EXIT);
    ReportProgressToSocialService();
}

void ModalPopupEndScreen::OnClickHandlerCloseButton() {
    // The stored action depends on the out animation finishing, so a stopped clock is reported and
    // set going before that animation is triggered.
    if (engine::Time::timeScale() == 0.0f) {
        engine::Debug::LogError(closeAtTimeScaleZero);
        engine::Time::SetTimeScale(1.0f);
    }
    StopCoinLoop();
    PlayTap();
    StartAnimationOut(ActionAfterAnimOut::CLOSE_BUTTON);
}

bool ModalPopupEndScreen::IsOpenableLink(const std::string& url) {
    for (const char* scheme : {"https://", "http://"}) {
        const std::string prefix(scheme);
        if (url.size() <= prefix.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < prefix.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(url[i])) == prefix[i];
        if (!same) continue;
        const char first = url[prefix.size()];
        if (first == '/' || first == '?' || first == '#' || first == '@') return false;
        return url.find_first_of(" \t\r\n") == std::string::npos;
    }
    return false;
}

void ModalPopupEndScreen::OnClickHandlerCrossPromotion() {
    if (!IsOpenableLink(crossPromotionUrl_)) {
        engine::Debug::LogWarning("cross-promotion link not opened, it is not an absolute https or http URL: " +
                                  crossPromotionUrl_);
        return;
    }
    // The popup stays open behind the link: no action is stored and no animation is triggered.
    engine::Application::OpenURL(crossPromotionUrl_);
}

bool ModalPopupEndScreen::HandleBackButtonPress() {
    // Set directly, without a tap sound. A coin loop that is still running is stopped when the
    // popup closes.
    action = isWin ? ActionAfterAnimOut::NEXT_LEVEL : ActionAfterAnimOut::EXIT;
    if (auto* a = animator.Get()) a->SetTrigger("AnimationOut");
    return true;
}

void ModalPopupEndScreen::OpenOutOfLivesPopup() {
    if (modalityManager)
        modalityManager->Add(std::make_shared<AppModalHandle<>>(std::string(outOfLivesPath), IModalMaskType::Masked), true,
                             true);
    if (outOfLivesPopupModalStarted) outOfLivesPopupModalStarted->Dispatch();
}

engine::Routine ModalPopupEndScreen::SetCrossPromotionImage(std::shared_ptr<RemotePictureLoad> load) {
    // The load is taken by value, so the routine holds it across the wait below.
    if (!load) co_return;
    co_yield load;
    // A load that ended without a texture leaves the sprite that is already there.
    if (!load->texture()) co_return;
    // The preference may have changed while the picture came in.
    const int s = SocialAllowed();
    engine::Image* target = s == 1 ? crossPromotionImage.Get() : (s == 0 ? crossPromotionImageWide.Get() : nullptr);
    if (target) target->sprite = std::make_shared<engine::Sprite>(load->url(), load->texture());
}

void ModalPopupEndScreen::ReportProgressToSocialService() {
    // Runs before this play is stored: the total as it stood before the level.
    const int score = progressState ? progressState->GetProgressValue(ToString(GameBase::LevelProgress::LEVEL_SCORE)) : 0;
    // Both services are needed, one for the leaderboard's id and one to post. With either absent
    // nothing is sent.
    if (!socialService || !leaderboardConfigModel) return;
    socialService->SetPlayerScore(leaderboardConfigModel->GetLeaderboardId("Mogwin"), score);
}

// --- Closing ---

void ModalPopupEndScreen::OnEndScreenAnimationOutFinished() {
    // The reward images go back to their return point while the panel chosen at opening is still
    // remembered, before the popup closes.
    if (itemServices)
        if (auto* holder = itemServices->levelImagesHolder.Get())
            if (auto* part = notConnectedPart_.Get()) {
                holder->ReturnImageFromHolderToReturnPoint(part->rewardTokenImgHolder.Get());
                holder->ReturnImageFromHolderToReturnPoint(part->rewardUnlockItemImageHolder.Get());
            }
    auto* loader = LevelLoaderBase::Loader();
    if (isWin && loader) loader->allowCrossPromotion = true;
    // The popup closes before the action runs, since the actions below leave the level or start it
    // again.
    CloseModalView();
    StopCoinLoop();
    if (isWin) ResetVictoryScreen();
    // A button can be pressed in the middle of the reveal. A step left in the list would carry on
    // with the counters just reset, on a popup that is already closed.
    updater.Remove(kScore);
    updater.Remove(kStars);
    updater.Remove(kCoins);
    switch (action) {
        case ActionAfterAnimOut::NEXT_LEVEL: {
            // Clears what the close button's case sets, so the loader can tell the two ways of
            // leaving a win apart.
            if (loader) loader->isClickedOnCloseButtonOnEndScreen = false;
            auto* levelLoader = LevelLoader::Loader();
            auto* game = Game::game();
            // When the loader reports that a corridor follows, the match is finished right here:
            // score and progress, analytics, then EndMatch with the game's status, and only then
            // the corridor is loaded. In the other case the map signal is sent and none of these
            // steps run here.
            if (levelLoader && game && levelLoader->LoadCorridorAfterWinOnLevel()) {
                game->UpdateMatchScoreAndProgerss();
                game->ReportWinToAnalytics();
                // A clock stopped in the level would otherwise carry over into the corridor.
                if (engine::Time::timeScale() == 0.0f) engine::Time::SetTimeScale(1.0f);
                if (matchStateModel) matchStateModel->EndMatch(game->matchStatus);
                LevelLoaderBase::LoadCorridor();
            } else if (goToMap) {
                goToMap->Dispatch(ReasonForLeavingLevel::NEXT_LEVEL);
            }
            break;
        }
        case ActionAfterAnimOut::RESTART:
            if (levelTogglePause) levelTogglePause->Dispatch(true);
            if (levelRestart) levelRestart->Dispatch();
            break;
        case ActionAfterAnimOut::RETRY:
            if (levelTogglePause) levelTogglePause->Dispatch(true);
            if (levelRetry) levelRetry->Dispatch();
            break;
        case ActionAfterAnimOut::EXIT:
            if (goToMap) goToMap->Dispatch(ReasonForLeavingLevel::EXIT_FROM_FAIL);
            break;
        case ActionAfterAnimOut::CLOSE_BUTTON:
            // The close button leads to the map from either face; only the reason given with the
            // signal differs.
            if (isWin) {
                if (loader) loader->isClickedOnCloseButtonOnEndScreen = true;
                if (goToMap) goToMap->Dispatch(ReasonForLeavingLevel::NEXT_LEVEL);
            } else if (goToMap) {
                goToMap->Dispatch(ReasonForLeavingLevel::EXIT_FROM_FAIL);
            }
            break;
        case ActionAfterAnimOut::NONE: break;
    }
}

void ModalPopupEndScreen::OnCompleteModalSyncSignal() {
    // The signal can arrive while this popup is not on screen, so closing is tried only on a modal
    // that exists and is open.
    if (auto* modal = ModalView(); modal && modal->IsOpen()) CloseModalView();
}

void ModalPopupEndScreen::StopCoinLoop() {
    if (!soundManager) return;
    // Sound and layer must match those WaitToEnableStar started the loop with. Buttons and closing
    // both call this, so it often runs when no loop is playing.
    if (const auto table = CustomSoundMapping::Map()) soundManager->StopSound(table->CoinCounterLoop, SoundLayer::Main);
}

void ModalPopupEndScreen::PlayTap() {
    if (!soundManager) return;
    if (const auto table = CustomSoundMapping::Map()) soundManager->PlaySound(table->MenuTap, SoundLayer::Main, false);
}

}  // namespace Zintar
