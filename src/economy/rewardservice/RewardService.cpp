/*
 * Decides whether a schedule may be collected, works out the amounts of the entry and pays it
 * together with recording the claim. A collection first checks delay and restrictions, then picks
 * an entry, either the next in order or by weighted draw, and hands it to one shared step that
 * pays and records inside a transaction. Paying scales copies of the entry's elements by the
 * video, social and random factors and dispatches them through the collect signal. The video
 * factor is armed per schedule and spent by a successful payment, while the social factor is one
 * flag for all schedules. Failures are logged and answered with an empty result or false.
 */
#include "economy/rewardservice/RewardService.h"

#include <cmath>
#include <exception>
#include <limits>
#include <optional>

#include "data/models/StateTransaction.h"
#include "platform/engine/Random.h"
#include "platform/engine/TextFormat.h"

namespace Zintar {

namespace {

// The delay that belongs to the entry at that index: index modulo the number of
// delays. A negative index names no delay (the remainder would fall outside the
// list), so it answers none and the caller refuses.
std::optional<std::int32_t> DelayFor(const std::vector<std::int32_t>& delays, std::int32_t index) {
    if (index < 0 || delays.empty()) return std::nullopt;
    // With delays 4, 8 and 24, the entry with index 4 gets 4 % 3 = 1, the delay of 8.
    return delays[static_cast<std::size_t>(index) % delays.size()];
}

}  // namespace

void RewardService::Inject(ioc::Injector& in) {
    in.Into(rewardStateModel);
    in.Into(rewardConfigModel);
    in.Into(rewardItemConfigModel);
    in.Into(serverTime);
    in.Into(restrictionVerifier);
    in.Into(collectGameElementsSignal);
    in.Into(logger);
    in.Into(gameDB);
    in.Into(syncStatesSignal);
}

// Callers must have checked the models first, since rewardStateModel is used here without a test.
// An empty optional means the transaction failed; a present but empty list means it succeeded
// without elements.
std::optional<GameElementList> RewardService::PayAndRecord(const std::string& rewardConfigId,
                                                           const std::string& entryId) {
    // Paying clears the schedule's video factor inside the transaction. This map is a plain
    // member, so the copy is what brings the factor back if the save fails, and the player can
    // still use it on the next try.
    const auto factors = rvFactors;
    GameElementList granted;
    const bool kept = StateTransaction(gameDB, syncStatesSignal).Run([&] {
        granted = ClaimItemConfigId(entryId);
        // The save result of the claim becomes the result of the transaction body, so payment and
        // claim stand or fall together.
        return rewardStateModel->ClaimReward(rewardConfigId, entryId);
    });
    if (kept) return granted;
    rvFactors = factors;
    LogError("the reward " + entryId + " of " + rewardConfigId +
             " and its claim could not be saved; nothing is granted or recorded");
    return std::nullopt;
}

void RewardService::LogError(const std::string& message) const {
    if (logger) logger->LogError(Tag, message);
}

// Covers just the collaborators that most operations share. The logger, the restriction verifier
// and the collect signal are tested where they are used.
bool RewardService::HasCollaborators(const char* operation) const {
    if (rewardStateModel && rewardConfigModel && rewardItemConfigModel && serverTime) return true;
    LogError(std::string(operation) + " - the reward models and the clock are required");
    return false;
}

Data::DateTime RewardService::LastClaimDate(const std::string& rewardConfigId) {
    const std::string text = rewardStateModel->GetLastRewardedDate(rewardConfigId);
    try {
        return serverTime->ToLocal(text);
    } catch (const std::exception& e) {
        // A damaged claim date counts as no claim at all: the next claim writes a good one.
        LogError("the last claim date \"" + text + "\" of " + rewardConfigId + " cannot be read (" + e.what() +
                 "); counting from " + RewardStateModel::NeverClaimedDate);
        return serverTime->ToLocal(RewardStateModel::NeverClaimedDate);
    }
}

bool RewardService::EligbleForReward(const std::string& rewardConfigId) {
    // The delay comes first, so restrictions are not evaluated while the schedule is still
    // waiting.
    return VerifyDelayPassed(rewardConfigId) && VerifyRestrictions(rewardConfigId);
}

bool RewardService::VerifyDelayPassed(const std::string& rewardConfigId) {
    if (!HasCollaborators("VerifyDelayPassed")) return false;
    const auto row = rewardConfigModel->GetById(rewardConfigId);
    if (!row) {
        LogError("VerifyDelayPassed - no reward schedule with id : " + rewardConfigId);
        return false;
    }
    // The wait belongs to the entry about to be granted, not to the one claimed last, so the next
    // entry must be known before the delay can be looked up.
    const auto next = rewardStateModel->NextReward(rewardConfigId);
    const auto& delays = row->delays;
    // A schedule without delays can be collected at any time as far as this check goes, even
    // before the test for entries; a missing entry is then caught by the collection itself.
    if (delays.empty()) return true;
    if (!next) {
        LogError("VerifyDelayPassed - the reward schedule " + rewardConfigId + " has no entries");
        return false;
    }
    const auto delay = DelayFor(delays, next->index);
    if (!delay) {
        LogError("VerifyDelayPassed - the reward item " + next->id + " of " + rewardConfigId +
                 " has the negative index " + std::to_string(next->index) + "; it has no delay and is not eligible");
        return false;
    }
    const std::int64_t d = *delay;
    // A schedule never claimed counts from the fixed early date, so an ordinary delay has long
    // passed and the first claim is free at once.
    const Data::TimeSpan passed = serverTime->GetLocalTime() - LastClaimDate(rewardConfigId);
    switch (row->delayType) {
        case DelayType::Hours:
            return passed >= Data::TimeSpan::FromHours(d);
        case DelayType::Days:
            // From the moment of the last claim, not from a day start.
            return passed >= Data::TimeSpan::FromDays(d);
        case DelayType::Minutes:
            return passed >= Data::TimeSpan::FromMinutes(d);
        case DelayType::None:
            return true;
    }
    // A delay type outside the declared members falls out of the switch and counts as not passed.
    return false;
}

bool RewardService::VerifyRestrictions(const std::string& rewardConfigId) {
    if (!HasCollaborators("VerifyRestrictions")) return false;
    const auto row = rewardConfigModel->GetById(rewardConfigId);
    if (!row) {
        LogError("VerifyRestrictions - no reward schedule with id : " + rewardConfigId);
        return false;
    }
    // Tested before the verifier, so a schedule without restrictions works even when no verifier
    // is present.
    if (row->restrictions.empty()) return true;
    if (!restrictionVerifier) {
        LogError("VerifyRestrictions - no restriction verifier for the restrictions of " + rewardConfigId);
        return false;
    }
    return restrictionVerifier->VerifyRestrictions(row->restrictions);
}

// Tells whether a consecutive streak is broken. The delay is taken as a number of days here,
// whatever the row's delay type says.
bool RewardService::TimeForConsecutiveRewardPassed(const std::string& rewardConfigId) {
    if (!HasCollaborators("TimeForConsecutiveRewardPassed")) return false;
    const auto row = rewardConfigModel->GetById(rewardConfigId);
    if (!row || row->rewardType != RewardType::Consecutive) return false;
    if (row->delays.empty()) {
        LogError("TimeForConsecutiveRewardPassed - the consecutive reward schedule " + rewardConfigId +
                 " has no delay");
        return false;
    }
    const auto next = rewardStateModel->NextReward(rewardConfigId);
    if (!next) {
        LogError("TimeForConsecutiveRewardPassed - the reward schedule " + rewardConfigId + " has no entries");
        return false;
    }
    const auto delay = DelayFor(row->delays, next->index);
    if (!delay) {
        LogError("TimeForConsecutiveRewardPassed - the reward item " + next->id + " of " + rewardConfigId +
                 " has the negative index " + std::to_string(next->index) + "; it has no delay");
        return false;
    }
    const std::int64_t d = *delay;
    const Data::DateTime today = serverTime->GetDateStart(serverTime->GetLocalTime());
    const Data::DateTime lastDay = serverTime->GetDateStart(LastClaimDate(rewardConfigId));
    // Compares day starts, so the hour of a claim does not matter, and the comparison is strict:
    // with a delay of 1, a claim on Monday leaves all of Tuesday to continue, and from Wednesday
    // on, 2 days > 1 breaks the streak.
    return today - lastDay > Data::TimeSpan::FromDays(d);
}

void RewardService::UpdateConsecutiveStatus(const std::string& rewardConfigId) {
    // A true answer implies that the models are present, so no further check is needed before the
    // reset.
    if (TimeForConsecutiveRewardPassed(rewardConfigId)) rewardStateModel->ResetRewards(rewardConfigId);
}

void RewardService::ResetState(const std::string& rewardConfigId) {
    if (!HasCollaborators("ResetState")) return;
    rewardStateModel->ResetRewards(rewardConfigId);
}

GameElementList RewardService::CollectReward(const std::string& rewardConfigId) {
    if (!EligbleForReward(rewardConfigId)) return {};
    auto entry = rewardStateModel->NextReward(rewardConfigId);
    // Eligibility is tested with the claims still in place; after that a broken streak is
    // forgotten and the entry picked again. Without the second pick the player would get the next
    // entry of the old streak instead of the first one.
    if (TimeForConsecutiveRewardPassed(rewardConfigId)) {
        rewardStateModel->ResetRewards(rewardConfigId);
        entry = rewardStateModel->NextReward(rewardConfigId);
    }
    if (!entry) {
        LogError("CollectReward - the reward schedule " + rewardConfigId + " has no entries");
        return {};
    }
    const std::string entryId = entry->id;
    return PayAndRecord(rewardConfigId, entryId).value_or(GameElementList{});
}

std::int32_t RewardService::Scale(std::int32_t value, float factor) {
    const float product = static_cast<float>(value) * factor;
    // NaN compares false with both bounds below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(product)) return 0;
    // Round half to even (the default rounding mode); an out-of-range product is held at the
    // ends of the range instead of overflowing the conversion.
    const double rounded = std::nearbyint(static_cast<double>(product));
    if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rounded);
}

