/*
 * Gives the stations of one hill their global level numbers and adds them to the shared list,
 * whose length carries the count from hill to hill. Hills must therefore be numbered in the order
 * the player climbs them.
 */
#include "map/board/MapPrefabElement.h"

#include <string>

namespace Zintar {

void MapPrefabElement::SetLevelNumbers(int door, std::vector<engine::Ref<LevelStation>>& allLevels,
                                       std::vector<engine::Ref<LevelStation>>& allGates,
                                       const std::vector<int>& gateIndexes) {
    (void)allGates;
    (void)gateIndexes;
    constexpr int levelsPerDoor = 20;
    // A hill described without a station list takes its stations in child order.
    if (levels.empty())
        for (auto* station : GetComponentsInChildren<LevelStation>(true)) levels.emplace_back(station);
    for (auto& ref : levels) {
        LevelStation* station = ref.Get();
        if (!station) continue;
        // Must come before the numbering, since it finds the label written below.
        station->ResolveParts();
        // With door 2 and 5 stations already listed, the index is 20 + 5 = 25 and the label reads
        // 26.
        station->levelindex = levelsPerDoor * (door - 1) + static_cast<int>(allLevels.size());
        if (auto* label = station->buttonText.Get()) label->text = std::to_string(station->levelindex + 1);
        allLevels.push_back(ref);
    }
}

}  // namespace Zintar
