#pragma once
// The model sync: keeps the game database in step with the game server. It
// starts idle in LoggingIn; the start-up's TryConnectToServer connects it in
// the configured sync type (OnDemand: login, download and an upload of what
// the device changed since its last confirmed upload, then an upload for each
// SyncData; Continuous: a loop that uploads every few seconds; Off: nothing),
// and a player switch runs one flow (login, download, one upload once
// Connected).
//
// Rules:
// - Everything runs on the main thread in routines of the routine factory;
//   the service's one request layer carries one request at a time, because a
//   flow or the loop runs its steps one after the other and a second switch
//   cancels the running flow or loop and waits for its request to end before
//   it starts its own.
// - A reply is handled only by the flow that sent it, and only while no wait
//   for a state has given up (IsTimeOut); other replies are dropped.
// - A download reply is checked whole before anything is written, and kept
//   whole or not at all (SyncPayloads.h). A row the device changed and has not
//   had confirmed (Outdated or InProgress) keeps the device's change, which the
//   flow's upload then carries; only the download of a player switch replaces
//   such rows with the other player's. A player state that does not read as its
//   model's record is refused (logged) and the stored row kept.
// - An upload confirms only the rows of its own batch; a failed, refused or
//   dropped upload puts its rows back to Outdated at once. A download asking
//   for a full sync marks every player state Outdated, and the flow's one
//   upload carries them.
// - A reply that cannot be handled is a handled error: logged, the state
//   becomes DisconnectedOnHold with the reason unchanged, the flow ends.
// - Handled errors never make a request repeat for ever: a flow ends, and the
//   loop in DisconnectedOnHold only waits (until a switch or SyncData).
// - The login token is never written to a log.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "contracts/server/FlowDisconnectReason.h"
#include "contracts/server/IConnectionHandler.h"
#include "contracts/server/ISyncService.h"
#include "contracts/server/SyncSignals.h"
#include "core/tasks/IRoutineFactory.h"
#include "data/db/IGameDB.h"
#include "data/models/IConfigUploadService.h"
#include "data/models/SyncSignals.h"
#include "platform/engine/Routine.h"
#include "platform/promise/Promise.h"
#include "presentation/savegame/IModelSyncStatus.h"

namespace ioc {
class Injector;
class IInjector;
}