GameElementList RewardService::ClaimItemConfigId(const std::string& rewardItemConfigId) {
    if (!HasCollaborators("ClaimItemConfigId")) return {};
    const auto entry = rewardItemConfigModel->GetItemById(rewardItemConfigId);
    if (!entry) {
        LogError("ClaimItemConfigId - no reward item with id : " + rewardItemConfigId);
        return {};
    }
    // These are copies, so the scaling below changes the payout and not the config row; otherwise
    // each claim would multiply the amounts again.
    GameElementList elements = rewardItemConfigModel->GetRewardsForItem(rewardItemConfigId);
    const auto row = rewardConfigModel->GetById(entry->rewardConfigId);
    if (!row)
        LogError("ClaimItemConfigId - the reward item " + rewardItemConfigId + " names no reward schedule (" +
                 entry->rewardConfigId + "); it is paid without the schedule's factors");

    const auto armed = rvFactors.find(entry->rewardConfigId);
    // The video factor needs three things: a schedule row, an armed flag for that schedule and an
    // entry that allows it. Using find avoids adding a flag for a schedule that was never armed.
    const bool rv = row && armed != rvFactors.end() && armed->second && entry->allowRVFactor;
    GameElementList granted;
    for (auto& element : elements) {
        if (!element) continue;
        if (rv) element->value = Scale(element->value, row->rvFactor);
        // Without doubleFactor the video factor shuts out the social one. For an amount of 10, a
        // video factor of 2 and a social factor of 1.5, video alone gives 20, both with
        // doubleFactor give 30, and social without video gives 15. Each step rounds by itself, so
        // the order matters: 3 by 1.5 gives 4, and 4 by 1.5 gives 6, not the 7 of a single
        // rounding.
        if (row && entry->allowSocialFactor && socialFactor && (!rv || row->doubleFactor))
            element->value = Scale(element->value, row->socialFactor);
        if (entry->rangeMultiplayer > 1.0f) {
            // Drawn inside the loop, so each element of one reward gets its own multiplier.
            const float m = engine::Random::Range(1.0f, entry->rangeMultiplayer);
            if (logger)
                logger->Log(Tag, [&] {
                    return "RewardService - Applying random range multiplier : " +
                           engine::TextFormat::ToText(m);
                });
            element->value = Scale(element->value, m);
        }
        granted.push_back(element);
    }
    if (!collectGameElementsSignal) {
        LogError("ClaimItemConfigId - no collect signal; the reward of " + rewardItemConfigId + " is not granted");
        return {};
    }
    // The collect joins this transaction (and a claim's, when one runs): a refused grant fails it.
    const bool kept = StateTransaction(gameDB, syncStatesSignal).Run([&] {
        // The dispatch returns no verdict; a refusal shows up in the result of Run, which is why
        // the body itself returns true.
        collectGameElementsSignal->Dispatch(granted);
        return true;
    });
    if (!kept) {
        LogError("ClaimItemConfigId - the reward of " + rewardItemConfigId + " was refused; nothing is granted");
        return {};
    }
    // A rewarded-video bonus serves one claim.
    rvFactors[entry->rewardConfigId] = false;
    return granted;
}

