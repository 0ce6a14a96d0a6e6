// The level controller's end of a level: wins, failures, revive, lives, coins,
// the mystery boxes and the end screen, and leaving, restarting or retrying.
#include <algorithm>
#include <map>

#include "contracts/economy/CurrencySignals.h"
#include "contracts/economy/RewardSignals.h"
#include "contracts/gameplay/IPowerupManager.h"
#include "contracts/levelflow/LevelLoader.h"
#include "contracts/vexa/IRewardedAds.h"
#include "contracts/vexa/PublishingSignals.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "economy/energy/EnergySystemService.h"
#include "economy/groups/ItemGroupConfigModel.h"
#include "economy/items/ItemServices.h"
#include "economy/levels/LevelStateModel.h"
#include "economy/levels/MapStateModel.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "gameplay/config/LevelConfigData.h"
#include "gameplay/config/LevelData.h"
#include "gameplay/level/Game.h"
#include "gameplay/patron/Patron.h"
#include "levelflow/match/MatchStateModel.h"
#include "map/config/MapConfigModel.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "presentation/sound/CustomSoundMapping.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {
namespace {

using Modes = GameDefinitions::GameModes;
using Cause = LevelEndCause;

// The mapping comes back by value, and a default-constructed one stands in when no table is
// loaded, so callers can read a sound field straight away without a null check.
CustomSoundMapping Sounds() {
    const auto table = CustomSoundMapping::Map();
    return table ? *table : CustomSoundMapping{};
}

// Both modes share bellyRumbleManagementModeObjectiveMet and win time back with each finished meal
// in OnFeedingEnded().
bool Hungry(Modes mode) { return mode == Modes::BELLY_RUMBLE || mode == Modes::EVENT_MODE; }

}  // namespace

// --- The end causes: each acts only while the level is being played ---

void Game::WinMassive() {
    if (state != State::PLAYING) return;
    PlayOn(Sounds().LevelWinBig, true);
    SwitchMatchStatus(MatchStatus::Won);
    StartLevelEndAnimations(Cause::WIN);
    IncreaseBonusScoreOnEnd();
    SetPatronTurnDelays();
    firstWinFxPending_ = true;
    winFxTimer_ = 1.5f;
    // The flag tells listeners which win it was: true here, false from WinFeeble().
    levelWon->Dispatch(true);
}

void Game::WinFeeble() {
    if (state != State::PLAYING) return;
    PlayOn(Sounds().LevelWinSmall, true);
    SetPatronTurnDelays();
    SwitchMatchStatus(MatchStatus::Won);
    StartLevelEndAnimations(Cause::WIN);
    IncreaseBonusScoreOnEnd();
    levelWon->Dispatch(false);
}

// Running out of time is not yet a loss: enough meals with the requirements met turns it into a
// small win. With a minScore of 10, ten meals pass and nine fail.
void Game::FailTimeOut() {
    if (state != State::PLAYING) return;
    if (Hungry(gameMode())) bellyRumbleManagementModeObjectiveMet = false;
    ForcePowerupsOff();
    if (mealsEaten >= levelData->minScore && RequirementsMet()) {
        // WinFeeble() makes its own check for PLAYING, so this call has to come before
        // StartLevelEndAnimations() or anything else that could change the state.
        WinFeeble();
        return;
    }
    PlayOn(Sounds().LevelBusted, true);
    StartLevelEndAnimations(Cause::FAIL_TIME_OUT);
    levelFailed->Dispatch(Cause::FAIL_TIME_OUT);
}

// Being caught loses whatever the meal count. Like the other failures, it leaves the match status
// alone: TryOpenRevive() needs it to be Playing still, and FailLevelIrrevocably() sets Lost once
// no revive is left.
void Game::FailCaught() {
    if (state != State::PLAYING) return;
    ForcePowerupsOff();
    StartLevelEndAnimations(Cause::FAIL_CAUGHT);
    // A revive sets these objective flags back to true, this one in
    // CheckObjectivesAndResetIfNecessary() and the hunger one in OnReviveSuccess().
    if (gameMode() == Modes::FIRST_TO_FINISH) firstToFinishModeObjectiveMet = false;
    if (Hungry(gameMode())) bellyRumbleManagementModeObjectiveMet = false;
    levelFailed->Dispatch(Cause::FAIL_CAUGHT);
    PlayOn(Sounds().LevelBusted, false);
}

