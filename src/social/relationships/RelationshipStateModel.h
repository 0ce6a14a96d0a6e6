#pragma once
// The friends' rows ("relationship_state") and the friends' scores per level
// ("relationship_score_state"), read-only on the device: the server sends
// them (the model sync's download; the social sync's scores request) and
// the models reload after each sync that names their table.
//
// Rules:
// - Look-ups by friend id use the first row with that id. A friend with no
//   row, no network entry, no progress or no picture answers "" or 0.
// - After "relationship_state" was synchronised, RelationshipStateModel logs
//   "Received new relationship data" and raises RelationshipsUpdateSignal.
// - GetNextFriendByScore: among the friends at or above the player's top
//   score, the lowest (the last of equal ones in row order); else among those
//   below, the highest (the first of equal ones); none without friends.
// - GetScores hands out a new list of copies; none when the level has no row.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contracts/social/SocialSignals.h"
#include "data/models/SharedStateModel.h"
#include "economy/state/ProgressStateModel.h"
#include "social/relationships/RelationshipStateData.h"

namespace ioc {
class Injector;
}

namespace Zintar {

class RelationshipStateModel final : public SharedStateModel<RelationshipStateData> {
public:
    std::shared_ptr<ProgressStateModel> progressStateModel;
    std::shared_ptr<RelationshipsUpdateSignal> relationshipsUpdateSignal;

    using SharedStateModel::SharedStateModel;
    void Inject(ioc::Injector& in);

    int GetFriendCount() const { return static_cast<int>(sharedStateItems_.size()); }
    std::string GetFriendName(const std::string& id) const;
    int GetFriendMaxLevel(const std::string& id) const;
    int GetFriendTopScore(const std::string& id) const;
    std::string GetFriendImage(const std::string& id) const;
    std::string GetFriendFBNetworkId(const std::string& id) const;
    std::optional<RelationshipStateData> GetNextFriendByScore() const;

    bool ValidateAfterSync() override;

private:
    const RelationshipStateData* Find(const std::string& id) const;
};

class RelationshipScoreStateModel final : public SharedStateModel<RelationshipScoreStateData> {
public:
    using SharedStateModel::SharedStateModel;

    std::optional<std::vector<ScoreData>> GetScores(const std::string& levelConfigId) const;
    std::string GetTableName() const { return RelationshipScoreStateData::TableName; }
};

}  // namespace Zintar
