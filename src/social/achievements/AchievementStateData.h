#pragma once
// The player-state row "achievementState": the progress of every achievement
// the game has tracked. Stored as two parallel lists ("achievementKeys" and
// "achievementValues"); the index from key to record is rebuilt from them
// (Initialize) and never stored. Index and lists hold the same record objects,
// so a change made through one is seen through the other; copies of the state
// share those records too.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/models/IStateData.h"

namespace Zintar {

// The progress of one achievement; `id` is the achievement's key.
struct AchievementTrackerData {
    std::string id;
    int progress = 0;
    bool isDone = false;
};

void to_json(nlohmann::json& json, const AchievementTrackerData& data);
void from_json(const nlohmann::json& json, AchievementTrackerData& data);

class AchievementStateData final : public IStateData {
public:
    std::vector<std::string> achievementKeys;
    std::vector<std::shared_ptr<AchievementTrackerData>> achievementValues;
    // Key -> record, over the two lists.
    std::map<std::string, std::shared_ptr<AchievementTrackerData>> achievements;

    // Rebuilds the index: each key with the record at its position. A key that
    // stands twice keeps its first record; unpaired entries are left out.
    void Initialize();

    std::string GetStateName() const override { return "achievementState"; }
    // "[achievements={0}]" with the index.
    std::string ToLogString() const override;
    // New lists and index holding the same record objects.
    std::unique_ptr<IStateData> Clone() const override;
};

// JSON: "achievementKeys" and "achievementValues"; the index is not written.
// Reading builds the index; a null record reads as a new one of its key.
void to_json(nlohmann::json& json, const AchievementStateData& data);
void from_json(const nlohmann::json& json, AchievementStateData& data);

}  // namespace Zintar
