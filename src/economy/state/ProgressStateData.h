#pragma once
// The player's overall progress, the row "progressState": the highest level
// won, experience and rank, the best single-match score and named counters
// ("LEVEL_STARS", "LEVEL_SCORE", the keys of granted State elements).
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "data/models/IStateData.h"
#include "contracts/economy/GameElementData.h"

namespace Zintar {

class ProgressStateData final : public StateData<ProgressStateData> {
public:
    std::int32_t maxLevel = 0;
    std::int32_t xp = 0;
    std::int32_t topScore = 0;
    std::int32_t rankIndex = 0;
    GameElementList progress;

    ProgressStateData() = default;
    // Copies hold copies of the counters.
    ProgressStateData(const ProgressStateData& other);
    ProgressStateData& operator=(const ProgressStateData& other);
    ProgressStateData(ProgressStateData&&) = default;
    ProgressStateData& operator=(ProgressStateData&&) = default;

    std::string GetStateName() const override { return "progressState"; }
    // "ProgressStateData: Progress:[...], maxLevel:{1}, rank:{2}, xp:{3}, topScore:{4}"
    std::string ToLogString() const override;
};

// JSON: the field names as keys; a missing key keeps its default.
void to_json(nlohmann::json& json, const ProgressStateData& data);
void from_json(const nlohmann::json& json, ProgressStateData& data);

}  // namespace Zintar
