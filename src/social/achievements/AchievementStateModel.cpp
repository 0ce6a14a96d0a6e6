/*
 * Finds achievement records by key in the loaded row and creates one on demand. The progress and
 * status getters go through Find and add nothing, whereas GetAchievementTrackerData may extend the
 * row and save it.
 */
#include "social/achievements/AchievementStateModel.h"

namespace Zintar {

std::shared_ptr<AchievementTrackerData> AchievementStateModel::Find(const std::string& key) const {
    if (!data_) return nullptr;
    const auto found = data_->achievements.find(key);
    return found == data_->achievements.end() ? nullptr : found->second;
}

std::shared_ptr<AchievementTrackerData> AchievementStateModel::GetAchievementTrackerData(const std::string& key) {
    if (auto record = Find(key)) return record;
    // A row that could not be read starts afresh; its next save replaces it.
    if (!data_) data_.emplace();
    auto record = std::make_shared<AchievementTrackerData>();
    record->id = key;
    // The same record object goes into the index and the values list, and key and record are
    // pushed together so their positions still pair up when Initialize rebuilds the index.
    data_->achievements.emplace(key, record);
    data_->achievementKeys.push_back(key);
    data_->achievementValues.push_back(record);
    // A failed save is only logged; the caller still gets the record, which stays in the row in
    // memory.
    if (!Save()) logger.LogError(class_, "could not save the new achievement record of " + key);
    return record;
}

bool AchievementStateModel::SaveAchievementProgress() { return Save(); }

int AchievementStateModel::GetAchievementProgress(const std::string& key) const {
    const auto record = Find(key);
    return record ? record->progress : 0;
}

bool AchievementStateModel::GetAchievementStatus(const std::string& key) const {
    const auto record = Find(key);
    return record ? record->isDone : false;
}

void AchievementStateModel::PerformAfterSync() {
    if (data_) data_->Initialize();
}

}  // namespace Zintar