void Game::FailObjectiveUnfulfilled() {
    if (state != State::PLAYING) return;
    PlayOn(Sounds().LevelBusted, true);
    ForcePowerupsOff();
    StartLevelEndAnimations(Cause::FAIL_OBJECTIVE_UNFULFILLED);
    levelFailed->Dispatch(Cause::FAIL_OBJECTIVE_UNFULFILLED);
}

void Game::FinishLevelAllPatronsLeft() {
    if (state != State::PLAYING) return;
    // Only the meal count decides here: with a minScore of 5, five meals win and four lose. The
    // loss is final, because FinishLevelEndAnimations() offers no revive for this cause.
    if (mealsEaten >= levelData->minScore) {
        WinFeeble();
        return;
    }
    PlayOn(Sounds().LevelBusted, true);
    ForcePowerupsOff();
    StartLevelEndAnimations(Cause::FAIL_ALL_PATRONS_LEFT);
    levelFailed->Dispatch(Cause::FAIL_ALL_PATRONS_LEFT);
}

void Game::OnCaught() { FailCaught(); }

// The failure paths call this before the end screen, so a power-up that was still running is told
// to quit. The manager may be absent, and then nothing happens.
void Game::ForcePowerupsOff() {
    if (powerupManager) powerupManager->ForcePowerupQuitOnReviveStart();
}

// --- After the end animations ---

void Game::FinishLevelEndAnimations() {
    StopMusicAndPlayGameMusic();
    switch (levelEndCause) {
        case Cause::FAIL_ALL_PATRONS_LEFT: FailLevelIrrevocably(Cause::FAIL_ALL_PATRONS_LEFT); break;
        case Cause::FAIL_CAUGHT:
        case Cause::FAIL_TIME_OUT:
        case Cause::FAIL_OBJECTIVE_UNFULFILLED: {
            // A missing parameter counts as 0 seconds, which rules out reviving a time-out but not
            // the other two causes.
            const int extraTime = generalParameters->GetInt("additionalTimeRevive", 0);
            // Time added back is what revives a time-out: without it the failure is final.
            const bool revivable = levelEndCause != Cause::FAIL_TIME_OUT || extraTime > 0;
            // The order sets the priority: first the revive through a rewarded ad, then the free
            // one of the CostumeKing item, then the final failure. TryOpenRevive() uses up the ad
            // revive when it returns true, so revivable must be tested before it.
            if (revivable && TryOpenRevive()) {
                // The state changes before the signal goes out because OnReviveFailed() ignores
                // answers in any other state; a listener that replied at once would otherwise be
                // dropped.
                SwitchState(State::WAITING_FOR_REVIVE);
                reviveStart->Dispatch(ConvertToReasonForRevive(levelEndCause), reviveTime, false);
            } else if (revivable && ItemInUse("CostumeKing") && mapStateModel &&
                       !mapStateModel->IsFreeReviveUsedInLevel(level->id)) {
                // The free revive is marked as used on this level before it is granted, so a
                // second failure here falls through to the final one.
                mapStateModel->UseFreeReviveOnLevel(level->id);
                reviveSuccess->Dispatch(extraTime);
            } else {
                FailLevelIrrevocably(levelEndCause);
            }
            break;
        }
        // A win ends up here, with no revive to consider.
        default: ShowMysteryBoxRewardsOrEndScreen(); break;
    }
}

// Besides answering, this spends the chance: the counter goes from 0 to 1 as soon as the revive is
// offered, even if the player then declines. A later failure with the same levelData therefore
// gets false.
bool Game::TryOpenRevive() {
    if (!rewardedAds || !rewardedAds->IsAdReady()) return false;
    if (levelData->reviveCounter != 0) return false;
    if (matchStatus == MatchStatus::Playing) {
        ++levelData->reviveCounter;
        return true;
    }
    engine::Debug::LogError("Revive tried while MatchStatus is not Playing");
    return false;
}