std::vector<RewardItemConfigData> RewardService::RewardsList(const std::string& rewardConfigId) {
    if (!HasCollaborators("RewardsList")) return {};
    return rewardItemConfigModel->GetRewards(rewardConfigId);
}

void RewardService::ActivateRVFactor(const std::string& rewardConfigId) { rvFactors[rewardConfigId] = true; }

// The schedule id is ignored; whether the factor applies is decided per entry by
// allowSocialFactor.
void RewardService::ActivateSocialFactor(const std::string&) { socialFactor = true; }

GameElementList RewardService::CollectRandomReward(const std::string& rewardConfigId) {
    if (!HasCollaborators("CollectRandomReward")) return {};
    std::vector<std::string> ids;
    for (const auto& entry : rewardItemConfigModel->GetRewards(rewardConfigId)) ids.push_back(entry.id);
    return CollectRandomReward(rewardConfigId, ids, true).rewards;
}

// Skips the delay and restriction checks but still records the claim, so the date that later delay
// checks count from moves forward.
GameElementList RewardService::CollectImmediateRandomReward(const std::string& rewardConfigId) {
    if (!HasCollaborators("CollectImmediateRandomReward")) return {};
    std::vector<std::string> ids;
    for (const auto& entry : rewardItemConfigModel->GetRewards(rewardConfigId)) ids.push_back(entry.id);
    return CollectRandomReward(rewardConfigId, ids, false).rewards;
}