namespace Zintar {

class ServerTime;

class ModelSyncService final : public ISyncService,
                               public IModelSyncStatus,
                               public IConfigUploadService,
                               public std::enable_shared_from_this<ModelSyncService> {
public:
    enum class SyncLoopState : int { LoggingIn = 0, GettingSync = 1, Connected = 2, DisconnectedOnHold = 3 };
    enum class SyncType : int { Continuous = 0, OnDemand = 1, Off = 2 };

    static constexpr const char* Tag = "ModelSync";
    static constexpr const char* keyPlayerId = "playerId";
    static constexpr const char* keyToken = "token";
    static constexpr const char* keyLastStateUpdate = "lastStateUpdate";
    static constexpr const char* keyLastConfigUpdate = "lastConfigUpdate";
    static constexpr const char* keyLastSharedStateUpdate = "lastSharedStateUpdate";
    static constexpr const char* keyPlayerCreateDate = "createdDate";
    static constexpr const char* keyMaxProgress = "maxProgress";
    static constexpr const char* keyServerTime = "serverTime";
    static constexpr const char* keyRunFullSync = "runFullSync";
    static constexpr const char* keyPlayerData = "playerData";
    static constexpr const char* keyGameData = "gameData";
    static constexpr const char* keySharedStateData = "sharedData";
    static constexpr const char* keyListStateData = "listStateData";
    static constexpr const char* keyError = "error";
    // The stamp a switch stores, so the next download asks for every row.
    static constexpr const char* ResetTimeStamp = "2015-01-01T12:00:00Z";
    static constexpr const char* PlayerNotFoundMessage = "User not foundPlayer not found";

    using HandlerFactory = std::function<std::unique_ptr<IConnectionHandler>()>;

    // Injected (all before PostConstruct).
    std::shared_ptr<ModelSyncStartSignal> modelSyncStartSignal;
    std::shared_ptr<SyncStatesSignal> syncStatesSignal;
    std::shared_ptr<SyncConfigsSignal> syncConfigsSignal;
    std::shared_ptr<SyncSharedStateSignal> syncSharedStateSignal;
    std::shared_ptr<ModelSyncCompletedSignal> modelSyncCompletedSignal;
    std::shared_ptr<ConnectionDisconnectedSignal> connectionDisconnectedSignal;
    std::shared_ptr<IGameDB> gameDB_;
    std::shared_ptr<IRoutineFactory> routineFactory;
    // The game clock. Not injected: the clock holds the sync service, so it is
    // taken from the context's injector (optional) when a reply first sets it,
    // and held weakly; tests may set this one instead.
    std::shared_ptr<ServerTime> serverTime_;
    std::shared_ptr<ioc::IInjector> injector;

    SyncType syncType = SyncType::Continuous;
    float syncLoopLength = 5;

    // The keys TryConnectToServer reads from the configuration "connection".
    static constexpr const char* keySyncType = "syncType";
    static constexpr const char* keySyncLoopLength = "syncLoopLength";
    static constexpr const char* keySyncEnabled = "syncEnabled";
    // Longest wait of the loop in DisconnectedOnHold, seconds.
    static constexpr float HoldLength = 1;

    ModelSyncService() = default;
    ModelSyncService(const ModelSyncService&) = delete;
    ModelSyncService& operator=(const ModelSyncService&) = delete;

    void Inject(ioc::Injector& in);
    void PostConstruct() { Init(); }
    // Makes the request layer (the installed factory's, else ConnectionHandler)
    // and initialises it with the database and the routine factory. Sends nothing.
    void Init();

    // The request layer the service makes at Init; tests and tools install their own.
    static void SetConnectionHandlerFactory(HandlerFactory factory);
    static void ResetForTests();

    // --- ISyncService ---
    int GetMaxProgress() override;
    void ReportMaxProgress(int maxProgress) override;
    void SyncData() override;
    void GetServerTime() override;

    // --- IModelSyncStatus ---
    bool IsTimeOut() const override { return timedOut_; }

    // --- IConfigUploadService ---
    // Development builds only, in the editor's upload scene; refused (logged) elsewhere.
    engine::Routine UploadConfig(std::shared_ptr<const IConfigData> data) override;

    // The start-up's connect step: outside the editor's upload scene (and, in
    // the editor, only with the Welk settings' connection switch on) it reads
    // the configuration "connection" ("syncType", "syncLoopLength",
    // "syncEnabled"), then, unless the type is Off, waits for Connected and
    // starts the loop (Continuous) or one flow (OnDemand) whose upload, unless
    // "syncEnabled" is false, carries what the device kept since its last
    // confirmed upload (its download keeps those rows). The
    // promise is fulfilled once: when the step completes without connecting,
    // when a download was applied, or when the wait gave up. Never rejected.
    // Called again while its first call's promise is pending, it gives that one.
    promise::Promise<void> TryConnectToServer();

    // Switches to another server player ("0": a new one at the next login) and
    // runs one flow with an upload at its end; returns at once. A flow already
    // running is cancelled: its late reply is dropped, and the new flow starts
    // its requests only after the old one's request has ended.
    void SwitchUserAndRestartFlow(const std::string& newPlayerId);
    // Waits (one check a second of game time) until the state is `state`, at
    // most syncLoopLength seconds; on expiry marks the time-out, logs
    // "ModelSync - Timing out..." and raises ModelSyncCompletedSignal.
    engine::Routine WaitForState(SyncLoopState state);
    void HandleErrorResponse(RequestResult result, const std::string& response);

    SyncLoopState State() const { return syncState_; }
    FlowDisconnectReason DisconnectReason() const { return flowDisconnectReason_; }
    // True while a flow routine or the loop runs.
    bool FlowRunning() const { return flowsRunning_ > 0; }
    // False when the configuration refused uploads by SyncData ("syncEnabled": false).
    bool SyncEnabled() const { return syncEnabled_; }

    static std::string ToString(SyncLoopState state);
    static std::string ToString(SyncType type);

private:
    struct Batch;

    static engine::Routine Flow(std::shared_ptr<ModelSyncService> self, int generation, bool sync);
    static engine::Routine Loop(std::shared_ptr<ModelSyncService> self, int generation);
    // Waits up to `seconds` of game time, checking every frame; ends early when
    // the state leaves `state` or the flow is replaced.
    static engine::Routine WaitWhile(std::shared_ptr<ModelSyncService> self, int generation, SyncLoopState state,
                                     float seconds);
    static engine::Routine WaitRoutine(std::shared_ptr<ModelSyncService> self, SyncLoopState state);
    static engine::Routine Request(std::shared_ptr<ModelSyncService> self, RequestType type,
                                   IConnectionHandler::RequestCallback callback, std::string data,
                                   std::string uploadTableName);
    static engine::Routine UploadConfigRoutine(std::shared_ptr<ModelSyncService> self,
                                               std::shared_ptr<const IConfigData> data);
    static engine::Routine ServerTimeRoutine(std::shared_ptr<ModelSyncService> self);

    // Each runs one request and waits for it; the handler decides the next state.
    engine::RoutineHandle TryLogin(int generation);
    engine::RoutineHandle TryGetPlayerData(int generation);
    engine::RoutineHandle TrySyncData(int generation);

    void HandleLoginResponse(int generation, RequestResult result, const std::string& response);
    void HandleGetdataResponse(int generation, RequestResult result, const std::string& response);
    void HandleSyncStateResponse(int generation, const std::shared_ptr<Batch>& batch, RequestResult result,
                                 const std::string& response);
    void HandleServerTimeResponse(RequestResult result, const std::string& response);
    void HandleUploadConfigRepsonse(RequestResult result, const std::string& response);

    // True when the reply belongs to the running flow and no wait gave up; else logs why it is dropped.
    bool Accepts(int generation, const char* handler);
    // A reply that could not be handled: logged, DisconnectedOnHold, reason unchanged.
    void HandleUnusableReply(const std::string& what, const std::string& reason);
    void SetClock(const std::string& text, const char* from);
    std::shared_ptr<ServerTime> Clock();
    void PutBack(const SyncUpdates& rows);
    // Reads the configuration "connection" into syncType, syncLoopLength and syncEnabled_.
    void ReadConnectionConfiguration();
    void CompleteConnect();

    std::unique_ptr<IConnectionHandler> connectionHandler_;
    SyncLoopState syncState_ = SyncLoopState::LoggingIn;
    FlowDisconnectReason flowDisconnectReason_ = FlowDisconnectReason::Undefined;
    bool timedOut_ = false;
    // The flow whose replies count; a switch starts a new one.
    int generation_ = 0;
    int flowsRunning_ = 0;
    // A request of the service's handler is on its way.
    bool requestInFlight_ = false;
    // The download asked for a full sync: the flow's upload follows even without `sync`.
    bool fullSyncRequested_ = false;
    // A player switch waits for its download: that one takes the server's rows over unsent local ones.
    bool switchDownloadPending_ = false;
    // Start-overs within the running flow; a server that keeps refusing new players stops the flow.
    int startOvers_ = 0;
    bool initialised_ = false;
    bool syncEnabled_ = true;
    std::weak_ptr<ServerTime> contextClock_;
    // The pending promise of TryConnectToServer and its listener on the completion signal.
    std::optional<promise::Promise<void>> connectDone_;
    ioc::ListenerId connectListener_;
};

}  // namespace Zintar