// OnReviveFailed() maps these reasons back to causes, so a new revivable cause needs an entry in
// both places and in FinishLevelEndAnimations().
ReasonForRevive Game::ConvertToReasonForRevive(LevelEndCause cause) {
    switch (cause) {
        case Cause::FAIL_CAUGHT: return ReasonForRevive::CAUGHT;
        case Cause::FAIL_TIME_OUT: return ReasonForRevive::LEVEL_TIME_OUT;
        case Cause::FAIL_OBJECTIVE_UNFULFILLED: return ReasonForRevive::OBJECTIVE_FAILED;
        default: return ReasonForRevive::UNDEFINED;
    }
}

void Game::OnReviveSuccess(int additionalTimeRevive) {
    // Two states are accepted because the ad revive waits in WAITING_FOR_REVIVE, while the free
    // one is dispatched without entering that state.
    if (state != State::WAITING_FOR_REVIVE && state != State::PLAYING_END_ANIMATIONS) return;
    // A won level can also be in its end animations, so the state alone does not show that there
    // is something to revive.
    if (levelEndCause == Cause::WIN) return;
    if (Hungry(gameMode())) bellyRumbleManagementModeObjectiveMet = true;
    ++numberOfRevivesUsed;
    levelTimeLeft += static_cast<float>(additionalTimeRevive);
    levelData->currentTime += additionalTimeRevive;
    // The added time never lifts the clock above the level's full length. With 60 seconds in
    // total, 0 left and 30 added gives 30; 50 left and 30 added would give 80 and is cut to 60,
    // and currentTime is then set from the total as well.
    if (levelTimeLeft > levelTotalTime) {
        levelTimeLeft = levelTotalTime;
        levelData->currentTime = WholeSeconds(levelTotalTime);
    }
    PlayOn(Sounds().Revive, false);
    // Objectives and the updater are restored before the state returns to PLAYING, so play does
    // not resume with the failed objective still marked.
    CheckObjectivesAndResetIfNecessary();
    SubscribeGameplayUpdaterIfUnsubscribed();
    SwitchState(State::PLAYING);
}

// Clears the failure of the two modes that use the X mark for a patron who left. The mark is
// hidden only in these modes, and it may not exist.
void Game::CheckObjectivesAndResetIfNecessary() {
    const auto mode = gameMode();
    if (mode == Modes::ANGER_MANAGEMENT) angerManagementModeObjectiveMet = true;
    if (mode == Modes::FIRST_TO_FINISH) firstToFinishModeObjectiveMet = true;
    if ((mode == Modes::ANGER_MANAGEMENT || mode == Modes::FIRST_TO_FINISH) && patronLeftXMark)
        patronLeftXMark->SetActive(false);
}

void Game::OnReviveFailed(ReasonForRevive reason) {
    if (state != State::WAITING_FOR_REVIVE) return;
    switch (reason) {
        case ReasonForRevive::OBJECTIVE_FAILED: FailLevelIrrevocably(Cause::FAIL_OBJECTIVE_UNFULFILLED); break;
        case ReasonForRevive::LEVEL_TIME_OUT: FailLevelIrrevocably(Cause::FAIL_TIME_OUT); break;
        case ReasonForRevive::CAUGHT: FailLevelIrrevocably(Cause::FAIL_CAUGHT); break;
        case ReasonForRevive::UNDEFINED: break;
    }
    // The object registered by BindDog() goes away with the declined revive, and the reference is
    // emptied so that nothing reaches the destroyed object through it.
    if (pibbo) {
        engine::Destroy(pibbo.Get());
        pibbo = {};
    }
}

// The common end of a lost level, reached directly or after a declined revive. Energy is paid here
// and not in the Fail methods, so a failure that gets revived costs none.
void Game::FailLevelIrrevocably(LevelEndCause cause) {
    SwitchMatchStatus(MatchStatus::Lost);
    SendMission("missionFailed", ToString(cause));
    SendMission("powerup", "FAIL");
    ReduceEnergy();
    ShowMysteryBoxRewardsOrEndScreen();
}

// Gives the position in the "Default" map counted from 1: the third name has offset 2 and yields
// 3. Zero means that the level, the map or the name was not found.
int Game::LevelNumber() const {
    if (!level || !mapConfigModel) return 0;
    const auto map = mapConfigModel->GetMapConfigById("Default");
    if (!map) return 0;
    const auto it = std::find(map->levelNames.begin(), map->levelNames.end(), level->id);
    return it == map->levelNames.end() ? 0 : static_cast<int>(it - map->levelNames.begin()) + 1;
}

