#pragma once
// The root component of one map hill: its level stations bottom to top, its
// height in the map's units and the offset added to its vertical position.
#include <vector>

#include "map/board/LevelStation.h"
#include "platform/engine/Component.h"

namespace Zintar {

class MapPrefabElement final : public engine::CopyableComponent<MapPrefabElement> {
public:
    std::vector<engine::Ref<LevelStation>> levels;
    float height = 0;
    float heightOffset = 0;

    // Numbers the stations of door `door` (1-based) after those already in
    // `allLevels` and appends them. The gate list and positions are handed in
    // but not used: gates are not registered here.
    void SetLevelNumbers(int door, std::vector<engine::Ref<LevelStation>>& allLevels,
                         std::vector<engine::Ref<LevelStation>>& allGates, const std::vector<int>& gateIndexes);

    void RemapReferences(const engine::CloneMap& map) override {
        for (auto& station : levels) map.Remap(station);
    }
};

}  // namespace Zintar
