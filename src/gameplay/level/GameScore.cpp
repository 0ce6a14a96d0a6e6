// The level controller's game modes, meals, score, stars and bonus.
#include <algorithm>

#include "contracts/gameplay/IPowerupManager.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "economy/items/ItemServices.h"
#include "gameplay/config/LevelConfigData.h"
#include "gameplay/config/LevelData.h"
#include "gameplay/level/Game.h"
#include "gameplay/patron/Patron.h"
#include "platform/engine/Debug.h"
#include "social/events/EventConfigModel.h"
#include "social/events/EventStateData.h"
#include "social/events/EventSystemService.h"

namespace Zintar {

using Modes = GameDefinitions::GameModes;

// Stores the win test of the current mode in `levelRequirementsMet`, to be run later as meals and
// anger come in. The previous mode's listener goes first, so setting the mode again never leaves
// two handlers on one signal. A mode value without a case keeps the earlier test.
void Game::SetGameMode() {
    RemoveGameModesListeners();
    switch (gameMode()) {
        case Modes::BASIC: levelRequirementsMet = [this] { return LevelRequirementsMetInBasicMode(); }; break;
        case Modes::ANGER_MANAGEMENT: {
            levelRequirementsMet = [this] { return LevelRequirementsMetInAngerManagementMode(); };
            angerManagementModeObjectiveMet = true;
            const auto id = patronAngered->AddListener(
                [this](const std::shared_ptr<Patron>& patron) { OnPatronAngeredInAngerManagementMode(patron); });
            // The closure holds its own pointer to the signal and the listener's id, so it
            // unsubscribes from the very signal it subscribed to.
            unsubscribeMode_ = [signal = patronAngered, id] { signal->RemoveListener(id); };
            if (patronLeftXMark) patronLeftXMark->SetActive(false);
            break;
        }
        case Modes::FIRST_TO_FINISH: {
            levelRequirementsMet = [this] { return LevelRequirementsMetInFirstToFinishMode(); };
            firstToFinishModeObjectiveMet = true;
            // OnPatronLeft runs its handler first (see there), for every departure.
            if (patronLeftXMark) patronLeftXMark->SetActive(false);
            break;
        }
        case Modes::NOWHERE_TO_RUN: levelRequirementsMet = [this] { return LevelRequirementsMetInNowhereToRunMode(); }; break;
        case Modes::BELLY_RUMBLE:
            levelRequirementsMet = [this] { return LevelRequirementsMetInBellyRumbleMode(); };
            break;
        case Modes::RIOT: {
            levelRequirementsMet = [this] { return LevelRequirementsMetInRiotMode(); };
            // Emptied so that patrons counted in an earlier run don't count towards this one.
            angeredPatrons.clear();
            const auto id = patronAngered->AddListener(
                [this](const std::shared_ptr<Patron>& patron) { OnPatronAngeredInRiotMode(patron); });
            unsubscribeMode_ = [signal = patronAngered, id] { signal->RemoveListener(id); };
            break;
        }
        case Modes::EVENT_MODE:
            levelRequirementsMet = [this] { return LevelRequirementsMetInEndless(); };
            eventScoreEarnedInLevel = 0;
            break;
    }
}

// Takes a copy of the first running event, so its `score` stays the baseline for this level
// whatever the service changes later. The fields are cleared first: with no event the prize and
// baseline are 0, not left over from the last one.
void Game::ReadRunningEvent() {
    currentEventData = nullptr;
    eventMaxPrize = eventScoreEarnedTillNow = 0;
    if (eventSystemService) {
        const auto& running = eventSystemService->GetCurrentEvents();
        if (!running.empty() && running.front()) currentEventData = std::make_shared<EventStateData>(*running.front());
    }
    if (!currentEventData) {
        engine::Debug::LogError("Game: an event level is played without a running event; it cannot be won by meals");
        return;
    }
    // Keeps the largest prize value: 10, 50 and 30 give 50.
    if (eventConfigModel)
        for (const auto& prize : eventConfigModel->GetProgressionPrizes(currentEventData->id))
            eventMaxPrize = std::max(eventMaxPrize, prize.value);
    eventScoreEarnedTillNow = currentEventData->score;
}

void Game::SaveEventModeProgress() {
    if (!currentEventData || !eventSystemService) return;
    // Passes a total, not an increment: a baseline of 40 and 15 meals in this level pass 55, and a
    // repeated call passes 55 again.
    eventSystemService->UpdateEventScore(currentEventData->id, eventScoreEarnedTillNow + eventScoreEarnedInLevel);
}

void Game::RemoveGameModesListeners() {
    if (unsubscribeMode_) unsubscribeMode_();
    // Cleared so that a second call does nothing.
    unsubscribeMode_ = nullptr;
}

bool Game::LevelRequirementsMetInRiotMode() const {
    // The set holds distinct patrons, so one angered twice counts once. A patron that calms down
    // again stays counted.
    return level && angeredPatrons.size() == level->patrons.size();
}

bool Game::lastStarReached() const { return levelData && levelData->currentStarIndex == levelData->maxStars; }

// The threshold is a total of meals, not the number still missing: with 10, 20, 30 and star index
// 1 it is 20. An index outside the list gives 0.
int Game::getPointsUntilNextStar() const {
    if (!levelData) return 0;
    const auto index = static_cast<std::size_t>(levelData->currentStarIndex);
    return index < levelData->pointsUntilNextStar.size() ? levelData->pointsUntilNextStar[index] : 0;
}

// `amount` is in meals; `score` grows by meals times the configured points. Event mode returns
// early: it has no stars or meal cap, and reports meals instead of points.
void Game::OnIncreaseScore(int amount) {
    if (!levelData) return;
    mealsEaten += amount;
    score += amount * generalParameters->GetInt("scoreByMeal", 0);
    if (gameMode() == Modes::EVENT_MODE) {
        eventScoreEarnedInLevel = mealsEaten;
        scoreChanged->Dispatch(mealsEaten, eventMaxPrize);
        if (RequirementsMet()) WinMassive();
        return;
    }
    // Caps the meals only; the points were added above and keep the excess.
    if (mealsEaten > levelData->maxScore) mealsEaten = levelData->maxScore;
    scoreChanged->Dispatch(score, levelData->maxScore);
    // One call earns at most one star. With thresholds 10 and 20, a jump from 9 to 21 meals earns
    // the first star now and the second on the next call.
    if (!lastStarReached() && mealsEaten >= getPointsUntilNextStar()) {
        ++levelData->starsEarned;
        levelData->currentStarIndex = std::min(levelData->currentStarIndex + 1, levelData->maxStars);
        starEarned->Dispatch();
    }
    // In riot mode the meals may be complete before the last patron is angry;
    // OnPatronAngeredInRiotMode then makes this same check.
    if (RequirementsMet() && mealsEaten >= levelData->maxScore) WinMassive();
}

void Game::OnIncreaseBonusScore(int points) { colectedBonusScore += points; }

void Game::OnPatronSwitchMood(Mood mood, const std::shared_ptr<Patron>&) {
    if (mood == Mood::ANGRY) increaseBonusScore->Dispatch(generalParameters->GetInt("scoreByAngeredPatron", 0));
}

bool Game::PatronIsAngry(const Patron* patron) { return patron && patron->isAngry(); }

void Game::OnSetupTutorialInLevel(const std::shared_ptr<LevelConfigData>& config) {
    // Reset before the null check, so a tutorial's setting never carries over to a level without a
    // config.
    ignoreIncreaseBonusScoreForRemainingTime = false;
    if (!config) return;
    switch (config->tutorialType) {
        case TutorialLevelType::SUMMON_DUSKO:
            // Granted only when none is held, so replaying the tutorial doesn't pile them up.
            if (itemServices && itemServices->GetQuantityForItem("SummonDusko") <= 0) itemServices->AddSummonDusko(1);
            break;
        case TutorialLevelType::MAIN:
        case TutorialLevelType::ANGER: ignoreIncreaseBonusScoreForRemainingTime = true; break;
        default: break;
    }
}

void Game::OnPatronAngeredInAngerManagementMode(const std::shared_ptr<Patron>& patron) {
    if (!PatronIsAngry(patron.get())) return;
    ShowPatronMark(patron, PatronMark::X);
    // Unsubscribes before failing the level, so a second angry patron can't fail it again.
    RemoveGameModesListeners();
    angerManagementModeObjectiveMet = false;
    FailObjectiveUnfulfilled();
}

void Game::OnPatronLeftInFirstToFinishMode(const std::shared_ptr<Patron>& patron) {
    // Cleared before the failure is raised, so code run by that call already sees the objective as
    // lost.
    firstToFinishModeObjectiveMet = false;
    ShowPatronLeftXMark(patron);
    FailObjectiveUnfulfilled();
}

void Game::OnPatronAngeredInRiotMode(const std::shared_ptr<Patron>& patron) {
    if (!PatronIsAngry(patron.get())) return;
    // `insert` reports false for a patron already in the set, so its mark and the count signal
    // come once per patron.
    if (angeredPatrons.insert(patron.get()).second) {
        ShowPatronMark(patron, PatronMark::Check);
        numberAngryPatrons = static_cast<int>(angeredPatrons.size());
        angryPatronsNewCount->Dispatch(numberAngryPatrons);
    }
    if (level && angeredPatrons.size() == level->patrons.size()) {
        // If meals are still missing, nothing is won here and OnIncreaseScore finishes the level
        // later. The listener can go either way, as the set is already full.
        if (RequirementsMet() && levelData && mealsEaten >= levelData->maxScore) WinMassive();
        RemoveGameModesListeners();
    }
}

void Game::IncreaseBonusScoreOnEnd() {
    if (gameMode() == Modes::EVENT_MODE || ignoreIncreaseBonusScoreForRemainingTime) return;
    const int perSecond = generalParameters->GetInt("scoreByRemainingSecond", 0);
    // Multiplies before dropping the fraction, so part seconds count: 12.5 seconds at 3 points
    // give 37, not 36.
    increaseBonusScore->Dispatch(static_cast<int>(levelTimeLeft * static_cast<float>(perSecond)));
}

}  // namespace Zintar
