#pragma once
// The best stored play of every level, one "level_state" row per level.
// Lookups hand out copies; a level never played reads as an empty row.
#include <memory>
#include <string>

#include "data/models/SharedStateModel.h"
#include "contracts/economy/GameElementData.h"
#include "economy/levels/LevelStateData.h"
#include "contracts/gameplay/Game.h"

namespace Zintar {

class LevelStateModel : public SharedStateModel<LevelStateData> {
public:
    using SharedStateModel::SharedStateModel;

    // A copy of the level's row; a new row with that id (not stored) when there is none.
    LevelStateData GetLevel(const std::string& levelConfigId) const;
    // Stores the whole row (marked for the next sync) and reloads the rows; false when the
    // write failed, which leaves the stored row as it was.
    bool SetLevel(const LevelStateData& level);
    // A copy of the first progress entry of the level keyed by the progress key's name;
    // a new State element with that key and value 0 when the level or the entry is missing.
    std::shared_ptr<GameElementData> GetLevelProgress(const std::string& levelConfigId, GameBase::LevelProgress key) const;
};

}  // namespace Zintar
