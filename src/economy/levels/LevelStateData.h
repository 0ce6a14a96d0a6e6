#pragma once
// The player's best stored play of one level: one row of "level_state".
// Copies are deep: every list of a copy holds copies of the entries.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/models/ISharedData.h"
#include "economy/catalogue/ItemData.h"
#include "contracts/economy/GameElementData.h"
#include "contracts/levelflow/MatchStatus.h"

namespace Zintar {

class LevelStateData final : public SharedData<LevelStateData> {
public:
    // The level config id; the row's id.
    std::string id;
    std::int32_t score = 0;
    std::int32_t xpGained = 0;
    MatchStatus status = MatchStatus::Lost;
    std::vector<ItemData> itemsInUse;
    // "LEVEL_STARS" (0 to 3) and "LEVEL_SCORE" entries of that play.
    GameElementList progress;
    GameElementList currenciesEarned;
    GameElementList properties;

    LevelStateData() = default;
    explicit LevelStateData(std::string id) : id(std::move(id)) {}
    LevelStateData(const LevelStateData& other);
    LevelStateData& operator=(const LevelStateData& other);
    LevelStateData(LevelStateData&&) noexcept = default;
    LevelStateData& operator=(LevelStateData&&) noexcept = default;

    std::string GetTableName() const override { return "level_state"; }
    std::string GetId() const override { return id; }
    // "[LevelSharedData: LevelConfigId={0}, Score={1}, XpGained={2}, Status={3}, ItemsInUse={4},
    // Progress={5}, CurrenciesEarned={6}, Properties={7}]"
    std::string ToLogString() const override;
};

// The member's name ("Lost" ... "Won"); for a value without a member, its number.
std::string ToString(MatchStatus status);

// JSON: the field names as keys, the status as its number; missing or null keys keep the defaults.
void to_json(nlohmann::json& json, const LevelStateData& data);
void from_json(const nlohmann::json& json, LevelStateData& data);

}  // namespace Zintar
