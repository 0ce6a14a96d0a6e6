#pragma once
// The social sync as the map and the level's friends' list hold it: fresh
// friends' scores for a level, and a rebuild of the friend relationships on
// the game server. Both return at once; the answers arrive as signals
// (RelationshipsScoresUpdateSignal) and rows of the next download.
#include <string>

namespace Zintar {

class ISocialSync {
public:
    virtual ~ISocialSync() = default;
    // Fetches the friends' scores of one level when they are missing or old.
    virtual void RefreshRelationsScores(const std::string& levelConfigId) = 0;
    virtual void RefreshRelationships() = 0;
};

}  // namespace Zintar
