#pragma once
// The current match: one play of one level, kept in the player-state row
// "matchState". Starting a match resets the record in memory (the stored row
// keeps the previous match) and announces it; ending it applies the result to
// the rest of the player's state in a fixed order: the server's level report,
// the player's progress (highest won level, top score, experience, and every
// progress entry of the match added to the player's totals, so replays add
// too), the level's stored row (only when the match score is at least the
// stored one), MatchEndSignal, a sync request, and last the saved row.
//
// Refusals: ending a match that is not Playing or paused only logs; starting
// while one runs logs and drops the old one. The live local player is handed
// out by Player(); every other lookup hands out copies.
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "contracts/economy/Currency.h"
#include "contracts/economy/GameElementData.h"
#include "contracts/gameplay/Game.h"
#include "contracts/levelflow/MatchSignals.h"
#include "contracts/levelflow/MatchStatus.h"
#include "data/models/StateModel.h"
#include "levelflow/match/MatchStateData.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

class CurrencyStateModel;
class IAnalyticsService;
class ISyncService;
class InventoryStateModel;
class LevelStateModel;
class ProgressStateModel;
class SocialStateModel;

class MatchStateModel : public StateModel<MatchStateData> {
public:
    // Injected. The analytics and the sync service are optional: without them
    // the level report and the sync request are skipped.
    std::shared_ptr<MatchStartSignal> matchStartSignal;
    std::shared_ptr<MatchEndSignal> matchEndSignal;
    std::shared_ptr<MatchScoreUpdatedSignal> matchScoreUpdateSignal;
    std::shared_ptr<ProgressStateModel> progressStateModel;
    std::shared_ptr<CurrencyStateModel> currencyStateModel;
    std::shared_ptr<InventoryStateModel> inventoryStateModel;
    std::shared_ptr<LevelStateModel> levelStateModel;
    std::shared_ptr<SocialStateModel> socialStateModel;
    std::shared_ptr<IAnalyticsService> analyticsService;
    std::shared_ptr<ISyncService> syncService;

    MatchStateModel() = default;
    using StateModel::StateModel;
    void Inject(ioc::Injector& in);

    // The progress entry that decides whether a result is better; none by default.
    virtual void SetLeadingProgressType(std::optional<GameBase::LevelProgress> progressType) {
        leadingProgressType_ = progressType;
    }
    virtual void StartMatch() { StartMatchWithSeed(-1); }
    virtual void StartMatchInLevel(int levelConfigId) { StartMatchInLevel(std::to_string(levelConfigId)); }
    virtual void StartMatchInLevel(const std::string& levelConfigId) { StartMatchInLevelWithSeed(-1, levelConfigId); }
    // A match without a level.
    virtual void StartMatchWithSeed(int seed) { StartMatchInLevelWithSeed(seed, "-1"); }
    // A seed of -1 is replaced by a fresh non-negative one; a level id of "-1" means no level.
    virtual void StartMatchInLevelWithSeed(int seed, const std::string& levelConfigId);
    virtual void EndMatch(Zintar::MatchStatus matchStatus);

    bool SyncDataOnMatchEnd() const { return syncDataOnMatchEnd_; }
    void SyncDataOnMatchEnd(bool sync) { syncDataOnMatchEnd_ = sync; }

    // The live local player; one is added when the match has no player.
    PlayerMatchData& Player();
    Zintar::MatchStatus MatchStatus() { return Player().matchStatus; }
    // The level id; none when no match with a level started.
    std::optional<std::string> GetLevel() const;
    std::optional<LevelMatchData> GetLevelData() const;
    // A copy of the first player whose profile carries this id; none when no player does.
    std::optional<PlayerMatchData> GetPlayer(const std::string& profileId) const;
    std::vector<PlayerMatchData> GetPlayers() const;
    // Replaces the first player with the same profile id; false when none has it.
    bool SetPlayer(const PlayerMatchData& player);
    // The local player's score for an empty id, else that player's (0 when none).
    std::int32_t GetScore(const std::string& profileId = "");
    // MatchScoreUpdatedSignal with the score held before, when it changes; true.
    bool SetScore(std::int32_t score);
    bool IncreaseScore(std::int32_t score) { return SetScore(Player().score + score); }
    bool IncreaseXp(std::int32_t deltaXp);
    // Adds the amount to the player's balance at once and to the match's
    // earned currencies (summed by currency); true. A negative amount, or no
    // currency state, logs an error and changes nothing (false).
    bool IncreaseCurrencyEarned(Currency currency, std::int32_t amount);
    const GameElementList& CurrenciesEarned() { return Player().currenciesEarned; }
    // A copy of the entry named after the key; a new State element (name, 0) when none.
    std::shared_ptr<GameElementData> GetProgress(GameBase::LevelProgress key);
    // A missing entry is appended; a present one is replaced unless
    // `setOnlyIfHigher` and the value is below it (false, nothing changed).
    bool SetProgress(GameBase::LevelProgress key, std::int32_t value, bool setOnlyIfHigher);
    bool IncreaseProgress(GameBase::LevelProgress key, std::int32_t value) {
        return SetProgress(key, value + GetProgress(key)->value, false);
    }
    std::int32_t MatchSeed() const;
    // Stores the seed and reseeds the match's generator; true.
    bool SetMatchSeed(std::int32_t seed);
    // The match generator: [0, 1), [min, max) and [min, max).
    float GetRandValue();
    int GetRandValue(int min, int max);
    float GetRandValue(float min, float max);

private:
    MatchStateData& Data();
    void ReportLevel(const std::string& levelConfigId, std::int32_t levelNumber);
    void UpdateLevelState(const std::string& levelConfigId);

    std::mt19937 randGenerator_;
    std::optional<GameBase::LevelProgress> leadingProgressType_;
    bool syncDataOnMatchEnd_ = true;
};

}  // namespace Zintar
