#pragma once
// The friends the game server knows for the player, and their best scores
// per level. Both arrive from the server only; the device never writes them:
//   "relationship_state"        one row per friend (the model sync's download)
//   "relationship_score_state"  one row per level (the friends' scores request)
//
// Reading is lenient: a missing or null key keeps its default, an id given
// as a number reads as its decimal text (the server may send either).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/models/ISharedData.h"
#include "economy/state/ProgressStateData.h"
#include "presentation/assets/AssetData.h"
#include "social/state/SocialNetworkData.h"

namespace Zintar {

class RelationshipStateData final : public SharedData<RelationshipStateData> {
public:
    static constexpr const char* TableName = "relationship_state";

    // The friend's server player id.
    std::string id;
    // Entry 0 is taken as the Facebook account.
    std::vector<SocialNetworkData> socialNetworks;
    std::string name;
    // None when the row has no progress record.
    std::optional<ProgressStateData> progress;
    // None when the row has no picture entry.
    std::optional<AssetData> image;
    // Carried, not read by the device.
    int requestCount = 0;
    std::string timeFromLastRequest;

    std::string GetTableName() const override { return TableName; }
    std::string GetId() const override { return id; }
    std::string ToLogString() const override;
};

void to_json(nlohmann::json& json, const RelationshipStateData& data);
void from_json(const nlohmann::json& json, RelationshipStateData& data);

struct ScoreData {
    std::string playerId;
    int score = 0;

    ScoreData() = default;
    ScoreData(std::string playerId, int score) : playerId(std::move(playerId)), score(score) {}
    // "[ScoreData: playerId={0}, score={1}]"
    std::string ToString() const;
    bool operator==(const ScoreData&) const = default;
};

void to_json(nlohmann::json& json, const ScoreData& data);
void from_json(const nlohmann::json& json, ScoreData& data);

class RelationshipScoreStateData final : public SharedData<RelationshipScoreStateData> {
public:
    static constexpr const char* TableName = "relationship_score_state";

    // The level's config id.
    std::string id;
    std::vector<ScoreData> scores;

    std::string GetTableName() const override { return TableName; }
    std::string GetId() const override { return id; }
    std::string ToLogString() const override;
};

void to_json(nlohmann::json& json, const RelationshipScoreStateData& data);
void from_json(const nlohmann::json& json, RelationshipScoreStateData& data);

}  // namespace Zintar
