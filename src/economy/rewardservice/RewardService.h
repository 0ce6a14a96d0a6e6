#pragma once
// The reward engine over the reward schedules: whether the next entry of a
// schedule may be claimed now (its waiting time has passed and its
// restrictions hold), paying an entry out through the collect path after the
// payout factors, recording claims, and weighted random draws for mystery
// boxes. One instance is shared by both contexts.
//
// The rewarded-video and social factors are held in memory only.
//
// A claim is one database transaction: the payout and the claim record are
// kept together or not at all. When a write fails or a model refuses the
// payout (an unreadable row, a balance that would leave 32 bits) neither is
// kept (on file or in the models, and an armed rewarded-video factor stays
// armed), and the claim answers as not eligible: an empty grant.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/db/IGameDB.h"
#include "data/models/SyncSignals.h"
#include "foundation/tree/DateTime.h"
#include "contracts/economy/GameElementData.h"
#include "economy/rewards/RewardConfigModel.h"
#include "economy/rewards/RewardStateData.h"
#include "economy/rewards/RewardStateModel.h"
#include "economy/rewards/RewardTypes.h"
#include "contracts/economy/ItemSignals.h"
#include "economy/store/RestrictionVerifier.h"
#include "platform/engine/Logger.h"
#include "platform/ioc/InjectionBinder.h"
#include "server/time/ServerTime.h"

namespace Zintar {

class RewardService {
public:
    std::shared_ptr<RewardStateModel> rewardStateModel;
    std::shared_ptr<RewardConfigModel> rewardConfigModel;
    std::shared_ptr<RewardItemConfigModel> rewardItemConfigModel;
    std::shared_ptr<ServerTime> serverTime;
    std::shared_ptr<RestrictionVerifier> restrictionVerifier;
    std::shared_ptr<CollectGameElementsSignal> collectGameElementsSignal;
    std::shared_ptr<engine::ILogger> logger;
    // Where a claim's writes are made all or nothing.
    std::shared_ptr<IGameDB> gameDB;
    std::shared_ptr<SyncStatesSignal> syncStatesSignal;

    // Schedule id -> the next claim of that schedule was earned with a rewarded video.
    std::map<std::string, bool> rvFactors;
    // Once on, the social bonus holds for every schedule until the process ends.
    bool socialFactor = false;

    const std::string Tag = "RewardService";

    void Inject(ioc::Injector& in);

    // VerifyDelayPassed and then VerifyRestrictions.
    bool EligbleForReward(const std::string& rewardConfigId);
    // Whether the waiting time before the schedule's next entry has passed; an entry with a
    // negative index names no delay and is refused (logged).
    bool VerifyDelayPassed(const std::string& rewardConfigId);
    // The restriction verifier over the schedule's restrictions.
    bool VerifyRestrictions(const std::string& rewardConfigId);

    // Claims the schedule's next entry; empty when not eligible.
    GameElementList CollectReward(const std::string& rewardConfigId);
    // Pays one entry out through the collect path (factors applied) and returns the
    // grant; empty when the grant was refused (nothing of it is kept).
    GameElementList ClaimItemConfigId(const std::string& rewardItemConfigId);

    // Whether a Consecutive run is broken: more whole game days passed since the last claim than its delay.
    bool TimeForConsecutiveRewardPassed(const std::string& rewardConfigId);
    // Forgets the schedule's claims when its Consecutive run is broken.
    void UpdateConsecutiveStatus(const std::string& rewardConfigId);
    // Forgets the schedule's claims in memory (written with the next claim).
    void ResetState(const std::string& rewardConfigId);
    // The schedule's entries in index order.
    std::vector<RewardItemConfigData> RewardsList(const std::string& rewardConfigId);

    void ActivateRVFactor(const std::string& rewardConfigId);
    // The id is not used: the bonus holds for every schedule.
    void ActivateSocialFactor(const std::string& rewardConfigId);

    // A weighted draw over all entries of the schedule, eligibility tested; the grant (empty when none).
    GameElementList CollectRandomReward(const std::string& rewardConfigId);
    // The same draw without the eligibility test.
    GameElementList CollectImmediateRandomReward(const std::string& rewardConfigId);
    // A weighted draw among the schedule's entries whose ids the collection names
    // (once per occurrence), eligibility tested when asked.
    RewardData CollectRandomReward(const std::string& rewardConfigId, const std::vector<std::string>& rewardItemIds,
                                   bool checkIfEligible);
    // A draw among subsetSize different entries picked at random, eligibility tested.
    RewardData CollectRandomReward(const std::string& rewardConfigId, int subsetSize);

    // 1 divided by the sum of the entries' weights.
    static float WeightNormalizingFactor(const std::vector<RewardItemConfigData>& entries);

    // value converted to float times the factor, rounded to the nearest integer
    // (halves to the even neighbour), held within the 32-bit range.
    static std::int32_t Scale(std::int32_t value, float factor);

private:
    // Pays the entry out and records its claim in one transaction; none when nothing was kept.
    std::optional<GameElementList> PayAndRecord(const std::string& rewardConfigId, const std::string& entryId);
    // The parsed date of the schedule's last claim, as local time.
    Data::DateTime LastClaimDate(const std::string& rewardConfigId);
    bool HasCollaborators(const char* operation) const;
    void LogError(const std::string& message) const;
};

}  // namespace Zintar
