#pragma once
// Signals of the social network login.
#include <memory>
#include <string>

#include "platform/ioc/Signal.h"
#include "contracts/social/SocialNetwork.h"

namespace engine {
class Texture2D;
}

namespace Zintar {

struct SocialNetworkInitSignal final : ioc::Signal<> {};
// Logged in, and the user id.
struct SocialNetworkLoginCompletedSignal final : ioc::Signal<bool, std::string> {};
// The user id and the downloaded picture.
struct SocialNetworkPhotoSignal final : ioc::Signal<std::string, std::shared_ptr<engine::Texture2D>> {};
// Success and the message.
struct SocialNetworkAppRequestSignal final : ioc::Signal<bool, std::string> {};
struct SocialNetworkUserNameReadySignal final : ioc::Signal<std::string> {};
struct SocialNetworkUserEmailReadySignal final : ioc::Signal<std::string> {};
struct SocialNetworkServerVerificationCompleteSignal final : ioc::Signal<SocialNetwork> {};

}  // namespace Zintar
