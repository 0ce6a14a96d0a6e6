#pragma once
// The player's overall progress in the player-state row "progressState": the
// highest level won, experience and rank, the best single-match score, and
// named counters that grow with every match and with granted State elements.
// Every change saves the whole row, which marks it for the next sync.
//
// maxLevel, topScore and rankIndex only grow, except through the resets.
// Counters are found by key alone (the kind is not compared), first match
// wins; IncreaseProgress adds to the entry of the same key and kind.
//
// Refusals: an absent element, a model whose row could not be read, and
// experience or a counter that would leave 32 bits are refused with an error in the
// engine log (false, 0 or none; nothing changed).
#include <cstdint>
#include <memory>
#include <string>

#include "data/models/StateModel.h"
#include "economy/catalogue/RankConfigModel.h"
#include "contracts/economy/GameElementData.h"
#include "contracts/economy/ProgressSignals.h"
#include "economy/state/ProgressStateData.h"
#include "economy/state/ProgressType.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

class ProgressStateModel final : public StateModel<ProgressStateData> {
public:
    // Injected. A signal left empty (a model wired by hand) is not raised.
    std::shared_ptr<RankConfigModel> rankConfigModel;
    std::shared_ptr<FirstWinInLevelSignal> firstWinInLevelSignal;
    std::shared_ptr<RankUpSignal> rankUpSignal;
    std::shared_ptr<TopScoreSignal> topScoreSignal;
    std::shared_ptr<SocialProgressUpdatedSignal> socialProgressUpdatedSignal;

    ProgressStateModel() = default;
    ProgressStateModel(std::shared_ptr<IGameDB> gameDB, std::shared_ptr<SyncStatesSignal> syncStateSignal,
                       std::shared_ptr<RankConfigModel> rankConfigModel)
        : StateModel(std::move(gameDB), std::move(syncStateSignal)), rankConfigModel(std::move(rankConfigModel)) {}

    void Inject(ioc::Injector& in);

    std::int32_t GetMaxLevel() const;
    // A level above maxLevel becomes maxLevel, raises FirstWinInLevelSignal
    // with it and saves (the save result); otherwise false, nothing changed.
    bool ReportLevel(std::int32_t level);
    bool ResetMaxLevel();

    std::int32_t GetRank() const;
    // The rank the table gives for 0 experience, when it gives one; saves either way.
    bool ResetRank();

    std::int32_t GetXp() const;
    // Adds the experience (any sign), raises the rank when the table gives a
    // higher one (RankUpSignal once, with the new index; ranks never go down),
    // and saves: the last save's result.
    bool IncreaseXp(std::int32_t deltaXp);
    // Experience 0; the rank stays.
    bool ResetXp();

    std::int32_t GetTopScore() const;
    // A score above topScore becomes topScore and is saved, then raises
    // TopScoreSignal when asked to; the save result. Otherwise false.
    bool ReportScore(std::int32_t score, bool notifyOnTopScore);
    bool ResetTopScore();

    // A copy of the first counter with the key; none when there is none.
    std::shared_ptr<GameElementData> GetProgress(const std::string& key) const;
    // Its value; 0 when there is none.
    std::int32_t GetProgressValue(const std::string& key) const;
    // The entry of the same key and kind gains the value, else a copy of the
    // element is appended; the save result. A sum that would leave 32 bits is
    // refused with an error: false, nothing changed or saved.
    bool IncreaseProgress(const std::shared_ptr<GameElementData>& progress);
    // The same with a State element.
    bool IncreaseProgress(const std::string& key, std::int32_t value);
    // The first counter with the key gets the value (its kind unchanged), else
    // a new one of `type` is appended; saves.
    void SetProgress(const std::string& key, std::int32_t value, GameElementType type);
    // The first counter with the element's key gets its kind and value, else a
    // copy of the element is appended; saves.
    void SetProgress(const std::shared_ptr<GameElementData>& data);
    // No counter with the key: false, nothing saved. Else it becomes a State
    // element of that key and value; the save result.
    bool ResetProgress(const std::string& key, std::int32_t value);

    // Only State restrictions: "maxLevel", "rank", "xp" and "topScore" compare
    // their fields, any other key its counter (false without one); true when
    // the value is at least the restriction's.
    bool VerifyRestriction(const std::shared_ptr<GameElementData>& restriction) const;

    // After the model sync reloaded the row: SocialProgressUpdatedSignal.
    void PerformAfterSync() override;

private:
    ProgressStateData* Data(const char* operation);
    bool Present(const std::shared_ptr<GameElementData>& element, const char* operation) const;
    // Raises the rank to the table's rank for the current experience; whether it rose.
    bool UpdateRank(ProgressStateData& data);
};

}  // namespace Zintar