void Game::ReduceEnergy() {
    if (!energySystemService) return;
    const bool enabled = mapStateModel && mapStateModel->isEnergySystemEnabled(LevelNumber());
    // Event mode always costs one energy; other modes cost it only when the energy system is
    // enabled for this level number.
    if (enabled || gameMode() == Modes::EVENT_MODE) energySystemService->ConsumeEnergy(1);
}

// Works as a loop across signals: it offers one box, OnRewardOpened() calls it again, and the end
// screen follows when both quantities are 0. Ordinary boxes go first, so one of each kind gives
// ordinary, premium, end screen. The loop ends only if opening a box lowers its quantity.
void Game::ShowMysteryBoxRewardsOrEndScreen() {
    const int boxes = Quantity("MysteryBox");
    const int premium = Quantity("MysteryBoxPremium");
    if (boxes <= 0 && premium <= 0) {
        DoShowEndScreen(levelEndCause);
        return;
    }
    // Must precede the dispatch, since OnRewardOpened() continues the chain only in this state.
    SwitchState(State::SHOWING_ENDSCREEN);
    const auto item = itemConfigModel->GetItem(boxes > 0 ? "MysteryBox" : "MysteryBoxPremium");
    if (!item) {
        // Going straight to the end screen keeps the level from waiting for a box that cannot be
        // shown.
        engine::Debug::LogError("Game - the catalogue has no mystery box item; the end screen follows");
        DoShowEndScreen(levelEndCause);
        return;
    }
    openMysteryBox->Dispatch(item);
}

void Game::OnRewardOpened() {
    if (state == State::SHOWING_ENDSCREEN) ShowMysteryBoxRewardsOrEndScreen();
}

void Game::DoShowEndScreen(LevelEndCause reason) {
    if (gameMode() == Modes::EVENT_MODE) SaveEventModeProgress();
    // A power-up still active at the end is counted as used here. Its group id has to match a name
    // in the Counter() table, or the count is skipped.
    if (powerupManager && powerupManager->activePowerType() != PowerupConfigData::Type::NONE)
        CountNumberOfPowerUpsUsed(powerupManager->activePowerGroupId());
    SwitchState(State::SHOWING_ENDSCREEN);
    showEndScreen->Dispatch(reason);
}

// --- Coins ---

void Game::OnFeedingEnded(const std::shared_ptr<Patron>& patron, bool cycleFinished) {
    if (!cycleFinished || !levelData) return;
    PlayOn(Sounds().MogwinEats, false);
    const int r = engine::Random::Range(1, 101);
    const int first = cahnceForSoftDropInLevelFirst;
    const int second = cahnceForSoftDropInLevelSecond;
    int drop = 0;
    // The top of the range belongs to the second drop and the stretch below it to the first. With
    // chances of 20 and 5, a roll of 76 to 95 gives the first, 96 to 100 the second, and 75 or
    // less nothing.
    if (r > 100 - first - second && r <= 100 - second) drop = softDropInLevelFirst;
    else if (r > 100 - second)
        drop = softDropInLevelSecond;
    if (drop > 0) {
        // Either outfit doubles the drop once, even if both are in use, and the CoinDoubler
        // doubles it again: a drop of 5 becomes 10, then 20.
        if (ItemInUse("PirateOutfit") || ItemInUse("PirateOutfitFemale")) drop *= 2;
        if (Quantity("CoinDoubler") > 0) drop *= 2;
        softCurrencyCollectedInLevel += drop;
        levelDropSoftCurrency->Dispatch(patron, drop);
    }
    if (Hungry(gameMode())) {
        (void)patron;
        // A meal refills the hunger clock, twice as much for a double-points patron, but never
        // beyond the full time. With 4 seconds left, 10 per meal, a factor of 2 and a total of 20,
        // the sum 24 is cut to 20.
        levelTimeLeft = std::min(levelTimeLeft + level->hungerDecreasePerMeal * PatronMealFactor(patron), levelTotalTime);
    }
}

