/*
 * Sends each action to one helper that writes a fixed debug line. Arguments are dropped and no
 * state is kept, so the calls can come in any order and as often as the caller likes.
 */
#include "contracts/social/NullSocialNetworkProvider.h"

#include "foundation/logging/CoreLogger.h"

namespace Zintar {

namespace {
void Line(const char* text) { CoreLogger::LogDebug("NullSocialNetworkProvider", text); }
}  // namespace

void NullSocialNetworkProvider::Init() { Line("Init"); }
void NullSocialNetworkProvider::Login() { Line("Login"); }
void NullSocialNetworkProvider::Logout() { Line("Logout"); }
// Unlike the contract's note for GetFriendList and Publish, neither throws here; both just log
// like the rest.
void NullSocialNetworkProvider::GetFriendList() { Line("GetFriendList"); }
void NullSocialNetworkProvider::Publish() { Line("Publish"); }
void NullSocialNetworkProvider::RequestPhoto(const std::string&, int, int) { Line("RequestPhoto"); }
void NullSocialNetworkProvider::FacebookNotificationRequest(const std::string&, const std::string&, const std::string&,
                                                            const std::vector<std::string>&) {
    // This text differs from the method's name, so search the log for it instead.
    Line("RecommendToFriends");
}
void NullSocialNetworkProvider::GetPermissions() { Line("GetPermissions"); }
void NullSocialNetworkProvider::InviteFriends() { Line("InviteFriends"); }

}  // namespace Zintar
