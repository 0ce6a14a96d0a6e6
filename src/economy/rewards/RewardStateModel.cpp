/*
 * Keeps the list of claims and works out from it which entry of a schedule comes next. Each query
 * pairs the claims with the schedule's current entries and reads the last pair, so the order of
 * the claim list decides the result. The next entry is found by stepping on from the last claimed
 * one, by one place or, for an Advent schedule, by the number of delays that have passed. Claiming
 * appends to the list and saves; resetting removes a schedule's claims, after which its first
 * entry is next again.
 */
#include "economy/rewards/RewardStateModel.h"

#include <algorithm>

#include "platform/engine/TextFormat.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

void RewardStateModel::Inject(ioc::Injector& in) {
    StateModel::Inject(in);
    in.Into(rewardConfigModel);
    in.Into(rewardItemConfigModel);
    in.Into(serverTime);
}

using Data::DateTime;
using Data::TimeSpan;

void RewardStateModel::Init() {
    Debugger::Assert(rewardConfigModel && rewardItemConfigModel && serverTime,
                     "RewardStateModel.Init() - the reward config models and the server clock are required");
    StateModel::Init();
}

// Joins each claim of the schedule with its entry. A claim whose entry was removed or moved to
// another schedule is left out here but stays in the row, so it affects neither the last reward
// nor the last date.
std::vector<RewardStateModel::HistoryEntry> RewardStateModel::History(const std::string& rewardConfigId) const {
    std::vector<HistoryEntry> history;
    // Without a state row the schedule looks never claimed: the history is empty and the next
    // reward is the first entry.
    if (!data_) return history;
    const auto entries = rewardItemConfigModel->GetRewards(rewardConfigId);
    for (const auto& claim : data_->rewards) {
        if (claim.rewardConfigId != rewardConfigId) continue;
        const auto entry = std::find_if(entries.begin(), entries.end(), [&](const RewardItemConfigData& item) {
            return item.id == claim.rewardItemConfigId;
        });
        if (entry != entries.end()) history.push_back({claim, *entry});
    }
    return history;
}

std::vector<RewardItemData> RewardStateModel::GetRewardHistory(const std::string& rewardConfigId) const {
    std::vector<RewardItemData> claims;
    for (auto& item : History(rewardConfigId)) claims.push_back(std::move(item.claim));
    return claims;
}

std::vector<RewardItemConfigData> RewardStateModel::GetRewardItemHistory(const std::string& rewardConfigId) const {
    std::vector<RewardItemConfigData> entries;
    for (auto& item : History(rewardConfigId)) entries.push_back(std::move(item.entry));
    return entries;
}

std::vector<std::int32_t> RewardStateModel::GetRewardIndexHistory(const std::string& rewardConfigId) const {
    std::vector<std::int32_t> indexes;
    for (const auto& item : History(rewardConfigId)) indexes.push_back(item.entry.index);
    return indexes;
}

// The result 0 is ambiguous: it can mean no claim at all or a last claim on the entry with index
// 0. GetLastReward tells the two apart.
std::int32_t RewardStateModel::GetLastRewardIndex(const std::string& id) const {
    const auto indexes = GetRewardIndexHistory(id);
    return indexes.empty() ? 0 : indexes.back();
}

std::shared_ptr<RewardItemConfigData> RewardStateModel::GetLastReward(const std::string& rewardConfigId) const {
    auto history = History(rewardConfigId);
    if (history.empty()) return nullptr;
    return std::make_shared<RewardItemConfigData>(std::move(history.back().entry));
}

std::string RewardStateModel::GetLastRewardedDate(const std::string& rewardConfigId) const {
    const auto history = History(rewardConfigId);
    return history.empty() ? std::string(NeverClaimedDate) : history.back().claim.rewardDate;
}

