#pragma once
// What the request layer reads from the social and event models when it
// builds a request: the player's name (event registration) and the player's
// bucket and score in an event (the event leaderboards; 0 for an event the
// player has not joined), and the value of the player's profile image (the
// team requests; empty when the player has none). The owner of those models
// provides it.
#include <string>

namespace Zintar {

class IRequestValueSource {
public:
    virtual ~IRequestValueSource() = default;
    virtual std::string PlayerName() = 0;
    virtual int EventBucket(const std::string& eventId) = 0;
    virtual int EventScore(const std::string& eventId) = 0;
    // A source that keeps no profile image answers empty text.
    virtual std::string ProfileImage() { return {}; }
};

}  // namespace Zintar
