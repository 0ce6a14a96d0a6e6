/*
 * Each struct is a signal type of its own, and its template argument fixes what travels with it:
 * nothing for the sync's start and completion, a reason for a disconnect, and a text for a server
 * response.
 */
#pragma once
// Signals of the model sync and the request layer.
#include <memory>
#include <string>

#include "platform/ioc/Signal.h"
#include "contracts/server/FlowDisconnectReason.h"

namespace Zintar {

// A forward declaration is enough to name the shared pointer; code that reads the data needs the
// full class.
class NewSocialPlayerData;

struct ModelSyncStartSignal final : ioc::Signal<> {};
struct ModelSyncCompletedSignal final : ioc::Signal<> {};
struct ConnectionDisconnectedSignal final : ioc::Signal<FlowDisconnectReason> {};
struct ConnectionAllowUserToSwitchUserSignal final : ioc::Signal<std::shared_ptr<NewSocialPlayerData>> {};
struct ConnectionAllowUserToStartNewGameSignal final : ioc::Signal<std::shared_ptr<NewSocialPlayerData>> {};
struct ServerResponseSignal final : ioc::Signal<std::string> {};

}  // namespace Zintar