int RewardStateModel::RewardSkip(const std::string& rewardConfigId) const {
    // An id without a row does not stop here: it goes on like an Advent schedule, gets no delays
    // and ends in the logged return of 0.
    if (rewardConfigModel->GetById(rewardConfigId) && rewardConfigModel->GetRewardType(rewardConfigId) != RewardType::Advent)
        return 1;

    const std::string lastText = GetLastRewardedDate(rewardConfigId);
    DateTime last;
    try {
        last = serverTime->ToLocal(lastText);
    } catch (const engine::FormatException&) {
        // A damaged claim date must not stop the schedule: count from the never-claimed date.
        logger.LogError(class_, "RewardSkip - the claim date \"" + lastText + "\" of " + rewardConfigId +
                                    " cannot be read; counting from " + NeverClaimedDate);
        last = serverTime->ToLocal(std::string_view(NeverClaimedDate));
    }
    const DelayType delayType = rewardConfigModel->GetDelayType(rewardConfigId);
    DateTime now = serverTime->GetLocalTime();
    if (delayType == DelayType::Days) now = serverTime->GetDateStart(now);
    const TimeSpan passed = now - last;

    const auto delays = rewardConfigModel->GetDelays(rewardConfigId);
    if (delays.size() != 1) {
        logger.LogError(class_, engine::TextFormat::Format("RewardConfigId {0} is Advent but has more than one delay or "
                                                           "none at all, set to only have one delay value",
                                                           rewardConfigId));
        return 0;
    }
    const TimeSpan unit =
        delayType == DelayType::Days ? TimeSpan::FromDays(delays[0]) : TimeSpan::FromHours(delays[0]);
    // Whole delays only, as the division drops the rest: with a delay of 24 hours, 50 hours give
    // 2. A delay of 0 would divide by zero, so it counts as 0 units and the clamp below raises it
    // to 1.
    const std::int64_t units = unit.Ticks() == 0 ? 0 : passed.Ticks() / unit.Ticks();
    // The lower bound makes a claim after 5 of 24 hours, or a last claim dated in the future,
    // still advance by one entry. The upper bound keeps the cast to int in range.
    return static_cast<int>(std::clamp<std::int64_t>(units, 1, INT32_MAX));
}

std::shared_ptr<RewardItemConfigData> RewardStateModel::NextReward(const std::string& rewardConfigId) const {
    const auto entries = rewardItemConfigModel->GetRewards(rewardConfigId);
    if (entries.empty()) {
        logger.LogError(class_, "NextReward - the reward schedule " + rewardConfigId + " has no entries");
        return nullptr;
    }
    const auto last = GetLastReward(rewardConfigId);
    const auto count = static_cast<std::int64_t>(entries.size());
    if (last) {
        // The step starts from the place in the sorted list, not from the index field, so gaps in
        // the indexes do no harm: with indexes 1, 2, 5 the entry after 2 is the one with 5.
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&](const RewardItemConfigData& item) { return item.id == last->id; });
        if (found != entries.end()) {
            const std::int64_t position = (found - entries.begin()) + static_cast<std::int64_t>(RewardSkip(rewardConfigId));
            // An Advent schedule that runs past its end starts over at the first entry instead of
            // wrapping by the remainder. With 5 entries and the last claim at position 3, a skip
            // of 1 gives position 4, while a skip of 2 or of 4 gives the first entry.
            if (rewardConfigModel->GetRewardType(rewardConfigId) == RewardType::Advent)
                return std::make_shared<RewardItemConfigData>(position < count ? entries[position] : entries.front());
            // Other schedules go round: with 5 entries, position 4 plus 1 is 5, and 5 % 5 leads
            // back to position 0.
            return std::make_shared<RewardItemConfigData>(entries[position % count]);
        }
    }
    return std::make_shared<RewardItemConfigData>(entries.front());
}

bool RewardStateModel::ClaimReward(const std::string& rewardConfigId, const std::string& rewardItemConfigId) {
    if (!data_) {
        logger.LogError(class_, "ClaimReward - there is no reward state row to record the claim of " + rewardItemConfigId);
        return false;
    }
    // Dated now on the clock. ToServerString(GetLocalTime()) would take the time counted since the
    // last server time off again and date the claim back to that server time, so a timed schedule
    // could be claimed again before its delay had passed.
    RewardItemData claim(rewardItemConfigId, rewardConfigId, serverTime->GetAsServerString());
    auto& claims = data_->rewards;
    // The test needs its own pass because a repeat removes more than the matching claim: after
    // claims of A, B and C, a second claim of A leaves just the new A.
    const bool again = std::any_of(claims.begin(), claims.end(), [&](const RewardItemData& item) {
        return item.rewardConfigId == rewardConfigId && item.rewardItemConfigId == rewardItemConfigId;
    });
    if (again) std::erase_if(claims, [&](const RewardItemData& item) { return item.rewardConfigId == rewardConfigId; });
    // Appending keeps the newest claim last, which is what the last reward and the last date are
    // read from.
    claims.push_back(std::move(claim));
    return Save();
}

void RewardStateModel::ResetRewards(const std::string& rewardConfigId) {
    if (!data_) return;
    // This also removes claims whose entry no longer belongs to the schedule, which the history
    // queries leave out.
    std::erase_if(data_->rewards, [&](const RewardItemData& item) { return item.rewardConfigId == rewardConfigId; });
}

}  // namespace Zintar
