#pragma once
// The platform games service (Google Play games service on Android, Game
// Center elsewhere): sign-in, achievements, leaderboards and their screens.
#include <cstdint>
#include <functional>
#include <string>

namespace Zintar {

class ISocialService {
public:
    using ListenerId = int;

    virtual ~ISocialService() = default;
    // The sign-in result (success); listeners subscribed at the time of a result hear it.
    virtual ListenerId AddOnAuthenticate(std::function<void(bool)> listener) = 0;
    virtual void RemoveOnAuthenticate(ListenerId id) = 0;
    virtual ListenerId AddOnSignOut(std::function<void()> listener) = 0;
    virtual void RemoveOnSignOut(ListenerId id) = 0;
    virtual void SignOut() = 0;
    // Starts the platform service (it signs in silently); the start-up calls it when social features are allowed.
    virtual void Init() = 0;
    // An interactive sign-in.
    virtual void Authenticate() = 0;
    // Progress of an achievement in percent.
    virtual void ReportProgress(const std::string& achievementId, double progress) = 0;
    virtual void ResetAllAchievements() = 0;
    virtual void SetPlayerScore(const std::string& leaderboardId, std::int64_t score) = 0;
    virtual void ShowLeaderboard() = 0;
    virtual void ShowAchievements() = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual std::string SocialId() const = 0;
};

}  // namespace Zintar
