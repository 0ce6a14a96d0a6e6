#pragma once
// The platform game service (sign-in, achievements, leaderboards).
#include <cstdint>
#include <string>

namespace Zintar {

class ISocialService {
public:
    virtual ~ISocialService() = default;
    // Sets up the platform game service; the start-up calls it when social features are allowed.
    virtual void Init() = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual std::string SocialId() const = 0;
    // An achievement's progress in percent; the service reports it only while signed in.
    virtual void ReportProgress(const std::string& achievementId, double progress) = 0;
    // Posts a score to a leaderboard; the service posts it only while signed in.
    virtual void SetPlayerScore(const std::string& leaderboardId, std::int64_t score) = 0;
};

}  // namespace Zintar