// The star bonuses add up. With bonuses of 10, 20 and 30, one star earns 10, two earn 30 and three
// earn 60; zero or fewer earn nothing.
int Game::CalculateEarnedSoftCurrency(int stars) const {
    if (stars <= 0) return 0;
    int coins = bounusCoinsForWinOneStar;
    if (stars >= 2) coins += bounusCoinsForWinTwoStars;
    if (stars >= 3) coins += bounusCoinsForWinThreeStars;
    return coins;
}

int Game::GetTotalCoinsEarnedInLevel() const {
    const int stars = levelData ? levelData->currentStarIndex : 0;
    // Only stars beyond the stored best pay a bonus. With the bonuses 10, 20 and 30, going from
    // one stored star to three adds 60 - 10 = 50, while a replay with fewer stars adds 0 instead
    // of taking coins away.
    int total = softCurrencyCollectedInLevel +
                std::max(0, CalculateEarnedSoftCurrency(stars) - CalculateEarnedSoftCurrency(StoredStars()));
    if (Quantity("CoinDoubler") > 0) total *= 2;
    return total;
}

// A level without a stored record counts as 0 stars, so its first win earns the full star bonus.
int Game::StoredStars() const {
    if (!level || !levelStateModel) return 0;
    const auto stars = levelStateModel->GetLevelProgress(level->id, LevelProgress::LEVEL_STARS);
    return stars ? stars->value : 0;
}

bool Game::ItemInUse(const std::string& id) const { return inventoryStateModel && inventoryStateModel->ItemInUse(id); }

int Game::Quantity(const std::string& id) const { return inventoryStateModel ? inventoryStateModel->GetQuantity(id) : 0; }

// --- Storing the result and leaving ---

void Game::UpdateMatchScoreAndProgerss() {
    const int stars = levelData->currentStarIndex;
    matchStateModel->SetScore(score);
    matchStateModel->SetProgress(LevelProgress::LEVEL_SCORE, score, true);
    // The earlier star count is read before the new one is written below; in the other order the
    // difference could come out as 0 and the player would lose the bonus.
    const int bonusBefore = CalculateEarnedSoftCurrency(StoredStars());
    const int bonusNow = CalculateEarnedSoftCurrency(stars);
    matchStateModel->SetProgress(LevelProgress::LEVEL_STARS, stars, true);
    currencyStateModel->IncreaseCurrency(Currency::SOFT, softCurrencyCollectedInLevel + std::max(0, bonusNow - bonusBefore));
    // Sent after the coins are added, so listeners read the new balance.
    currencyStateChanged->Dispatch();
}

void Game::OnReturnToMap(ReasonForLeavingLevel reason) {
    bool outro = false;
    switch (reason) {
        case ReasonForLeavingLevel::QUIT: SwitchMatchStatus(MatchStatus::Lost); break;
        case ReasonForLeavingLevel::EXIT_FROM_FAIL:
            if (matchStatus != MatchStatus::Lost)
                engine::Debug::Log("SUSPISIOS CASE, INVESTIGATE " + ToString(matchStatus) + " reason: EXIT_FROM_FAIL");
            SwitchMatchStatus(MatchStatus::Lost);
            break;
        case ReasonForLeavingLevel::NEXT_LEVEL:
            // The score, stars and coins of a win are stored on leaving or restarting, not when
            // the win happens. The match status is left as the win set it and goes to EndMatch()
            // below.
            UpdateMatchScoreAndProgerss();
            ReportWinToAnalytics();
            // Level ids are text, so the number is converted before comparing.
            outro = level && level->id == std::to_string(LASTLEVEL_WIN_OUTRO);
            break;
    }
    // Leaving from a pause would otherwise carry the stopped time into the next scene.
    if (engine::Time::timeScale() == 0.0f) engine::Time::SetTimeScale(1.0f);
    matchStateModel->EndMatch(matchStatus);
    // After the outro level the signal replaces the map load; this method then loads nothing
    // itself.
    if (outro) outroIn->Dispatch();
    else
        LevelLoaderBase::LoadMap();
}