// The weights must not add up to 0; the weighted draw checks that before it calls this.
float RewardService::WeightNormalizingFactor(const std::vector<RewardItemConfigData>& entries) {
    float sum = 0.0f;
    for (const auto& entry : entries) sum += entry.weight;
    return 1.0f / sum;
}

RewardData RewardService::CollectRandomReward(const std::string& rewardConfigId,
                                              const std::vector<std::string>& rewardItemIds, bool checkIfEligible) {
    if (!HasCollaborators("CollectRandomReward")) return RewardData();
    if (checkIfEligible && !EligbleForReward(rewardConfigId)) return RewardData();

    std::vector<RewardItemConfigData> candidates;
    // Candidates follow the schedule's order, not that of the id list, and ids from other
    // schedules are dropped. An id listed twice adds its entry twice and so doubles its weight in
    // the draw.
    for (const auto& entry : rewardItemConfigModel->GetRewards(rewardConfigId))
        for (const auto& id : rewardItemIds)
            if (id == entry.id) candidates.push_back(entry);
    float total = 0.0f;
    for (const auto& candidate : candidates) total += candidate.weight;
    // Written as a negated comparison so that a NaN total is refused as well as zero and negative
    // ones.
    if (candidates.empty() || !(total > 0.0f)) {
        // Nothing to draw from (or no weight to draw by): a draw would divide by zero.
        LogError("CollectRandomReward - nothing to draw from in " + rewardConfigId);
        return RewardData();
    }

    const float factor = WeightNormalizingFactor(candidates);
    const float r = engine::Random::value();
    float sum = 0.0f;
    for (const auto& candidate : candidates) {
        // Each candidate owns a stretch of the range from 0 to 1 as long as its share of the
        // weight. Weights 1 and 3 give a factor of 0.25 and the upper ends 0.25 and 1, so r = 0.2
        // takes the first and r = 0.6 the second.
        sum += factor * candidate.weight;
        if (r <= sum) {
            auto granted = PayAndRecord(rewardConfigId, candidate.id);
            // A failed save ends the draw; going on would hand the chance to a later candidate.
            if (!granted) return RewardData();
            return RewardData(std::move(*granted), candidate.id);
        }
    }
    // The running sums stayed below r by rounding: nothing is granted or recorded.
    return RewardData();
}

// Draws in two stages: a subset picked without regard to weight, then one winner from it by
// weight. Eligibility is checked in the second stage, after the picks.
RewardData RewardService::CollectRandomReward(const std::string& rewardConfigId, int subsetSize) {
    if (!HasCollaborators("CollectRandomReward")) return RewardData();
    std::vector<RewardItemConfigData> remaining = rewardItemConfigModel->GetRewards(rewardConfigId);
    // The sign is tested first because a negative size cast to an unsigned type would become a
    // huge number. A size of 0 passes, picks nothing and ends as a draw without candidates.
    if (subsetSize < 0 || static_cast<std::size_t>(subsetSize) > remaining.size()) {
        LogError("CollectRandomReward - a subset of " + std::to_string(subsetSize) + " entries cannot be taken from the " +
                 std::to_string(remaining.size()) + " entries of " + rewardConfigId);
        return RewardData();
    }
    std::vector<std::string> picked;
    for (int i = 0; i < subsetSize; ++i) {
        const int at = engine::Random::Range(0, static_cast<int>(remaining.size()));
        picked.push_back(remaining[static_cast<std::size_t>(at)].id);
        // Removing the picked entry prevents it from being picked twice, and the range of the next
        // pick shrinks with the list.
        remaining.erase(remaining.begin() + at);
    }
    return CollectRandomReward(rewardConfigId, picked, true);
}

}  // namespace Zintar
