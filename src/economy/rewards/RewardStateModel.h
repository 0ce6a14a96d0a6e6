#pragma once
// The player's reward claims (the "rewardState" row) and the rules that pick
// the next entry of a schedule. A claim is saved with the whole row; a reset
// only changes the row in memory and is written with the next claim.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/models/StateModel.h"
#include "economy/rewards/RewardConfigModel.h"
#include "economy/rewards/RewardStateData.h"
#include "server/time/ServerTime.h"

namespace ioc {
class Injector;
}

namespace Zintar {

class RewardStateModel : public StateModel<RewardStateData> {
public:
    // The date a schedule never claimed counts from.
    static constexpr const char* NeverClaimedDate = "2015-01-01T00:00:00Z";

    std::shared_ptr<RewardConfigModel> rewardConfigModel;
    std::shared_ptr<RewardItemConfigModel> rewardItemConfigModel;
    std::shared_ptr<ServerTime> serverTime;

    RewardStateModel() = default;
    RewardStateModel(std::shared_ptr<IGameDB> gameDB, std::shared_ptr<SyncStatesSignal> syncStateSignal,
                     std::shared_ptr<RewardConfigModel> rewardConfigModel,
                     std::shared_ptr<RewardItemConfigModel> rewardItemConfigModel,
                     std::shared_ptr<ServerTime> serverTime)
        : StateModel(std::move(gameDB), std::move(syncStateSignal)),
          rewardConfigModel(std::move(rewardConfigModel)),
          rewardItemConfigModel(std::move(rewardItemConfigModel)),
          serverTime(std::move(serverTime)) {}

    void Inject(ioc::Injector& in);

    void Init() override;

    // A copy of the row; none when the stored row could not be read.
    std::optional<RewardStateData> GetData() const { return GetState(); }

    // The claims of the schedule whose entry still belongs to it, in claim order (copies).
    std::vector<RewardItemData> GetRewardHistory(const std::string& rewardConfigId) const;
    // The entries of those claims, in the same order (copies).
    std::vector<RewardItemConfigData> GetRewardItemHistory(const std::string& rewardConfigId) const;
    std::vector<std::int32_t> GetRewardIndexHistory(const std::string& rewardConfigId) const;
    // The index of the last of those entries; 0 when there is none.
    std::int32_t GetLastRewardIndex(const std::string& id) const;
    // The last of those entries; none when there is none.
    std::shared_ptr<RewardItemConfigData> GetLastReward(const std::string& rewardConfigId) const;
    // The date of the last of those claims; NeverClaimedDate when there is none.
    std::string GetLastRewardedDate(const std::string& rewardConfigId) const;
    // How many entries the next claim advances: 1 unless the schedule is Advent (or has no row),
    // else the whole delay units passed since the last claim (at least 1); 0 for an Advent
    // schedule without exactly one delay (logged).
    int RewardSkip(const std::string& rewardConfigId) const;
    // The entry the next claim grants; none (logged) for a schedule without entries.
    std::shared_ptr<RewardItemConfigData> NextReward(const std::string& rewardConfigId) const;
    // Records the claim dated now on the clock (in the server form) and saves the row; the save's result.
    // Coming back to an entry already in the schedule's claims starts a fresh history.
    bool ClaimReward(const std::string& rewardConfigId, const std::string& rewardItemConfigId);
    // Forgets the schedule's claims in memory only; the next claim writes the row.
    void ResetRewards(const std::string& rewardConfigId);

private:
    struct HistoryEntry {
        RewardItemData claim;
        RewardItemConfigData entry;
    };
    std::vector<HistoryEntry> History(const std::string& rewardConfigId) const;
};

}  // namespace Zintar