// Replays a won level: the result is stored and the match closed as Won before a new match starts
// on the same level. OnLevelRetry() is the counterpart after a loss.
void Game::OnRestart() {
    // unsubscribeInterstitial_ doubles as the sign that a listener is registered, so repeated
    // calls do not add a second one.
    if (interstitialDone && !unsubscribeInterstitial_) {
        const auto id = interstitialDone->AddListener([this](const auto&) { LoadLevelAfterAd(); });
        // The closure holds its own copy of the signal together with the listener id, so it can be
        // run later without looking either of them up.
        unsubscribeInterstitial_ = [signal = interstitialDone, id] { signal->RemoveListener(id); };
    }
    UpdateMatchScoreAndProgerss();
    matchStateModel->EndMatch(MatchStatus::Won);
    matchStateModel->StartMatchInLevel(level->id);
    ReportWinToAnalytics();
    whoCaught = CaughtBy::NONE;
    // The ad is asked for first: loading the level scene may end this controller at once.
    RequestAd();
    LevelLoaderBase::LoadLevel();
}

// Unlike OnRestart(), this stores no score, stars or coins and reports no win; the old match
// closes as Lost.
void Game::OnLevelRetry() {
    if (interstitialDone && !unsubscribeInterstitial_) {
        const auto id = interstitialDone->AddListener([this](const auto&) { LoadLevelAfterAd(); });
        unsubscribeInterstitial_ = [signal = interstitialDone, id] { signal->RemoveListener(id); };
    }
    matchStateModel->EndMatch(MatchStatus::Lost);
    matchStateModel->StartMatchInLevel(level->id);
    whoCaught = CaughtBy::NONE;
    RequestAd();
    LevelLoaderBase::LoadLevel();
}

void Game::RequestAd() {
    // The interstitial rule: at least "interstitialsAfterLevel" levels of the map finished.
    const bool due = mapStateModel &&
                     mapStateModel->IndexOfLastLevelFinish() >= generalParameters->GetInt("interstitialsAfterLevel", 0);
    // With a setting of 5, a last finished index of 4 asks for no ad and 5 asks for one. A missing
    // setting counts as 0.
    if (due && requestInterstitial) {
        requestInterstitial->Dispatch();
        return;
    }
    // No ad was requested, so the listener the caller has just added is removed again rather than
    // left waiting for an ad that this call never asked for.
    if (unsubscribeInterstitial_) unsubscribeInterstitial_();
    unsubscribeInterstitial_ = nullptr;
}

// Despite its name, this loads nothing: the callers start the load themselves right after
// RequestAd(). It drops the one-time listener and sends the signal to end the pause.
void Game::LoadLevelAfterAd() {
    if (unsubscribeInterstitial_) unsubscribeInterstitial_();
    unsubscribeInterstitial_ = nullptr;
    levelTogglePause->Dispatch(false);
}

// --- Reports ---

void Game::SendMission(const std::string& event, const std::string& status) {
    if (!levelMissionReported || !level) return;
    using Kind = LevelMissionReport::Kind;
    static const std::map<std::string, Kind> kinds = {
        {"missionStarted", Kind::Started},     {"missionCompleted", Kind::Completed}, {"missionFailed", Kind::Failed},
        {"missionAbandoned", Kind::Abandoned}, {"powerup", Kind::Powerup},            {"levelUp", Kind::LevelUp}};
    auto report = std::make_shared<LevelMissionReport>();
    // at() throws for an event name that is not in the table, so a new event has to be added there
    // first.
    report->kind = kinds.at(event);
    report->isTutorial = level->tutorialType != TutorialLevelType::NONE;
    report->levelObjectivePrimary = GameDefinitions::objectives()[gameMode()];
    report->missionID = report->missionName = level->id;
    report->levelObjectiveStarOne = level->oneStarScore;
    report->levelObjectiveStarTwo = level->twoStarsScore;
    report->levelObjectiveStarThree = level->threeStarsScore;
    report->initialLevelNumberOfStars = initialLevelNumberOfStarsOnStart;
    report->coinsCollectedInThisRun = GetTotalCoinsEarnedInLevel();
    report->levelStarsWon = levelData ? levelData->currentStarIndex : 0;
    report->remainingTimeUntilEndLevel = remainingTimeUntilEndLevel;
    report->text = status;
    // The list is positional: level, spawned and used for each power-up, in the same order as the
    // rows in Counter(). Reordering it changes what receivers read.
    report->powerups = {invisibilityLevel, invisibilitySpawn, invisibilityUsed, timefreezeLevel, timefreezeSpawn,
                        timefreezeUsed,    pizzaLevel,        pizzaSpawn,       pizzaUsed,       plushkLevel,
                        plushkSpawn,       plushkUsed,        pibboLevel,       pibboSpawn,      pibboUsed};
    levelMissionReported->Dispatch(std::move(report));
}

