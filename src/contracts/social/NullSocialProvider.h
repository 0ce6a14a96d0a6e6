#pragma once
// The platform games service where none is configured: keeps its listeners
// but never calls them, never signs in (IsAuthenticated false, SocialId
// empty); each call writes one debug line under the module
// "NullSocialProvider".
#include <map>

#include "contracts/social/ISocialService.h"

namespace Zintar {

class NullSocialProvider final : public ISocialService {
public:
    ListenerId AddOnAuthenticate(std::function<void(bool)> listener) override;
    void RemoveOnAuthenticate(ListenerId id) override { onAuthenticate_.erase(id); }
    ListenerId AddOnSignOut(std::function<void()> listener) override;
    void RemoveOnSignOut(ListenerId id) override { onSignOut_.erase(id); }
    void SignOut() override;
    void Init() override;
    void Authenticate() override;
    void ReportProgress(const std::string& achievementId, double progress) override;
    void ResetAllAchievements() override;
    void SetPlayerScore(const std::string& leaderboardId, std::int64_t score) override;
    void ShowLeaderboard() override;
    void ShowAchievements() override;
    bool IsAuthenticated() const override { return false; }
    std::string SocialId() const override { return {}; }

private:
    std::map<ListenerId, std::function<void(bool)>> onAuthenticate_;
    std::map<ListenerId, std::function<void()>> onSignOut_;
    ListenerId next_ = 0;
};

}  // namespace Zintar
