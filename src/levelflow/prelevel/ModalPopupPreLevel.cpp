/*
 * Drives one popup through a cycle of opening, choice and closing. The opening signal carries a
 * level index, which is resolved to a name and then to a config row; that row fills the texts,
 * stars, objective and sizes before the slide-in is triggered. Play and close both trigger the
 * same slide-out and differ only in needStartMatch, which the slide-out-finished handler reads to
 * decide whether a match follows. Nearly every service and scene reference is tested before use,
 * so an absent one skips its own step and the rest goes on.
 */
#include "levelflow/prelevel/ModalPopupPreLevel.h"

#include <algorithm>

#include "contracts/analytics/IAnalyticsService.h"
#include "contracts/gameplay/GameDefinitions.h"
#include "contracts/levelflow/LevelLoader.h"
#include "contracts/map/MapImagesHolder.h"
#include "economy/general/GeneralServices.h"
#include "economy/items/ItemServices.h"
#include "economy/levels/LevelStateModel.h"
#include "foundation/scene/RectTransformExtensions.h"
#include "gameplay/config/LevelConfigData.h"
#include "gameplay/config/LevelConfigModel.h"
#include "levelflow/match/MatchStateModel.h"
#include "map/config/MapConfigModel.h"
#include "platform/engine/Debug.h"
#include "platform/engine/MessageTable.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Transform.h"
#include "presentation/sound/CustomSoundMapping.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

namespace {

using Mode = GameDefinitions::GameModes;

void SetActive(engine::SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}
// Takes a reference to a component and switches the scene object that owns it, not the component.
// An empty reference is ignored.
template <class C>
void SetActive(const engine::Ref<C>& ref, bool active) {
    if (auto* c = ref.Get()) c->sceneObject().SetActive(active);
}
// For a reference to a scene object this non-template overload is preferred over the template
// above, so the object itself is switched.
void SetActive(const engine::Ref<engine::SceneObject>& ref, bool active) { SetActive(ref.Get(), active); }

void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (auto* b = button.Get()) b->interactable = interactable;
}

// An object without a RectTransform keeps its height.
void SetHeight(engine::SceneObject* object, float height) {
    if (!object) return;
    if (auto* rect = object->GetComponent<engine::RectTransform>()) RectTransformExtensions::SetHeight(*rect, height);
}

}  // namespace

void ModalPopupPreLevel::Inject(ioc::Injector& in) {
    BaseModalView::Inject(in);
    in.Into(preLevelPopupModalStarted);
    in.Into(preLevelPopupAnimationInFinished);
    in.Into(preLevelPopupAnimationOutFinished);
    in.Into(mapConfigModel);
    in.Into(levelConfigModel);
    in.Into(matchStateModel);
    in.Into(levelStateModel);
    in.Into(generalServices);
    in.Into(itemServices);
    in.Into(soundManager);
    in.Into(analitics);
}

// Every engine::Ref field of this class passes through the clone map, while shared_ptr members
// such as the sprites do not. A newly added Ref needs its own line here.
void ModalPopupPreLevel::RemapReferences(const engine::CloneMap& map) {
    BaseModalView::RemapReferences(map);
    map.Remap(title);
    map.Remap(gradeText);
    map.Remap(redCircleGrade);
    map.Remap(star1);
    map.Remap(star2);
    map.Remap(star3);
    map.Remap(lights);
    map.Remap(goalScore);
    map.Remap(goalScorePrefix);
    map.Remap(objective1Text);
    map.Remap(objective1Image);
    map.Remap(animator);
    map.Remap(startButton);
    map.Remap(closeButton);
    map.Remap(bottomPart);
    map.Remap(levelFriendsLeaderboardView);
    map.Remap(notConnectedPart);
}

// The table is built once, on the first call, and shared by all instances. It starts from the base
// view's entries, so the base handlers stay reachable by name. The strings are the lookup keys and
// do not follow when a method is renamed.
const engine::MessageTable* ModalPopupPreLevel::Messages() const {
    static const engine::MessageTable table =
        engine::MessageTable(BaseModalView::Messages())
            .Add("OnClickHandlerStart", &ModalPopupPreLevel::OnClickHandlerStart)
            .Add("OnClickHandlerClosePreLevel", &ModalPopupPreLevel::OnClickHandlerClosePreLevel);
    return &table;
}

