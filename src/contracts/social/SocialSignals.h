#pragma once
// Signals of the platform game service, the social sync and friends.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ioc/Signal.h"

namespace Zintar {

class RequestStateData;

// Success and the social id.
struct SocialServiceAuthenticateSignal final : ioc::Signal<bool, std::string> {};
struct SocialSyncStartedSignal final : ioc::Signal<> {};
struct SocialSyncCompletedSignal final : ioc::Signal<> {};
struct RequestShowAchievementsSignal final : ioc::Signal<> {};
struct RequestShowLeaderboardSignal final : ioc::Signal<> {};
struct ReportSocialProgressSignal final : ioc::Signal<> {};
// The ids of the friends' score rows saved (level config ids).
struct RelationshipsScoresUpdateSignal final : ioc::Signal<std::set<std::string>> {};
struct RelationshipsUpdateSignal final : ioc::Signal<> {};
// The new requests addressed to the player; empty when a listener should only recount.
struct RequestReceivedSignal final : ioc::Signal<std::vector<std::shared_ptr<RequestStateData>>> {};
// The profile picture URL.
struct SocialImageReadySignal final : ioc::Signal<std::string> {};

}  // namespace Zintar
