#pragma once
// The social sync: ties the player's social network accounts (Facebook, Game
// Center, the Google Play games service) to the player's record on the game
// server, and keeps the friends' scores fresh. One long-lived service of the
// main context (ISocialSync and SocialSync), on a request layer of its own.
//
// A link (ConnectToNetwork) ends in one of four ways:
//   1. already linked: the social state holds this very id for the network;
//      no request; SocialNetworkServerVerificationCompleteSignal(network) when
//      the user started it, then SocialSyncCompletedSignal;
//   2. the server answers player "0": nothing stored; completed;
//   3. the server answers the stored player: the network's id is stored in
//      the social state (saved, marked for upload); completed;
//   4. the server answers another player: SwitchUser to it; no completion.
// A failed request (after the layer's retries) goes to the model sync's
// error handling; no completion either.
//
// Rules:
// - Before a link request it waits, once a second for at most the model
//   sync's loop length, for the model sync to be Connected, then sends in any
//   case. Its wait is its own: running out marks nothing on the model sync,
//   so a player switch's flow already running is never stopped by it.
// - The first link of a network (no id stored for it) is a POST with the
//   body "FirstTimeConnect"; a re-link to another account is a GET.
// - Test ids of the configuration "connection" ("fakeSFacebookId",
//   "fakeGameCenterId", "fakePlayServicesId"; "0" or missing: none) replace
//   the network's user id before it is sent and recorded.
// - An answer's "socialState" other than "{}" is written as the state row
//   "socialState" (Updated) and announced with SyncStatesSignal.
// - Friends' scores: requested when the level has no stored scores or the
//   last request ("rslt_" + level, file time of the wall clock in UTC) is
//   older than "RelationsScoreRequestInterval" hours (default 1), or always
//   when the Welk settings' cool-down switch is off. The reader stamps the
//   time first, so a failed request starts the cool-down too. Each element
//   of an array answer is saved as it came; then SyncSharedStateSignal and
//   RelationshipsScoresUpdateSignal with the saved ids. An empty array saves
//   and raises nothing; another answer is a warning.
// - The network's access token never reaches a log.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "contracts/server/SyncSignals.h"
#include "contracts/social/ISocialSync.h"
#include "contracts/social/SocialConnectData.h"
#include "contracts/social/SocialNetworkSignals.h"
#include "contracts/social/SocialSignals.h"
#include "core/tasks/IRoutineFactory.h"
#include "data/db/IGameDB.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "data/models/SyncSignals.h"
#include "platform/engine/Logger.h"
#include "platform/engine/Routine.h"
#include "server/connection/ConnectionHandler.h"
#include "server/sync/ModelSyncService.h"
#include "social/relationships/RelationshipStateModel.h"
#include "social/state/SocialStateModel.h"

namespace ioc {
class Injector;
}

namespace Zintar {

class SocialSync final : public ISocialSync, public std::enable_shared_from_this<SocialSync> {
public:
    static constexpr const char* Tag = "SocialSync";
    static constexpr const char* keyPlayerId = "playerId";
    static constexpr const char* keySocialState = "socialState";
    static constexpr const char* ScoreRequestTimePrefix = "rslt_";
    static constexpr const char* ScoreIntervalParameter = "RelationsScoreRequestInterval";
    static constexpr const char* FirstTimeConnectBody = "FirstTimeConnect";

    // Injected.
    std::shared_ptr<ModelSyncService> modelSyncService;
    std::shared_ptr<SocialStateModel> socialStateModel;
    std::shared_ptr<RelationshipScoreStateModel> relationshipScoreStateModel;
    std::shared_ptr<GeneralParameterConfigModel> generalParameterConfigModel;  // optional
    std::shared_ptr<IGameDB> gameDB;
    std::shared_ptr<IRoutineFactory> routineFactory;
    std::shared_ptr<engine::ILogger> logger;  // optional: the engine's default
    std::shared_ptr<SocialSyncStartedSignal> socialSyncStartedSignal;
    std::shared_ptr<SocialSyncCompletedSignal> socialSyncCompletedSignal;
    std::shared_ptr<SocialNetworkServerVerificationCompleteSignal> verificationCompleteSignal;
    std::shared_ptr<SyncStatesSignal> syncStatesSignal;
    std::shared_ptr<SyncSharedStateSignal> syncSharedStateSignal;
    std::shared_ptr<RelationshipsScoresUpdateSignal> relationshipsScoresUpdateSignal;
    // Bound and held, never raised: a link to another player switches at once.
    std::shared_ptr<ConnectionAllowUserToSwitchUserSignal> allowUserToSwitchUserSignal;
    std::shared_ptr<ConnectionAllowUserToStartNewGameSignal> allowUserToStartNewGameSignal;

    SocialSync() = default;
    SocialSync(const SocialSync&) = delete;
    SocialSync& operator=(const SocialSync&) = delete;

    void Inject(ioc::Injector& in);
    void PostConstruct() { Init(); }
    // Makes the request layer, reads the network ids and the test ids. Once.
    void Init();

    // Starts linking the account; returns at once; the outcome is told by signals.
    void ConnectToNetwork(SocialConnectData data);
    void SwitchUser(const std::string& playerId);
    void RefreshRelationsScores(const std::string& levelConfigId) override;
    void RefreshRelationships() override;

    // This run's user id of a network (the last link attempt's); empty when none.
    std::string NetworkUserId(SocialNetwork network) const;
    const std::string& LastReceivedPlayerId() const { return lastPlayerId_; }
    // The test id of a network; "0" when none.
    std::string TestId(SocialNetwork network) const;
    ConnectionHandler& Handler() { return *handler_; }

    // File time (100 ns since 1601-01-01 UTC) of a Unix time in seconds, and back.
    static std::int64_t ToFileTime(std::int64_t unixSeconds);
    static std::int64_t FromFileTime(std::int64_t fileTime);

private:
    static engine::Routine LinkRoutine(std::shared_ptr<SocialSync> self, std::shared_ptr<SocialConnectData> data);
    void HandleConnectToNetworkResponse(RequestResult result, const std::string& response, SocialNetwork network,
                                        const std::string& userId);
    void HandleGetRelationshipsScoresResponse(const std::string& levelConfigId, RequestResult result,
                                              const std::string& response);
    engine::RoutineHandle Send(RequestType type, IConnectionHandler::RequestCallback callback, std::string data,
                               std::shared_ptr<SocialConnectData> social);

    void Log(const std::string& message) const;
    void LogWarning(const std::string& message) const;
    void LogError(const std::string& message) const;

    std::unique_ptr<ConnectionHandler> handler_;
    std::map<SocialNetwork, std::string> userIds_;
    std::map<SocialNetwork, std::string> testIds_;
    std::string lastPlayerId_;
    bool initialised_ = false;
};

}  // namespace Zintar