// Takes the id as an argument, so unlike SendMission() it also works before a level is set.
void Game::SendLoadingStep(const std::string& levelId, const std::string& step) {
    if (!levelMissionReported) return;
    auto report = std::make_shared<LevelMissionReport>();
    report->kind = LevelMissionReport::Kind::Loaded;
    report->missionID = report->missionName = levelId;
    report->text = step;
    levelMissionReported->Dispatch(std::move(report));
}

LevelAnalyticsCounters Game::AnalyticsCounters() const {
    LevelAnalyticsCounters counters;
    counters.numberBoughtBoosters = numberBoughtBoosters;
    counters.numberUsedBoosters = numberUsedBoosters;
    counters.numberOfRevivesUsed = numberOfRevivesUsed;
    counters.mealsEaten = mealsEaten;
    counters.remainingTimeUntilEndLevel = remainingTimeUntilEndLevel;
    counters.numberAngryPatrons = numberAngryPatrons;
    counters.RVWatchedForRevive = RVWatchedForRevive;
    // The level is tested first so that the mode is asked for only when there is a level.
    counters.angerManagementMode = level && gameMode() == GameDefinitions::GameModes::ANGER_MANAGEMENT;
    counters.interventionOne = interventionOne;
    counters.interventionTwo = interventionTwo;
    counters.interventionThree = interventionThree;
    return counters;
}

// A finished level sends two reports, one for the mission and one for the power-ups, as do
// quitting and the final failure. Both carry the full set of fields and differ in kind and text.
void Game::ReportWinToAnalytics() {
    SendMission("missionCompleted", "");
    SendMission("powerup", "COMPLETED");
}

void Game::ReportQuitToAnalytics() {
    SendMission("missionAbandoned", "QUIT");
    SendMission("powerup", "ABANDONED");
}

void Game::PlayerFirstWin(int) { SendMission("levelUp", ""); }

namespace {

// Picks one counter by name: which is 0 for the level, 1 for spawned, and anything else for used.
// An unknown name gives null, which callers must check. The match is exact, including upper case.
int* Counter(Game& game, const std::string& type, int which) {
    struct Row {
        const char* name;
        int Game::*level;
        int Game::*spawn;
        int Game::*used;
    };
    // Pointers to members belong to no particular object, so one static table serves every Game.
    static const Row rows[] = {
        {"INVISIBILITY", &Game::invisibilityLevel, &Game::invisibilitySpawn, &Game::invisibilityUsed},
        {"TIMEFREEZE", &Game::timefreezeLevel, &Game::timefreezeSpawn, &Game::timefreezeUsed},
        {"PIZZA", &Game::pizzaLevel, &Game::pizzaSpawn, &Game::pizzaUsed},
        {"PLUSHK", &Game::plushkLevel, &Game::plushkSpawn, &Game::plushkUsed},
        {"PIBBO", &Game::pibboLevel, &Game::pibboSpawn, &Game::pibboUsed},
    };
    for (const Row& row : rows)
        if (type == row.name) return &(game.*(which == 0 ? row.level : which == 1 ? row.spawn : row.used));
    return nullptr;
}

}  // namespace

void Game::PowerLevelForAnalytic(const std::string& groupType, const std::string& groupID) {
    int* counter = Counter(*this, groupType, 0);
    if (!counter || !itemServices || !itemGroupConfigModel) return;
    // The level is overwritten, not added up, and an unknown group sets it to 0.
    const auto group = itemGroupConfigModel->GetGroup(groupID);
    *counter = group ? itemServices->GetLevelOfItem(*group) : 0;
}

// Ids without a row in the table are ignored, so power-ups that are not tracked can be passed in
// too.
void Game::CountNumberOfPowerUpsSpawn(const std::string& groupID) {
    if (int* counter = Counter(*this, groupID, 1)) ++*counter;
}

void Game::CountNumberOfPowerUpsUsed(const std::string& groupID) {
    if (int* counter = Counter(*this, groupID, 2)) ++*counter;
}

}  // namespace Zintar
