/*
 * Keeps the player's data on the device and on the game server in step. syncState_ drives the
 * work: Flow (one pass) and Loop (repeating) read it, start the matching request and wait, while
 * the reply handlers store the result and move the state from LoggingIn through GettingSync to
 * Connected, or to DisconnectedOnHold. Request lets one call through at a time. Each flow carries
 * a generation number, and Accepts drops replies from a replaced flow or after a time-out. Init
 * must succeed before anything can be sent.
 */
#include "server/sync/ModelSyncService.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>

#include "contracts/server/ServerErrorData.h"
#include "foundation/logging/CoreLogger.h"
#include "foundation/logging/IConfigurationSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/BuildInfo.h"
#include "platform/engine/Debug.h"
#include "platform/engine/OutsideJson.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/Time.h"
#include "platform/ioc/IInjector.h"
#include "platform/ioc/InjectionBinder.h"
#include "server/connection/ConnectionHandler.h"
#include "server/preferences/ZRPreferences.h"
#include "server/sync/SyncPayloads.h"
#include "server/time/ServerTime.h"
#include "vexa/config/WelkSettingsData.h"

namespace Zintar {

namespace {

// A static inside a function is made at first use, so the factory can be installed from other
// start-up code whatever the order of initialisation. It is shared by the whole process and empty
// until someone sets it.
ModelSyncService::HandlerFactory& InstalledFactory() {
    static ModelSyncService::HandlerFactory factory;
    return factory;
}

// The length counts bytes. Log lines use the default of 200.
std::string Cut(const std::string& text, std::size_t length = 200) {
    return text.size() <= length ? text : text.substr(0, length);
}

// A reply as the log shows it: any "token" member masked, then cut.
std::string Logged(const std::string& reply) { return Cut(ConnectionHandler::RedactTokens(reply)); }

void Log(const std::string& message) {
    engine::Debug::Log([&] { return std::string(ModelSyncService::Tag) + ": " + message; });
}
void LogWarning(const std::string& message) {
    engine::Debug::LogWarning(std::string(ModelSyncService::Tag) + ": " + message);
}
void LogError(const std::string& message) {
    engine::Debug::LogError(std::string(ModelSyncService::Tag) + ": " + message);
}

// Counts a flow routine while its frame lives, however it ends (also when stopped).
struct FlowCount {
    explicit FlowCount(int& count) : count_(count) { ++count_; }
    ~FlowCount() { --count_; }
    // A copy would lower the counter a second time when it is destroyed, so copying is ruled out.
    FlowCount(const FlowCount&) = delete;
    FlowCount& operator=(const FlowCount&) = delete;
    int& count_;
};

// Clears the in-flight mark when the request routine ends, however it ends.
struct InFlight {
    // Setting the flag is part of construction, so no path can take the turn without also giving
    // it back.
    explicit InFlight(bool& flag) : flag_(flag) { flag_ = true; }
    ~InFlight() { flag_ = false; }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;
    bool& flag_;
};

// Logins one flow may make: the first, and one start over as a new player.
constexpr int kMaxLoginsPerFlow = 2;

// Config tables whose records name their own server table.
std::string ServerTableName(const std::string& table) {
    // The one table with a fixed name here; other names go through AdjustTableToServerTableName.
    if (table == "iap_config") return "IAP";
    return AdjustTableToServerTableName(table);
}

// The sync type of a configured name, matched without regard to case.
std::optional<ModelSyncService::SyncType> ParseSyncType(const std::string& name) {
    using Type = ModelSyncService::SyncType;
    // Goes through the names that ToString gives, so the configuration and the log use the same
    // spelling. A new sync type must be added to this list to be configurable.
    for (Type type : {Type::Continuous, Type::OnDemand, Type::Off}) {
        const std::string known = ModelSyncService::ToString(type);
        // Both ends are passed, so lengths must match too: "ondemand" is OnDemand, but "Offline"
        // is not Off. The casts are needed because tolower is undefined for negative char values.
        if (std::equal(name.begin(), name.end(), known.begin(), known.end(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return type;
    }
    return std::nullopt;
}

}  // namespace

// The rows of one upload, as the body carries them.
struct ModelSyncService::Batch {
    // Shared with the reply callback, so the rows that were sent can be confirmed or put back when
    // the answer arrives.
    SyncUpdates rows;
};

void ModelSyncService::Inject(ioc::Injector& in) {
    in.Into(modelSyncStartSignal);
    in.Into(syncStatesSignal);
    in.Into(syncConfigsSignal);
    in.Into(syncSharedStateSignal);
    in.Into(modelSyncCompletedSignal);
    in.Into(connectionDisconnectedSignal);
    in.Into(gameDB_);
    in.Into(routineFactory);
    // The injector is optional. Clock() uses it to fetch the game clock late, and manages without
    // it.
    in.IntoOptional(injector);
}

// Takes effect only for services whose Init runs afterwards, since Init reads the factory once.
void ModelSyncService::SetConnectionHandlerFactory(HandlerFactory factory) { InstalledFactory() = std::move(factory); }

void ModelSyncService::ResetForTests() { InstalledFactory() = nullptr; }

void ModelSyncService::Init() {
    if (initialised_) {
        LogError("Init - already initialised");
        return;
    }
    // Both are used later without further checks by the routines, so initialised_ may become true
    // only when they are present.
    if (!routineFactory || !gameDB_) {
        LogError("Init - no routine factory or game database; the model sync cannot run");
        return;
    }
    initialised_ = true;
    const auto& factory = InstalledFactory();
    // With no factory installed the ordinary ConnectionHandler is made. An installed one replaces
    // it for each service that starts from then on.
    connectionHandler_ = factory ? factory() : std::make_unique<ConnectionHandler>();
    if (!connectionHandler_) {
        LogError("Init - the installed request layer factory made none");
        // Taken back so that a later Init can try again and the methods that test the flag do not
        // use a missing handler.
        initialised_ = false;
        return;
    }
    connectionHandler_->Init(gameDB_.get(), *routineFactory);
}

std::string ModelSyncService::ToString(SyncLoopState state) {
    switch (state) {
        case SyncLoopState::LoggingIn: return "LoggingIn";
        case SyncLoopState::GettingSync: return "GettingSync";
        case SyncLoopState::Connected: return "Connected";
        case SyncLoopState::DisconnectedOnHold: return "DisconnectedOnHold";
    }
    // Reached only for a value outside the enum, which is then shown as its number.
    return std::to_string(static_cast<int>(state));
}

std::string ModelSyncService::ToString(SyncType type) {
    switch (type) {
        case SyncType::Continuous: return "Continuous";
        case SyncType::OnDemand: return "OnDemand";
        case SyncType::Off: return "Off";
    }
    return std::to_string(static_cast<int>(type));
}

// ---------------------------------------------------------------- ISyncService

int ModelSyncService::GetMaxProgress() {
    // Without a database the answer is 0, the same as for a player with nothing stored.
    if (!gameDB_) return 0;
    const std::string text = gameDB_->LoadSyncInfo(keyMaxProgress);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one int. "12abc" stops at "a" and counts as unreadable, as does a
    // number too large for int; both give 0 with a warning. Empty text means nothing has been
    // stored yet and gives 0 silently.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        if (!text.empty()) LogWarning("GetMaxProgress - the stored \"maxProgress\" is not a number: " + text);
        return 0;
    }
    return value;
}

// Stored as decimal text, the form GetMaxProgress reads back.
void ModelSyncService::ReportMaxProgress(int maxProgress) {
    if (!gameDB_ || !gameDB_->SaveSyncInfo(keyMaxProgress, std::to_string(maxProgress)))
        LogError("ReportMaxProgress - could not store \"maxProgress\" " + std::to_string(maxProgress));
}

// Asks for one upload on demand. The request is refused unless the type is OnDemand, uploads are
// enabled, Init has succeeded and no flow is running, so a caller cannot start a second flow over
// the first.
void ModelSyncService::SyncData() {
    if (syncType != SyncType::OnDemand) {
        LogWarning("SyncData will only work when syncType is OnDemand, sync type is now " + ToString(syncType));
        return;
    }
    if (!syncEnabled_) {
        LogWarning("DataSync is disabled, will not attempt to sync player state");
        return;
    }
    if (!initialised_) return;
    if (FlowRunning()) {
        LogWarning(
            "Sync Data was called before sync state is ready, listen to the ModelSyncCompletedSignal to know when it "
            "is safe to sync data. Current Sync State:" +
            ToString(syncState_));
        return;
    }
    // An earlier wait may have given up and left this set, in which case Accepts would drop the
    // replies of the new flow.
    timedOut_ = false;
    // Connected: the flow uploads at once; otherwise it logs in and downloads first.
    if (syncState_ != SyncLoopState::Connected) syncState_ = SyncLoopState::LoggingIn;
    auto self = shared_from_this();
    // Each flow gets its own number. Routines and replies that hold an older one see the
    // difference and stop or are dropped.
    const int generation = ++generation_;
    routineFactory->StartRoutine([self, generation] { return Flow(self, generation, true); });
}

// Fetches only the time, outside any flow: syncState_ need not be Connected, and the request takes
// its turn with the others.
void ModelSyncService::GetServerTime() {
    if (!initialised_) {
        LogWarning("GetServerTime - the model sync is not initialised; the clock keeps its time");
        return;
    }
    auto self = shared_from_this();
    routineFactory->StartRoutine([self] { return ServerTimeRoutine(self); });
}

engine::Routine ModelSyncService::ServerTimeRoutine(std::shared_ptr<ModelSyncService> self) {
    // The callback is handed to the connection handler, which this service owns. A strong pointer
    // in it could make the two keep each other alive, so it holds a weak one and does nothing when
    // the service is gone.
    std::weak_ptr<ModelSyncService> weak = self;
    engine::RoutineHandle request = self->routineFactory->StartRoutine([self, weak] {
        return Request(self, RequestType::GetServerTime,
                       [weak](RequestResult result, const std::string& response) {
                           if (auto s = weak.lock()) s->HandleServerTimeResponse(result, response);
                       },
                       "", "");
    });
    co_yield request;
}

// ---------------------------------------------------------------- requests

engine::Routine ModelSyncService::Request(std::shared_ptr<ModelSyncService> self, RequestType type,
                                          IConnectionHandler::RequestCallback callback, std::string data,
                                          std::string uploadTableName) {
    // One request at a time on the service's handler: later ones wait their turn.
    while (self->requestInFlight_) co_yield nullptr;
    // Lives in the coroutine frame, so the turn is held until the sending routine has finished, or
    // is released when this routine is stopped.
    InFlight mark(self->requestInFlight_);
    // The request is prepared only after the turn is won. The starter below moves the routine out
    // of this shared holder, so it can be called only once.
    auto routine = std::make_shared<engine::Routine>(
        self->connectionHandler_->SendRequest(type, std::move(callback), std::move(data), nullptr,
                                              std::move(uploadTableName)));
    // Made before the yield: temporaries inside a co_yield expression are not safe with this compiler.
    engine::RoutineHandle sending = self->routineFactory->StartRoutine([routine] { return std::move(*routine); });
    co_yield sending;
}

// Gatekeeper for the login, download and upload replies. A handler must call it before it touches
// stored data or syncState_, and must leave both alone when the answer is false.
bool ModelSyncService::Accepts(int generation, const char* handler) {
    if (timedOut_) {
        LogWarning(std::string(handler) + " - ModelSync - Stopping sync flow due to time out");
        return false;
    }
    // If flow 3 is waiting when a switch starts flow 4, the reply to 3 ends here and cannot write
    // the former player's data over the new one's.
    if (generation != generation_) {
        LogWarning(std::string(handler) + " - the reply belongs to a flow a player switch replaced; dropped");
        return false;
    }
    return true;
}

// Common end for replies that arrived but cannot be used, and for flows that must give up. The
// state changes before the signal, so listeners already see DisconnectedOnHold.
void ModelSyncService::HandleUnusableReply(const std::string& what, const std::string& reason) {
    LogError(what + " - the reply cannot be handled: " + reason);
    syncState_ = SyncLoopState::DisconnectedOnHold;
    if (connectionDisconnectedSignal) connectionDisconnectedSignal->Dispatch(flowDisconnectReason_);
}

// Looks first at the clock set on the service, then at the one remembered from the injector, then
// asks the injector. It may return null, so callers must check.
std::shared_ptr<ServerTime> ModelSyncService::Clock() {
    if (serverTime_) return serverTime_;
    // Held weakly: the clock holds this service, and a strong hold both ways would keep both for ever.
    if (auto clock = contextClock_.lock()) return clock;
    if (injector && injector->IsValid()) {
        try {
            auto clock = injector->GetInstance<ServerTime>();
            contextClock_ = clock;
            return clock;
        } catch (const std::exception& e) {
            LogError(std::string("the game clock cannot be made: ") + e.what());
        }
    }
    return nullptr;
}

// The word in from names the source of the text and is used only in log lines.
void ModelSyncService::SetClock(const std::string& text, const char* from) {
    const std::shared_ptr<ServerTime> clock = Clock();
    if (!clock) {
        LogWarning(std::string("no game clock to set from ") + from);
        return;
    }
    // The text comes from the server. An exception from Set is caught so that an unreadable stamp
    // costs only the clock update and not the rest of the reply handling.
    try {
        clock->Set(text);
    } catch (const std::exception& e) {
        LogWarning(std::string("the ") + from + " \"" + Cut(text, 64) + "\" is not a time (" + e.what() +
                   "); the clock keeps its time");
    }
}

// Returns rows from InProgress to Outdated, so that a later GetOutdatedData can pick them up
// again. It must run for each batch that was not confirmed, or its rows would stay marked as on
// their way.
void ModelSyncService::PutBack(const SyncUpdates& rows) {
    if (rows.playerData.empty() && rows.listStateData.empty()) return;
    if (gameDB_->SetSyncStatus(rows, SyncStatus::InProgress, SyncStatus::Outdated) < 0)
        LogError("the rows of an unconfirmed upload could not be put back to Outdated; the next start does it");
}

// ---------------------------------------------------------------- connecting at start-up

promise::Promise<void> ModelSyncService::TryConnectToServer() {
    // A second call while an attempt runs gets the same promise and starts nothing.
    if (connectDone_) {
        LogWarning("TryConnectToServer - already connecting; the running attempt's promise is given");
        return *connectDone_;
    }
    promise::Promise<void> done;
    // Stored before the early exits below, because CompleteConnect settles the stored promise and
    // does nothing when there is none.
    connectDone_ = done;
    if (!initialised_) {
        LogError("TryConnectToServer - the model sync is not initialised; the game plays offline");
        CompleteConnect();
        return done;
    }
    const std::string scene = engine::SceneManager::GetActiveScene().name();
    if (scene.find("Upload") != std::string::npos) {
        Log("TryConnectToServer - the upload scene \"" + scene + "\" does not connect");
        CompleteConnect();
        return done;
    }
    // The settings switch is consulted only in the editor; elsewhere it has no influence.
    if (engine::Application::isEditor() && !WelkSettingsData::Instance().IsConnectionEnabled()) {
        Log("TryConnectToServer - the connection is switched off in the Welk settings");
        CompleteConnect();
        return done;
    }
    // Starting value for the read below, which leaves it in place when the configured type cannot
    // be recognised.
    syncType = SyncType::OnDemand;
    ReadConnectionConfiguration();
    Log("TryConnectToServer - syncType=" + ToString(syncType) + " syncLoopLength=" +
        engine::TextFormat::ToText(syncLoopLength) + " syncEnabled=" + (syncEnabled_ ? "true" : "false"));
    // With sync off no routine starts, and the promise is settled at once so that start-up can go
    // on.
    if (syncType == SyncType::Off) {
        CompleteConnect();
        return done;
    }
    // A download applied or a wait that gave up both raise the completion signal.
    if (modelSyncCompletedSignal) {
        // The signal keeps the listener, so it holds the service weakly and does not prolong its
        // life.
        std::weak_ptr<ModelSyncService> weak = weak_from_this();
        connectListener_ = modelSyncCompletedSignal->AddListener([weak] {
            if (auto s = weak.lock()) s->CompleteConnect();
        });
    }
    timedOut_ = false;
    auto self = shared_from_this();
    const int generation = ++generation_;
    // Ensures that the promise settles. A failed login raises the disconnect signal but not the
    // completion signal, so in that case this wait has to run out first, after about
    // syncLoopLength seconds.
    routineFactory->StartRoutine([self] { return WaitRoutine(self, SyncLoopState::Connected); });
    if (syncType == SyncType::Continuous)
        routineFactory->StartRoutine([self, generation] { return Loop(self, generation); });
    else
        // The upload carries what the device kept since its last confirmed upload (the download keeps those
        // rows), unless the configuration refused uploads.
        routineFactory->StartRoutine([self, generation] { return Flow(self, generation, self->syncEnabled_); });
    return done;
}

// Settles the start-up attempt. It may be called more than once: without a stored promise only the
// listener is cleared.
void ModelSyncService::CompleteConnect() {
    // The completion signal is raised again by later downloads, which no longer concern the
    // start-up promise.
    if (connectListener_ && modelSyncCompletedSignal) modelSyncCompletedSignal->RemoveListener(connectListener_);
    connectListener_ = {};
    if (!connectDone_) return;
    // Taken out first: a continuation may call TryConnectToServer again.
    promise::Promise<void> done = std::move(*connectDone_);
    connectDone_.reset();
    if (done.IsPending()) done.Resolve();
}

// Reads the sync type, loop length and upload switch from the "connection" configuration. A
// missing section or missing type means Continuous, while a type that is present but unreadable is
// logged and leaves the value set by the caller. Each of the other two keeps its current value
// when absent or unusable.
void ModelSyncService::ReadConnectionConfiguration() {
    const auto config = ConfigurationSource::GetConfiguration("connection");
    if (!config || !config->is_object()) {
        syncType = SyncType::Continuous;
        return;
    }
    if (const auto type = config->find(keySyncType); type == config->end()) {
        syncType = SyncType::Continuous;
    } else {
        // A value that is not text is dumped as JSON so the log can show what was received.
        const std::string received = type->is_string() ? type->get<std::string>() : type->dump();
        const auto parsed = type->is_string() ? ParseSyncType(received) : std::nullopt;
        if (parsed)
            syncType = *parsed;
        else
            LogError(std::string("Wrong configuraton in connection config file, the ") + keySyncType +
                     " key is not of the type SyncType \n Message received:" + received);
    }
    if (const auto length = config->find(keySyncLoopLength); length != config->end()) {
        // A value that is not a number becomes -1 and fails the test below like a real negative.
        // 30 is accepted; 0 and 3601 are refused.
        const double seconds = length->is_number() ? length->get<double>() : -1;
        if (std::isfinite(seconds) && seconds > 0 && seconds <= 3600)
            syncLoopLength = static_cast<float>(seconds);
        else
            LogWarning(std::string("the configured ") + keySyncLoopLength + " " + length->dump() +
                       " is not a number of seconds (above 0, at most 3600); it stays " +
                       engine::TextFormat::ToText(syncLoopLength));
    }
    if (const auto enabled = config->find(keySyncEnabled); enabled != config->end()) {
        if (enabled->is_boolean())
            syncEnabled_ = enabled->get<bool>();
        else
            LogWarning(std::string("the configured ") + keySyncEnabled + " " + enabled->dump() +
                       " is not true or false; uploads stay " + (syncEnabled_ ? "enabled" : "disabled"));
    }
}

// Repeats for as long as its generation is current: in Connected it waits syncLoopLength seconds
// and uploads, and in the other states it does the step the state asks for. The service is passed
// as a shared pointer by value, so the coroutine frame keeps it alive.
engine::Routine ModelSyncService::Loop(std::shared_ptr<ModelSyncService> self, int generation) {
    FlowCount count(self->flowsRunning_);
    Log("the continuous sync loop starts");
    // Logins since the last Connected: a server that keeps refusing new players puts the loop on hold.
    int logins = 0;
    while (generation == self->generation_) {
        const SyncLoopState state = self->syncState_;
        if (state == SyncLoopState::Connected) {
            logins = 0;
            // Clears a time-out left from start-up; otherwise Accepts would refuse the reply to
            // each upload.
            self->timedOut_ = false;
            engine::RoutineHandle wait = self->routineFactory->StartRoutine(
                [self, generation] { return WaitWhile(self, generation, SyncLoopState::Connected, self->syncLoopLength); });
            co_yield wait;
            // The wait can end because the state or the generation changed, and not only because
            // time ran out. An upload is right only if both still hold.
            if (generation != self->generation_ || self->syncState_ != SyncLoopState::Connected) continue;
            engine::RoutineHandle upload = self->TrySyncData(generation);
            co_yield upload;
        } else if (state == SyncLoopState::DisconnectedOnHold || self->timedOut_) {
            // On hold; also after a wait gave up before Connected, whose replies would be dropped anyway.
            engine::RoutineHandle wait = self->routineFactory->StartRoutine(
                [self, generation, state] { return WaitWhile(self, generation, state, HoldLength); });
            co_yield wait;
        } else if (state == SyncLoopState::GettingSync) {
            engine::RoutineHandle download = self->TryGetPlayerData(generation);
            co_yield download;
            // An unchanged state means that no handler took the reply. Without this the loop would
            // ask for the same download again straight away.
            if (generation == self->generation_ && self->syncState_ == SyncLoopState::GettingSync && !self->timedOut_)
                self->HandleUnusableReply("TryGetPlayerData", "the download ended without a reply");
        } else {
            // Counts before logging in. When the server does not know the player, the state
            // returns to LoggingIn, so logins 1 and 2 go out and the third pass is stopped here.
            if (++logins > kMaxLoginsPerFlow) {
                self->HandleUnusableReply("TryLogin", "the server refused every new player; the loop holds");
                continue;
            }
            engine::RoutineHandle login = self->TryLogin(generation);
            co_yield login;
        }
    }
    Log("the continuous sync loop ends: a player switch replaced it");
}

// Ends at the first of three events: the generation changes, the state changes or the time is up.
// The caller has to look at both values again to know which it was.
engine::Routine ModelSyncService::WaitWhile(std::shared_ptr<ModelSyncService> self, int generation,
                                            SyncLoopState state, float seconds) {
    const float start = engine::Time::time();
    while (generation == self->generation_ && self->syncState_ == state && engine::Time::time() - start < seconds)
        co_yield nullptr;
}

// ---------------------------------------------------------------- the flow

void ModelSyncService::SwitchUserAndRestartFlow(const std::string& newPlayerId) {
    if (!initialised_) {
        LogError("SwitchUserAndRestartFlow - the model sync is not initialised");
        return;
    }
    syncState_ = SyncLoopState::LoggingIn;
    // The old token belongs to the former player and must not go out with the new id.
    gameDB_->SaveSyncInfo(keyToken, "");
    ZRPreferences::SetValue(keyPlayerId, newPlayerId);
    ZRPreferences::Save();
    // The two stamps describe how far the former player's data had been fetched. The config stamp
    // is not touched.
    gameDB_->SaveSyncInfo(keyLastStateUpdate, ResetTimeStamp);
    gameDB_->SaveSyncInfo(keyLastSharedStateUpdate, ResetTimeStamp);
    // Tells the next download to replace local changes, which are the former player's, where an
    // ordinary download keeps them.
    switchDownloadPending_ = true;
    timedOut_ = false;
    if (FlowRunning()) Log("SwitchUserAndRestartFlow - the running flow is cancelled");
    // From here on the old flow stops at its next check, and its replies are dropped by Accepts.
    const int generation = ++generation_;
    if (modelSyncStartSignal) modelSyncStartSignal->Dispatch();
    auto self = shared_from_this();
    routineFactory->StartRoutine([self, generation] { return Flow(self, generation, true); });
}

// Runs from the present state to Connected and then stops, with at most one upload. From LoggingIn
// that means login, download, upload. The handlers change syncState_ while the routine waits, and
// so decide its next step.
engine::Routine ModelSyncService::Flow(std::shared_ptr<ModelSyncService> self, int generation, bool sync) {
    FlowCount count(self->flowsRunning_);
    self->timedOut_ = false;
    self->fullSyncRequested_ = false;
    int logins = 0;
    while (generation == self->generation_) {
        const SyncLoopState state = self->syncState_;
        // Connected, on hold and timed out are the three ends of a flow. Only the first leads to
        // an upload, and only when the caller or the server's reply asked for one.
        if (state == SyncLoopState::Connected || state == SyncLoopState::DisconnectedOnHold || self->timedOut_) {
            if (state == SyncLoopState::Connected && !self->timedOut_ && (sync || self->fullSyncRequested_)) {
                engine::RoutineHandle upload = self->TrySyncData(generation);
                co_yield upload;
            }
            break;
        }
        if (state == SyncLoopState::GettingSync) {
            engine::RoutineHandle download = self->TryGetPlayerData(generation);
            co_yield download;
        } else {
            // Stops a server that refuses each new player from keeping the flow in an endless
            // circle of login and download.
            if (++logins > kMaxLoginsPerFlow) {
                self->HandleUnusableReply("TryLogin", "the server refused every new player; the flow stops");
                break;
            }
            engine::RoutineHandle login = self->TryLogin(generation);
            co_yield login;
        }
    }
    // Only the current flow may clear this, since a newer one may already have set it for its own
    // upload.
    if (generation == self->generation_) self->fullSyncRequested_ = false;
}

engine::RoutineHandle ModelSyncService::TryLogin(int generation) {
    Log("TryLogin");
    // Cleared first, so that a failed login leaves no earlier token behind.
    gameDB_->SaveSyncInfo(keyToken, "");
    std::weak_ptr<ModelSyncService> weak = weak_from_this();
    auto self = shared_from_this();
    // The lambda only calls the coroutine and is not one itself, so the routine does not depend on
    // the lambda's captures once it has been created.
    return routineFactory->StartRoutine([self, weak, generation] {
        return Request(self, RequestType::Login,
                       [weak, generation](RequestResult result, const std::string& response) {
                           if (auto s = weak.lock()) s->HandleLoginResponse(generation, result, response);
                       },
                       "", "");
    });
}

// Sends no data of its own. The reply handler moves the state on, and the returned handle lets the
// flow wait until the request has ended.
engine::RoutineHandle ModelSyncService::TryGetPlayerData(int generation) {
    Log("TryGetPlayerData");
    std::weak_ptr<ModelSyncService> weak = weak_from_this();
    auto self = shared_from_this();
    return routineFactory->StartRoutine([self, weak, generation] {
        return Request(self, RequestType::GetData,
                       [weak, generation](RequestResult result, const std::string& response) {
                           if (auto s = weak.lock()) s->HandleGetdataResponse(generation, result, response);
                       },
                       "", "");
    });
}

// Gathers the changed rows, sends them and hands the batch to the reply handler, which either
// confirms them or puts them back.
engine::RoutineHandle ModelSyncService::TrySyncData(int generation) {
    auto batch = std::make_shared<Batch>();
    batch->rows = gameDB_->GetOutdatedData();
    // Receives the rows whose stored text is not valid JSON. They are left out so that one damaged
    // row does not spoil the whole body.
    SyncUpdates unsent;
    std::string body = BuildUploadBody(batch->rows, unsent);
    if (!unsent.playerData.empty() || !unsent.listStateData.empty()) {
        LogError("TrySyncData - rows whose stored text is not JSON stay out of the upload");
        // No reply will ever mention these rows, so they are returned to Outdated here.
        PutBack(unsent);
    }
    CoreLogger::LogDebug(Tag, "TrySyncData updates:\n" + Cut(body));
    std::weak_ptr<ModelSyncService> weak = weak_from_this();
    auto self = shared_from_this();
    return routineFactory->StartRoutine([self, weak, generation, batch, body = std::move(body)] {
        return Request(self, RequestType::SyncData,
                       [weak, generation, batch](RequestResult result, const std::string& response) {
                           if (auto s = weak.lock()) s->HandleSyncStateResponse(generation, batch, result, response);
                       },
                       body, "");
    });
}

engine::Routine ModelSyncService::WaitForState(SyncLoopState state) { return WaitRoutine(shared_from_this(), state); }

// Checks the state once a second. With a syncLoopLength of 2.5 it waits at most three times,
// because 2 is still below 2.5 and 3 is not. If the state is already the wanted one it does not
// wait at all.
engine::Routine ModelSyncService::WaitRoutine(std::shared_ptr<ModelSyncService> self, SyncLoopState state) {
    Log("Waiting for state=" + ToString(state) + " (current=" + ToString(self->syncState_) + ")");
    int waited = 0;
    while (self->syncState_ != state && static_cast<float>(waited) < self->syncLoopLength) {
        co_yield engine::WaitForSeconds{1.0f};
        ++waited;
    }
    Log("ModelSyncService state: " + ToString(self->syncState_) + " Waited for state=" + ToString(state) + " " +
        std::to_string(waited) + " seconds.");
    // Looks at the state and not at the count, so a connection that arrives during the last second
    // still counts as success.
    if (self->syncState_ != state) {
        // Set before the signal, so that by the time listeners go on without a connection, late
        // replies are already being refused.
        self->timedOut_ = true;
        Log("ModelSync - Timing out...");
        if (self->modelSyncCompletedSignal) self->modelSyncCompletedSignal->Dispatch();
    }
}

// ---------------------------------------------------------------- reply handlers

void ModelSyncService::HandleLoginResponse(int generation, RequestResult result, const std::string& response) {
    if (!Accepts(generation, "HandleLoginResponse")) return;
    // The reply carries the token: it is never logged.
    Log("HandleLoginResponse (result=" + Zintar::ToString(result) + ")");
    if (result != RequestResult::Ok) {
        HandleErrorResponse(result, response);
        return;
    }
    const auto reply = engine::OutsideJson::TryParse(response);
    // Each check below ends in HandleUnusableReply, so a malformed reply puts the sync on hold and
    // never reaches GettingSync.
    if (!reply || !reply->is_object()) {
        HandleUnusableReply("HandleLoginResponse", "the reply is not a JSON object");
        return;
    }
    const auto id = reply->find("playerId");
    const auto token = reply->find("token");
    // The JSON library also counts unsigned values as integers. 9223372036854775808 is one more
    // than a signed 64-bit number can hold and would change its value in the conversion below, so
    // it is refused.
    if (id == reply->end() || !id->is_number_integer() ||
        (id->is_number_unsigned() && id->get<unsigned long long>() > static_cast<unsigned long long>(INT64_MAX))) {
        HandleUnusableReply("HandleLoginResponse", "\"playerId\" is missing or not a 64-bit whole number");
        return;
    }
    if (token == reply->end() || !token->is_string()) {
        HandleUnusableReply("HandleLoginResponse", "\"token\" is missing or not text");
        return;
    }
    const std::string playerId = std::to_string(id->get<long long>());
    Log("Got playerId:" + playerId);
    ZRPreferences::SetValue(keyPlayerId, playerId);
    ZRPreferences::Save();
    // The state may advance only once the token is stored, since the download comes next.
    if (!gameDB_->SaveSyncInfo(keyToken, token->get<std::string>())) {
        HandleUnusableReply("HandleLoginResponse", "the token could not be stored");
        return;
    }
    syncState_ = SyncLoopState::GettingSync;
}

// Writes a download to the database and then tells the game. The order matters: the database
// first, then the clock, then the signals for configs, shared data and states, and the completion
// signal last, so that its listeners find everything in place.
void ModelSyncService::HandleGetdataResponse(int generation, RequestResult result, const std::string& response) {
    if (!Accepts(generation, "HandleGetdataResponse")) return;
    Log("HandleGetdataResponse (result=" + Zintar::ToString(result) + ")\nresponse=" + Logged(response));
    if (result != RequestResult::Ok) {
        HandleErrorResponse(result, response);
        return;
    }
    // The reader gives either the parsed reply or a text saying why it could not be read.
    auto read = ReadDownloadReply(response);
    if (auto* reason = std::get_if<std::string>(&read)) {
        HandleUnusableReply("HandleGetdataResponse", *reason + "; nothing of it was written");
        return;
    }
    const auto& reply = std::get<DownloadReply>(read);
    AppliedNames names;
    std::string reason;
    const LocalChanges local = switchDownloadPending_ ? LocalChanges::Replaced : LocalChanges::Kept;
    if (!ApplyDownload(*gameDB_, reply, names, reason, local)) {
        HandleUnusableReply("HandleGetdataResponse", reason);
        return;
    }
    // Cleared only after the data has been written. If a download after a player switch fails, the
    // next one still replaces the former player's rows.
    switchDownloadPending_ = false;
    // A reply without this stamp leaves the clock as it is.
    if (reply.stamps.lastConfigUpdate) SetClock(*reply.stamps.lastConfigUpdate, "lastConfigUpdate");
    if (!names.configs.empty() && syncConfigsSignal) syncConfigsSignal->Dispatch(names.configs);
    if (!names.shared.empty() && syncSharedStateSignal) syncSharedStateSignal->Dispatch(names.shared);
    if (!names.states.empty() && syncStatesSignal) syncStatesSignal->Dispatch(names.states);
    // Set before the completion signal, so its listeners see Connected; WaitRoutine ends without a
    // time-out once it sees this.
    syncState_ = SyncLoopState::Connected;
    if (reply.runFullSync) {
        Log("ModelSync - Running full sync");
        // Marks the player's state rows as changed, so that GetOutdatedData includes them in the
        // next upload.
        gameDB_->SetStateDataAsOutdated();
        // The flow's one upload, which follows at once, carries them.
        fullSyncRequested_ = true;
    }
    Log("Sending event OnModelSyncCompleted");
    timedOut_ = false;
    if (modelSyncCompletedSignal) modelSyncCompletedSignal->Dispatch();
}

// Settles one uploaded batch. Each exit before the reply has been applied must call PutBack.
// Success leaves the state at Connected and raises no completion signal.
void ModelSyncService::HandleSyncStateResponse(int generation, const std::shared_ptr<Batch>& batch,
                                               RequestResult result, const std::string& response) {
    if (!Accepts(generation, "HandleSyncStateResponse")) {
        // Whether the server stored these rows is not known here, so they count as unsent and go
        // out again later.
        PutBack(batch->rows);
        return;
    }
    Log("HandleSyncStateResponse (result=" + Zintar::ToString(result) + ")\nresponse=" + Logged(response));
    if (result != RequestResult::Ok) {
        // Done before the error handling, whose signal may make listeners start something new; the
        // rows are then already back in Outdated.
        PutBack(batch->rows);
        HandleErrorResponse(result, response);
        return;
    }
    auto read = ReadUploadReply(response);
    if (auto* reason = std::get_if<std::string>(&read)) {
        PutBack(batch->rows);
        HandleUnusableReply("HandleSyncStateResponse", *reason);
        return;
    }
    const auto& reply = std::get<UploadReply>(read);
    AppliedNames names;
    std::string reason;
    // Gets the rows that were sent along with the reply, so that the outcome can be recorded for
    // exactly this batch.
    if (!ApplyUpload(*gameDB_, reply, batch->rows, names, reason)) {
        PutBack(batch->rows);
        HandleUnusableReply("HandleSyncStateResponse", reason);
        return;
    }
    if (reply.stamps.serverTime) SetClock(*reply.stamps.serverTime, "serverTime");
    if (!names.shared.empty() && syncSharedStateSignal) syncSharedStateSignal->Dispatch(names.shared);
}

// Carries no generation and does not ask Accepts, so the time is taken even after a player switch
// or a time-out. An error goes through the common handling and therefore also changes syncState_.
void ModelSyncService::HandleServerTimeResponse(RequestResult result, const std::string& response) {
    Log("HandleServerTimeResponse (result=" + Zintar::ToString(result) + ")\nresponse=" + Logged(response));
    if (result != RequestResult::Ok) {
        HandleErrorResponse(result, response);
        return;
    }
    const auto reply = engine::OutsideJson::TryParse(response);
    if (!reply || !reply->is_object()) {
        HandleUnusableReply("HandleServerTimeResponse", "the reply is not a JSON object");
        return;
    }
    if (auto time = reply->find(keyServerTime); time != reply->end() && time->is_string())
        SetClock(time->get<std::string>(), "serverTime");
}

// Only logs a success: a config upload changes neither the sync state nor stored data.
void ModelSyncService::HandleUploadConfigRepsonse(RequestResult result, const std::string& response) {
    if (result == RequestResult::Ok) {
        Log("HandleUploadConfigRepsonse (result=" + Zintar::ToString(result) + ")\nresponse=" + Logged(response));
        return;
    }
    LogError("Error response: " + Zintar::ToString(result) + " response: " + Logged(response));
    HandleErrorResponse(result, response);
}

// ---------------------------------------------------------------- errors

void ModelSyncService::HandleErrorResponse(RequestResult result, const std::string& response) {
    LogError("ModelSync.HandleErrorResponse (result=" + Zintar::ToString(result) + ")\nresponse: " + Logged(response));
    // The request layer's result decides the reason and the next state. Except for an unknown
    // player, each outcome ends in DisconnectedOnHold, which is what stops a running flow.
    switch (result) {
        case RequestResult::NoInternet:
            flowDisconnectReason_ = FlowDisconnectReason::NoInternet;
            syncState_ = SyncLoopState::DisconnectedOnHold;
            break;
        case RequestResult::CantReachServer:
            flowDisconnectReason_ = FlowDisconnectReason::CantReachServer;
            syncState_ = SyncLoopState::DisconnectedOnHold;
            break;
        case RequestResult::UnAuthorized:
            flowDisconnectReason_ = FlowDisconnectReason::ExpiredToken;
            syncState_ = SyncLoopState::DisconnectedOnHold;
            break;
        case RequestResult::InternalServerError:
            flowDisconnectReason_ = FlowDisconnectReason::ServerInternalError;
            syncState_ = SyncLoopState::DisconnectedOnHold;
            break;
        // The call itself went through, but the body holds an error object, whose code and message
        // decide what happens.
        case RequestResult::OkWithErrorInside: {
            const auto error = ServerErrorData::FromReply(response, keyError);
            if (!error) {
                LogError("the error reply holds no readable error object");
                syncState_ = SyncLoopState::DisconnectedOnHold;
                break;
            }
            Log("Handling server error message: " + error->ToString());
            if (error->code == 17) {
                flowDisconnectReason_ = FlowDisconnectReason::ClientUpdateStarted;
                syncState_ = SyncLoopState::DisconnectedOnHold;
            } else if (error->code == 401) {
                flowDisconnectReason_ = FlowDisconnectReason::ExpiredToken;
                syncState_ = SyncLoopState::DisconnectedOnHold;
            } else if (error->code == 500 && error->message == PlayerNotFoundMessage) {
                // Forgets the id and returns to LoggingIn instead of going on hold, so a running
                // flow logs in again as player "0". The login limit in Flow and Loop keeps this
                // from repeating without end.
                Log("ModelSync.HandleErrorResponse() - PlayerId not found on server => staring new game");
                ZRPreferences::SetValue(keyPlayerId, "0");
                ZRPreferences::Save();
                gameDB_->SaveSyncInfo(keyLastStateUpdate, "");
                syncState_ = SyncLoopState::LoggingIn;
                if (modelSyncStartSignal) modelSyncStartSignal->Dispatch();
            } else {
                syncState_ = SyncLoopState::DisconnectedOnHold;
            }
            break;
        }
        default:
            syncState_ = SyncLoopState::DisconnectedOnHold;
            break;
    }
    if (connectionDisconnectedSignal) connectionDisconnectedSignal->Dispatch(flowDisconnectReason_);
}

// ---------------------------------------------------------------- development upload

engine::Routine ModelSyncService::UploadConfig(std::shared_ptr<const IConfigData> data) {
    // Hands over a shared pointer to the service because the coroutine can outlive this call; a
    // plain this pointer would not keep the object alive.
    return UploadConfigRoutine(shared_from_this(), std::move(data));
}

engine::Routine ModelSyncService::UploadConfigRoutine(std::shared_ptr<ModelSyncService> self,
                                                      std::shared_ptr<const IConfigData> data) {
    // Three conditions must hold together: a debug build, the editor, and a scene whose name
    // contains "Upload". The same word in the scene name keeps TryConnectToServer from connecting,
    // so the normal sync does not run beside an upload.
    const std::string scene = engine::SceneManager::GetActiveScene().name();
    if (!engine::BuildInfo::isDebugBuild() || !engine::Application::isEditor() ||
        scene.find("Upload") == std::string::npos) {
        LogError("UploadConfig - uploading config data is allowed only in the editor's upload scene of a "
                 "development build");
        co_return;
    }
    if (!data || !self->initialised_) {
        LogError("UploadConfig - no record, or the model sync is not initialised");
        co_return;
    }
    const std::string table = data->GetTableName();
    // The request builder makes no request without a table name, so the routine stops here with a
    // clear message.
    if (table.empty()) {
        LogError("Error - empty or null input as table name");
        co_return;
    }
    if (table == "welk_config") {
        LogWarning("UploadConfig - welk_config is never uploaded");
        co_return;
    }
    nlohmann::json record = PreSend(data->ToJson(), data->IsBlob());
    // Set after PreSend, so the id in the body is always the record's own, whatever the prepared
    // JSON held under that name.
    record["id"] = data->GetId();
    // The body is a list even for a single record, as in [{"id": ...}].
    const std::string body = engine::OutsideJson::Dump(nlohmann::json::array({record}));
    std::weak_ptr<ModelSyncService> weak = self;
    const std::string serverTable = ServerTableName(table);
    engine::RoutineHandle request = self->routineFactory->StartRoutine([self, weak, body, serverTable] {
        return Request(self, RequestType::UploadConfig,
                       [weak](RequestResult result, const std::string& response) {
                           if (auto s = weak.lock()) s->HandleUploadConfigRepsonse(result, response);
                       },
                       body, serverTable);
    });
    co_yield request;
}

}  // namespace Zintar
