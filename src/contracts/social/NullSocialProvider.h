#pragma once
// The platform game service where none is configured: never signs in; each
// call writes one debug line under the module "NullSocialProvider".
#include "contracts/social/ISocialService.h"

namespace Zintar {

class NullSocialProvider final : public ISocialService {
public:
    void Init() override;
    bool IsAuthenticated() const override { return false; }
    std::string SocialId() const override { return {}; }
    void ReportProgress(const std::string& achievementId, double progress) override;
    void SetPlayerScore(const std::string& leaderboardId, std::int64_t score) override;
};

}  // namespace Zintar
