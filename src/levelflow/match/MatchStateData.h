#pragma once
// The record of one play of a level: the player-state row "matchState". It
// holds the level played with its seed and the players of the match (the game
// only ever has the local one) with their score, progress entries, earned
// currencies, experience, items in use and status.
//
// Copies are deep: a copy's lists hold copies of the entries; a player's
// `actions` are not copied (a copy starts with none).
#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "contracts/economy/GameElementData.h"
#include "contracts/levelflow/MatchStatus.h"
#include "data/models/IStateData.h"
#include "economy/catalogue/ItemData.h"
#include "social/state/SocialStateData.h"

namespace Zintar {

enum class PlayerType : std::int32_t { Local = 0, Remote = 1 };

class LevelMatchData {
public:
    // The played level's id; none when the match was started without a level.
    std::optional<std::string> levelConfigId;
    std::int32_t seed = 0;

    LevelMatchData Clone() const { return *this; }
    // "[LevelMatchData: LevelConfigId={0}, Seed={1}]"
    std::string ToString() const;
};

class PlayerMatchData {
public:
    SocialStateData playerProfile;
    PlayerType playerType = PlayerType::Local;
    GameElementList currenciesEarned;
    std::int32_t xpGained = 0;
    std::int32_t score = 0;
    GameElementList progress;
    std::vector<ItemData> itemsInUse;
    MatchStatus matchStatus = MatchStatus::Lost;
    GameElementList properties;
    std::int32_t index = 0;
    // A free list nothing in the game fills; never stored, never copied.
    std::vector<std::any> actions;

    PlayerMatchData() = default;
    PlayerMatchData(const PlayerMatchData& other);
    PlayerMatchData& operator=(const PlayerMatchData& other);
    PlayerMatchData(PlayerMatchData&&) noexcept = default;
    PlayerMatchData& operator=(PlayerMatchData&&) noexcept = default;

    PlayerMatchData Clone() const { return *this; }
    std::string ToString() const;
};

class MatchStateData final : public StateData<MatchStateData> {
public:
    std::vector<PlayerMatchData> playersMatchData;
    // None until the first match starts.
    std::optional<LevelMatchData> levelMatchData;

    std::string GetStateName() const override { return "matchState"; }
    // "MatchStateData: LevelData:{0}, Players:{1}"
    std::string ToLogString() const override;
};

// JSON: the field names as keys, enumerations as numbers; missing or null keys keep the defaults.
void to_json(nlohmann::json& json, const LevelMatchData& data);
void from_json(const nlohmann::json& json, LevelMatchData& data);
void to_json(nlohmann::json& json, const PlayerMatchData& data);
void from_json(const nlohmann::json& json, PlayerMatchData& data);
void to_json(nlohmann::json& json, const MatchStateData& data);
void from_json(const nlohmann::json& json, MatchStateData& data);

}  // namespace Zintar
