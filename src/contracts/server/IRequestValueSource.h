#pragma once
// What the request layer reads from the social and event models when it
// builds a request: the player's name (event registration) and the player's
// bucket and score in an event (the event leaderboards; 0 for an event the
// player has not joined). The owner of those models provides it.
#include <string>

namespace Zintar {

class IRequestValueSource {
public:
    virtual ~IRequestValueSource() = default;
    virtual std::string PlayerName() = 0;
    virtual int EventBucket(const std::string& eventId) = 0;
    virtual int EventScore(const std::string& eventId) = 0;
};

}  // namespace Zintar
