/*
 * Answers questions about friends and level scores by scanning the rows the shared-state base
 * holds in sharedStateItems_. The friend getters go through Find and turn a missing row or part
 * into an empty text or 0, so a caller cannot tell an unknown friend from one without data. The
 * player's own progress is read only to pick the next friend by score.
 */
#include "social/relationships/RelationshipStateModel.h"

#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

void RelationshipStateModel::Inject(ioc::Injector& in) {
    SharedStateModel::Inject(in);
    in.IntoOptional(progressStateModel);
    in.IntoOptional(relationshipsUpdateSignal);
}

// The pointer leads into sharedStateItems_ and holds only until the rows are reloaded, so the
// getters copy what they need at once.
const RelationshipStateData* RelationshipStateModel::Find(const std::string& id) const {
    for (const auto& row : sharedStateItems_)
        if (row.id == id) return &row;
    return nullptr;
}

std::string RelationshipStateModel::GetFriendName(const std::string& id) const {
    const auto* row = Find(id);
    return row ? row->name : std::string();
}

int RelationshipStateModel::GetFriendMaxLevel(const std::string& id) const {
    const auto* row = Find(id);
    return row && row->progress ? row->progress->maxLevel : 0;
}

int RelationshipStateModel::GetFriendTopScore(const std::string& id) const {
    const auto* row = Find(id);
    return row && row->progress ? row->progress->topScore : 0;
}

std::string RelationshipStateModel::GetFriendImage(const std::string& id) const {
    const auto* row = Find(id);
    return row && row->image ? row->image->value.value_or("") : std::string();
}

std::string RelationshipStateModel::GetFriendFBNetworkId(const std::string& id) const {
    const auto* row = Find(id);
    const std::string networkId = row && !row->socialNetworks.empty() ? row->socialNetworks[0].id : std::string();
    logger.Log(class_, "Friend State " + networkId);
    return networkId;
}

std::optional<RelationshipStateData> RelationshipStateModel::GetNextFriendByScore() const {
    if (sharedStateItems_.empty()) {
        logger.Log(class_, "RelationshipStateModel.GetNextFriendByScore - Could not find any friends");
        return std::nullopt;
    }
    const int own = progressStateModel ? progressStateModel->GetTopScore() : 0;
    auto top = [](const RelationshipStateData& row) { return row.progress ? row.progress->topScore : 0; };
    const RelationshipStateData* above = nullptr;
    const RelationshipStateData* below = nullptr;
    for (const auto& row : sharedStateItems_) {
        const int score = top(row);
        // One pass keeps the closest row on each side: own 500 with friends at 300, 450, 620 and
        // 900 ends with above at 620 and below at 450, and 620 wins.
        if (score >= own) {
            if (!above || score <= top(*above)) above = &row;
        } else if (!below || score > top(*below)) {
            below = &row;
        }
    }
    // The list is not empty here and each row goes to one side, so below is set whenever above is
    // null.
    return above ? *above : *below;
}

bool RelationshipStateModel::ValidateAfterSync() {
    // The base step runs first, so that listeners of the signal query the model after it.
    SharedStateModel::ValidateAfterSync();
    logger.Log(class_, "Received new relationship data");
    if (relationshipsUpdateSignal) relationshipsUpdateSignal->Dispatch();
    return true;
}

std::optional<std::vector<ScoreData>> RelationshipScoreStateModel::GetScores(const std::string& levelConfigId) const {
    for (const auto& row : sharedStateItems_)
        if (row.id == levelConfigId) return row.scores;
    return std::nullopt;
}

}  // namespace Zintar
