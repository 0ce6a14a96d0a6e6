#pragma once
// The player-state model of "achievementState". Lookups hand out the record
// the model holds (not a copy): the trackers change progress on it, and the
// next save writes it. A key without a record gets a new one (progress 0, not
// done), added to the index and both lists and saved at once, so every key
// stands once in the stored lists.
#include <memory>
#include <string>

#include "data/models/StateModel.h"
#include "social/achievements/AchievementStateData.h"

namespace Zintar {

class AchievementStateModel final : public StateModel<AchievementStateData> {
public:
    using StateModel::StateModel;

    std::shared_ptr<AchievementTrackerData> GetAchievementTrackerData(const std::string& key);
    // Saves the whole row (marked for upload); false when the write failed.
    bool SaveAchievementProgress();
    // The record's progress; 0 when the key has no record.
    int GetAchievementProgress(const std::string& key) const;
    // The record's isDone; false when the key has no record.
    bool GetAchievementStatus(const std::string& key) const;

    void PerformAfterSync() override;

private:
    std::shared_ptr<AchievementTrackerData> Find(const std::string& key) const;
};

}  // namespace Zintar