void ModalPopupPreLevel::AddListeners() {
    BaseModalView::AddListeners();
    if (preLevelPopupModalStarted)
        preLevelPopupModalStarted->AddListener(this, &ModalPopupPreLevel::OnPreLevelPopupModalStarted);
}

// Subscribes to the two animation signals; the opening signal is handled separately in
// AddListeners. sceneListeners_ keeps a repeated start from subscribing twice, and the pending
// match choice is reset even then.
void ModalPopupPreLevel::OnStart() {
    BaseModalView::OnStart();
    needStartMatch = false;
    if (sceneListeners_) return;
    sceneListeners_ = true;
    if (preLevelPopupAnimationInFinished)
        preLevelPopupAnimationInFinished->AddListener(this, &ModalPopupPreLevel::OnPopupAnimationInFinished);
    if (preLevelPopupAnimationOutFinished)
        preLevelPopupAnimationOutFinished->AddListener(this, &ModalPopupPreLevel::OnPopupAnimationOutFinished);
}

// Undoes the subscriptions of both AddListeners and OnStart. Clearing the flag lets a later
// OnStart subscribe again. The base goes last, the reverse of the order used when adding.
void ModalPopupPreLevel::RemoveListeners() {
    if (preLevelPopupModalStarted)
        preLevelPopupModalStarted->RemoveListener(this, &ModalPopupPreLevel::OnPreLevelPopupModalStarted);
    if (sceneListeners_) {
        sceneListeners_ = false;
        if (preLevelPopupAnimationInFinished)
            preLevelPopupAnimationInFinished->RemoveListener(this, &ModalPopupPreLevel::OnPopupAnimationInFinished);
        if (preLevelPopupAnimationOutFinished)
            preLevelPopupAnimationOutFinished->RemoveListener(this, &ModalPopupPreLevel::OnPopupAnimationOutFinished);
    }
    BaseModalView::RemoveListeners();
}

bool ModalPopupPreLevel::HandleBackButtonPress() {
    OnClickHandlerClosePreLevel();
    return true;
}

// The index counts from 0 into the "Default" map's level names. The steps depend on each other:
// the name selects the row, and FillPopup sets goalAreaHeight_, which the start button's position
// needs further down.
void ModalPopupPreLevel::OnPreLevelPopupModalStarted(int levelIndex) {
    if (itemServices) itemServices->Init();
    mapConfigData = mapConfigModel ? mapConfigModel->GetMapConfigById("Default") : nullptr;
    // Cleared first so that an index out of range leaves an empty name instead of the level shown
    // last time. An empty name also skips the row lookup.
    levelName.clear();
    if (mapConfigData && levelIndex >= 0 && levelIndex < static_cast<int>(mapConfigData->levelNames.size()))
        levelName = mapConfigData->levelNames[static_cast<std::size_t>(levelIndex)];
    const LevelConfigData* row = levelConfigModel && !levelName.empty() ? levelConfigModel->GetLevelConfigById(levelName) : nullptr;
    // The popup holds a LevelConfigData object of its own, built from the row's clone, not a
    // pointer to the model's row.
    levelConfigData = row ? std::make_shared<LevelConfigData>(row->CloneRow()) : nullptr;
    // A null row is passed on deliberately: FillPopup reports it and returns, and the opening
    // continues.
    FillPopup(levelConfigData.get());
    if (generalServices)
        if (auto* part = notConnectedPart.Get())
            generalServices->SetFbRewardsOnNotconnectedPart(
                part->rewardSoftCurrencyNumberText.Get(), part->rewardHardCurrencyNumberText.Get(),
                part->rewardTokenImgHolder.Get(), part->rewardTokenNumberText.Get(),
                part->rewardUnlockItemImageHolder.Get(), part->rewardUnlockItemText.Get());
    if (auto* friends = levelFriendsLeaderboardView.Get()) friends->CheckLoginAndShowleaderboard(levelIndex);
    SetActive(bottomPart, false);
    if (auto* button = startButton.Get()) {
        auto position = button->sceneObject().transform().localPosition();
        // FillPopup leaves a goal area of 378 with an objective row or 228 without one, so 378
        // puts the button at -600 and 228 at -500. The x and z coordinates stay as they were.
        position.y = goalAreaHeight_ > 300 ? -600.0f : -500.0f;
        startButtonOffst_ = position;
        button->sceneObject().transform().SetLocalPosition(position);
    }
    Trigger("AnimationIn");
}

