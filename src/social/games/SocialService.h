#pragma once
// The platform games service over the SDK's social service (IVexaSocial,
// VexaMgr::GetSocial): every operation is passed on unchanged, and the
// hub's sign-in and sign-out events are passed to the listeners subscribed
// at the time of each event.
//
// Rules:
// - The SDK service is taken once, at set-up; IsAuthenticated asks the
//   manager again while it has none. Without one, operations do nothing,
//   IsAuthenticated is false and SocialId empty.
// - The hub subscriptions end with the service.
#include <map>
#include <memory>

#include "contracts/social/ISocialService.h"
#include "vexa/core/IVexaService.h"
#include "vexa/core/VexaEvent.h"

namespace Zintar {

class SocialService final : public ISocialService {
public:
    SocialService() = default;
    ~SocialService() override;
    SocialService(const SocialService&) = delete;
    SocialService& operator=(const SocialService&) = delete;

    void PostConstruct() { SetUp(); }
    // Takes the SDK service (the manager's, or the one given) and subscribes to the hub's events. Once.
    void SetUp();
    void SetUp(std::shared_ptr<Plugins::Vexa::IVexaSocial> social);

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
    bool IsAuthenticated() const override;
    std::string SocialId() const override;

private:
    void RaiseAuthenticate(bool success);
    void RaiseSignOut();

    mutable std::shared_ptr<Plugins::Vexa::IVexaSocial> social_;
    std::map<ListenerId, std::function<void(bool)>> onAuthenticate_;
    std::map<ListenerId, std::function<void()>> onSignOut_;
    ListenerId next_ = 0;
    bool setUp_ = false;
    Plugins::Vexa::ListenerList<std::function<void(bool)>>::Id hubAuthenticate_ = 0;
    Plugins::Vexa::ListenerList<std::function<void()>>::Id hubSignOut_ = 0;
};

}  // namespace Zintar
