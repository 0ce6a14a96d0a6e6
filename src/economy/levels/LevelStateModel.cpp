/*
 * Searches the loaded rows from the front and passes writes on to the base class's Save.
 */
#include "economy/levels/LevelStateModel.h"

namespace Zintar {

LevelStateData LevelStateModel::GetLevel(const std::string& levelConfigId) const {
    for (const auto& level : sharedStateItems_)
        if (level.id == levelConfigId) return level;
    return LevelStateData(levelConfigId);
}

bool LevelStateModel::SetLevel(const LevelStateData& level) { return Save(level); }

std::shared_ptr<GameElementData> LevelStateModel::GetLevelProgress(const std::string& levelConfigId,
                                                                   GameBase::LevelProgress key) const {
    const std::string name = ToString(key);
    for (const auto& level : sharedStateItems_) {
        if (level.id != levelConfigId) continue;
        for (const auto& entry : level.progress)
            if (entry && entry->key == name) return entry->Clone();
        // The first row with this id decides: when it lacks the entry, no later row is tried and
        // the zero element below is the answer.
        break;
    }
    return GameElementData::CreateState(name, 0);
}

}  // namespace Zintar