// Works from top to bottom: title and grade, stars, goal text, objective row, then heights. The
// heights come last because they depend on whether the objective row is shown, so both early
// returns leave them as they were.
void ModalPopupPreLevel::FillPopup(const LevelConfigData* levelData) {
    if (!levelData) {
        engine::Debug::LogError(noLevelData);
        return;
    }
    if (auto* t = title.Get()) t->text = "Level " + levelData->id;
    // A level without stored progress, or an absent state model, counts as 0 stars.
    int stars = 0;
    if (levelStateModel)
        if (auto progress = levelStateModel->GetLevelProgress(levelData->id, GameBase::LevelProgress::LEVEL_STARS))
            stars = progress->value;
    if (auto* t = gradeText.Get()) t->text = GameDefinitions::Grade(stars);
    SetActive(redCircleGrade, stars >= 1);
    if (auto* t = title.Get()) {
        auto position = t->sceneObject().transform().localPosition();
        // With 0 stars the grade circle is hidden and the title sits at x 0; otherwise it moves
        // left to -116 beside the circle.
        position.x = stars == 0 ? 0.0f : -116.0f;
        t->sceneObject().transform().SetLocalPosition(position);
    }
    const engine::Ref<engine::Image>* images[] = {&star1, &star2, &star3};
    for (int k = 1; k <= 3; ++k) {
        auto* star = images[k - 1]->Get();
        if (!star) continue;
        // Star k is lit when at least k stars are earned. With 2 stars, the first two get starOn
        // at scale 1.7 and the third gets starOff at 1.8.
        const bool earned = stars >= k;
        star->sprite = earned ? starOn : starOff;
        star->sceneObject().transform().SetLocalScale(earned ? scaleUpVectorStars : scaleUpVectorStarsGrey);
    }
    SetActive(lights, stars == 3);

    const Mode mode = levelData->gameMode;
    // Event mode is tested first, so its goal text wins even if the level is also a main tutorial.
    if (mode == Mode::EVENT_MODE) {
        if (auto* t = goalScore.Get()) t->text = "Eat !";
    } else if (levelData->tutorialType == TutorialLevelType::MAIN) {
        if (auto* t = goalScore.Get()) t->text = "Get an A+!";
        if (auto* t = goalScorePrefix.Get()) t->text = "A+";
    } else {
        if (auto* t = goalScore.Get()) t->text = "Get at least a B!";
        if (auto* t = goalScorePrefix.Get()) t->text = "B";
    }

    const auto& objectives = GameDefinitions::objectives();
    const auto it = objectives.find(mode);
    if (it == objectives.end()) {
        engine::Debug::LogError(noObjective);
        return;
    }
    const bool socialAllowed = engine::PlayerPrefs::GetInt("isSocialNetworkAllowed", 0) != 0;
    auto* objectiveRow = objective1Text.Get() ? objective1Text->sceneObject().transform().parent() : nullptr;
    // The wording of the objective decides the layout: a text containing "Get a" hides the
    // objective row and gives the smaller sizes. Editing those strings can therefore change the
    // popup's height.
    if (it->second.find("Get a") != std::string::npos) {
        if (objectiveRow) objectiveRow->sceneObject().SetActive(false);
        goalAreaHeight_ = 228;
        // An unset preference reads as 0, which selects the lower height. Without the row the
        // popup is 1710 or 1330 high; with it, 1860 or 1444.
        startingHeight_ = socialAllowed ? 1710.0f : 1330.0f;
    } else {
        if (auto* t = objective1Text.Get()) t->text = it->second;
        std::shared_ptr<engine::Sprite> sprite;
        // The sprite starts out null, so a mode without a case here would clear the image.
        // BELLY_RUMBLE also depends on the selected cheater.
        switch (mode) {
            case Mode::BASIC: sprite = modeBasicSprite; break;
            case Mode::ANGER_MANAGEMENT: sprite = modeAngerManagmentSprite; break;
            case Mode::FIRST_TO_FINISH: sprite = modeFirstToFinishSprite; break;
            case Mode::NOWHERE_TO_RUN: sprite = modeNoWhereToRunSprite; break;
            case Mode::BELLY_RUMBLE:
                sprite = GameDefinitions::selectedCheater() == GameDefinitions::Cheaters::DUSKO ? modeBellyRumbleSpriteMale
                                                                                               : modeBellyRumbleSpriteFemale;
                break;
            case Mode::RIOT:
            case Mode::EVENT_MODE: sprite = modeRiotSprite; break;
        }
        if (auto* image = objective1Image.Get()) image->sprite = sprite;
        if (objectiveRow) objectiveRow->sceneObject().SetActive(true);
        goalAreaHeight_ = 378;
        startingHeight_ = socialAllowed ? 1860.0f : 1444.0f;
    }
    // The height goes to the parent of the goal text, which is the goal area, and not to the text
    // itself.
    if (auto* goal = goalScore.Get())
        if (auto* area = goal->sceneObject().transform().parent()) SetHeight(&area->sceneObject(), goalAreaHeight_);
    SetHeight(&sceneObject(), startingHeight_);
}

