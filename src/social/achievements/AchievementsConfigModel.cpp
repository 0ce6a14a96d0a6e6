/*
 * Scans the rows in their loaded order, so an "all" row standing before a "google" row of the same
 * name wins on Android.
 */
#include "social/achievements/AchievementsConfigModel.h"

#include "social/achievements/StoreType.h"

namespace Zintar {

std::string AchievementsConfigModel::GetAchievementId(const std::string& name) const {
    const std::string store = RunningStoreType();
    for (const auto& config : configs_)
        if (config.name == name && (config.store == store || config.store == "all")) return config.achievementId;
    return {};
}

}  // namespace Zintar
