#include "contracts/social/NullSocialNetworkProvider.h"

#include "foundation/logging/CoreLogger.h"

namespace Zintar {

void NullSocialNetworkProvider::Init() { CoreLogger::LogDebug("NullSocialNetworkProvider", "Init"); }
void NullSocialNetworkProvider::Login() { CoreLogger::LogDebug("NullSocialNetworkProvider", "Login"); }
void NullSocialNetworkProvider::FacebookNotificationRequest(const std::string&, const std::string&, const std::string&,
                                                            const std::vector<std::string>&) {
    CoreLogger::LogDebug("NullSocialNetworkProvider", "RecommendToFriends");
}
void NullSocialNetworkProvider::InviteFriends() { CoreLogger::LogDebug("NullSocialNetworkProvider", "InviteFriends"); }

}  // namespace Zintar