// Only records the choice and starts the slide-out; the match begins in
// OnPopupAnimationOutFinished. Because both click handlers write needStartMatch, the last one to
// run before that point decides.
void ModalPopupPreLevel::OnClickHandlerStart() {
    needStartMatch = true;
    Trigger("AnimationOut");
    if (soundManager)
        if (const auto table = CustomSoundMapping::Map()) soundManager->PlaySound(table->MenuTap, SoundLayer::Main, false);
}

void ModalPopupPreLevel::OnClickHandlerClosePreLevel() {
    needStartMatch = false;
    Trigger("AnimationOut");
    if (soundManager)
        if (const auto table = CustomSoundMapping::Map()) soundManager->PlaySound(table->MenuClose, SoundLayer::Main, false);
}

void ModalPopupPreLevel::OnPopupAnimationInFinished() {
    SetInteractable(startButton, true);
    SetInteractable(closeButton, true);
}

// Moves the holder's first child under the shared map images holder. One call moves one child, and
// an empty or absent holder is left alone.
void ModalPopupPreLevel::ReturnToMapHolder(engine::SceneObject* holder) {
    auto* images = itemServices ? itemServices->mapImagesHolder.Get() : nullptr;
    if (!images || !holder || holder->transform().childCount() == 0) return;
    holder->transform().GetChild(0)->SetParent(&images->sceneObject().transform(), false);
}

// The reward holders are the same two that were handed to generalServices at opening. They are
// emptied before the view closes, whichever button was pressed.
void ModalPopupPreLevel::OnPopupAnimationOutFinished() {
    if (auto* part = notConnectedPart.Get()) {
        ReturnToMapHolder(part->rewardTokenImgHolder.Get());
        ReturnToMapHolder(part->rewardUnlockItemImageHolder.Get());
    }
    CloseModalView();
    if (!needStartMatch) return;
    if (analitics)
        analitics->LogEvent("uiInteraction", {{"UIAction", std::string("CLICK")},
                                              {"UILocation", levelName},
                                              {"UIName", std::string("PLAY_LEVEL")},
                                              {"UIType", std::string("BUTTON")}});
    // The match state must know the level before the load begins, so this comes before LoadLevel.
    if (matchStateModel) matchStateModel->StartMatchInLevel(levelName);
    LevelLoaderBase::LoadLevel();
}

// An unset animator is looked up on this component's own object and kept for later calls. If none
// is found, the trigger is dropped, and so is the slide it would have started.
void ModalPopupPreLevel::Trigger(const char* name) {
    if (!animator.Get()) animator = GetComponent<engine::Animator>();
    if (auto* a = animator.Get()) a->SetTrigger(name);
}

}  // namespace Zintar
