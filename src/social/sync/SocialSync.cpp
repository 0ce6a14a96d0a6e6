/*
 * Links social network accounts to the player on the server and fetches friends' scores. Init
 * prepares the connection handler and the known ids, and must run before anything is sent. A link
 * request runs as a routine that waits for the model sync, sends, and lets the reply decide
 * between saving the network id and switching the player. Score requests are held back by a time
 * stamp stored per level, and their rows go to the database before the signals are raised.
 * Routines and callbacks hold a shared pointer to the object, so it must be owned by a shared_ptr.
 */
#include "social/sync/SocialSync.h"

#include <chrono>
#include <charconv>

#include <nlohmann/json.hpp>

#include "foundation/logging/IConfigurationSource.h"
#include "platform/engine/OutsideJson.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/ioc/InjectionBinder.h"
#include "server/preferences/ZRPreferences.h"
#include "vexa/config/WelkSettingsData.h"

namespace Zintar {

namespace {

constexpr std::int64_t FileTimeEpochOffset = 116444736000000000LL;  // 1601-01-01 to 1970-01-01 in 100 ns
constexpr std::int64_t FileTimeTicksPerSecond = 10000000LL;

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// "0" stands for no stored player id, the same text the server reply and SwitchUser are tested
// against.
std::string StoredPlayerId() { return ZRPreferences::GetValue(ModelSyncService::keyPlayerId, "0"); }

std::int64_t NowUnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Accepts only a text that is a number from start to end: "12" gives 12, while "", "12x" and a
// value too large for 64 bits give nullopt.
std::optional<std::int64_t> ParseInt64(const std::string& text) {
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

// The optional members used here have a fallback: without a logger the engine's default one
// writes, and without the parameter model the score interval is one hour.
void SocialSync::Inject(ioc::Injector& in) {
    in.Into(modelSyncService);
    in.Into(socialStateModel);
    in.Into(relationshipScoreStateModel);
    in.IntoOptional(generalParameterConfigModel);
    in.Into(gameDB);
    in.Into(routineFactory);
    in.IntoOptional(logger);
    in.Into(socialSyncStartedSignal);
    in.Into(socialSyncCompletedSignal);
    in.Into(verificationCompleteSignal);
    in.Into(syncStatesSignal);
    in.Into(syncSharedStateSignal);
    in.Into(relationshipsScoresUpdateSignal);
    in.IntoOptional(allowUserToSwitchUserSignal);
    in.IntoOptional(allowUserToStartNewGameSignal);
}

void SocialSync::Log(const std::string& message) const {
    (logger ? logger : engine::Logger::Default())->Log(Tag, message);
}
void SocialSync::LogWarning(const std::string& message) const {
    (logger ? logger : engine::Logger::Default())->LogWarning(Tag, message);
}
void SocialSync::LogError(const std::string& message) const {
    (logger ? logger : engine::Logger::Default())->LogError(Tag, message);
}

// Unix second 0 gives 116444736000000000, and second 1 gives 116444736010000000.
std::int64_t SocialSync::ToFileTime(std::int64_t unixSeconds) {
    return unixSeconds * FileTimeTicksPerSecond + FileTimeEpochOffset;
}

// The division drops the part below a second, so 116444736019999999 gives 1.
std::int64_t SocialSync::FromFileTime(std::int64_t fileTime) {
    return (fileTime - FileTimeEpochOffset) / FileTimeTicksPerSecond;
}

// Later calls return at once. Send dereferences handler_, which is created here, so Init has to
// come before any link or refresh.
void SocialSync::Init() {
    if (initialised_) return;
    initialised_ = true;
    Log("SocialSync.Init");
    handler_ = std::make_unique<ConnectionHandler>();
    handler_->Init(gameDB.get(), *routineFactory);

    // A copy taken once: userIds_ does not follow later changes to the row, and only LinkRoutine
    // updates it afterwards.
    if (const auto state = socialStateModel ? socialStateModel->GetState() : std::nullopt) {
        userIds_[SocialNetwork::Facebook] = state->facebookId;
        userIds_[SocialNetwork::GameCenter] = state->gameCenterId;
        userIds_[SocialNetwork::PlayServices] = state->googlePlayId;
    }

    const auto config = ConfigurationSource::GetConfiguration("connection");
    // Answers "0", meaning no override, for a missing configuration, key or value. A value that is
    // not a string is taken as its JSON text, so 42 becomes "42".
    auto read = [&](const char* key) -> std::string {
        if (!config || !config->is_object()) return "0";
        const auto it = config->find(key);
        if (it == config->end() || it->is_null()) return "0";
        return it->is_string() ? it->get<std::string>() : it->dump();
    };
    testIds_[SocialNetwork::Facebook] = read("fakeSFacebookId");
    testIds_[SocialNetwork::GameCenter] = read("fakeGameCenterId");
    testIds_[SocialNetwork::PlayServices] = read("fakePlayServicesId");
}

std::string SocialSync::TestId(SocialNetwork network) const {
    const auto it = testIds_.find(network);
    return it == testIds_.end() ? "0" : it->second;
}

std::string SocialSync::NetworkUserId(SocialNetwork network) const {
    const auto it = userIds_.find(network);
    return it == userIds_.end() ? std::string() : it->second;
}

void SocialSync::ConnectToNetwork(SocialConnectData data) {
    const std::string testId = TestId(data.network);
    // Any text but "0" counts as an override, even an empty one.
    const bool overridden = testId != "0" && data.network != SocialNetwork::NoNetwork;
    Log("SocialSync.ConnectToNetwork: network=" + ToString(data.network) + " userId=" + data.userId +
        (overridden ? " (after config override=" + testId + ")" : std::string(" (not overriden by config)")));
    if (overridden) data.userId = testId;
    // Shared, because the routine, the request and this call end at different times, and
    // LinkRoutine still writes firstTimeConnect into it.
    auto shared = std::make_shared<SocialConnectData>(std::move(data));
    auto self = shared_from_this();
    routineFactory->StartRoutine([self, shared] { return LinkRoutine(self, shared); });
}

// Starts a request as a routine of its own and returns its handle. The connection data may be
// null, as the score and relationship requests pass it; the handler gets only a raw pointer to it.
engine::RoutineHandle SocialSync::Send(RequestType type, IConnectionHandler::RequestCallback callback, std::string data,
                                       std::shared_ptr<SocialConnectData> social) {
    auto self = shared_from_this();
    // The routine keeps the connection data alive for the request's whole life.
    auto routine = std::make_shared<engine::Routine>(
        handler_->SendRequest(type, std::move(callback), std::move(data), social.get(), ""));
    // The lambda can serve one call only, since it moves the routine out.
    return routineFactory->StartRoutine([routine, social, self] { return std::move(*routine); });
}

// A static coroutine that takes its pointers by value: the copies live in the coroutine frame, so
// the object and the data outlast every suspension. With a reference or a bare this they could be
// gone when the routine resumes.
engine::Routine SocialSync::LinkRoutine(std::shared_ptr<SocialSync> self, std::shared_ptr<SocialConnectData> data) {
    const SocialNetwork network = data->network;
    const std::string networkName = ToString(network);
    // Recorded before the server has answered, so NetworkUserId gives the new id while the stored
    // row may still hold the old one.
    self->userIds_[network] = data->userId;
    const std::string stored = self->socialStateModel->GetNetworkUserId(network);
    // An account already stored needs no request; completion is raised at once, and the
    // verification signal only when the user started the link.
    if (stored == data->userId) {
        self->Log("ConnectToNetwork - connected to " + networkName);
        if (data->initiatedByUser) self->verificationCompleteSignal->Dispatch(network);
        self->socialSyncCompletedSignal->Dispatch();
        co_return;
    }
    self->Log("ConnectToNetworkCoro - attempting to set user id of " + networkName + " to " + data->userId);
    self->Log("ConnectToNetworkCoro - waiting for ModelSync to connect");
    // Our own wait: running out marks nothing on the model sync (its flows go on).
    int waited = 0;
    // One second per pass, up to the first whole count not below syncLoopLength: a length of 2.5
    // allows three waits, at counts 0, 1 and 2. A connection made in the meantime ends the loop
    // early.
    while (self->modelSyncService->State() != ModelSyncService::SyncLoopState::Connected &&
           static_cast<float>(waited) < self->modelSyncService->syncLoopLength) {
        co_yield engine::WaitForSeconds{1.0f};
        ++waited;
    }
    if (self->modelSyncService->State() != ModelSyncService::SyncLoopState::Connected)
        self->Log("ConnectToNetworkCoro - the model sync did not connect within " + std::to_string(waited) +
                  " seconds; sending anyway");
    self->Log("ConnectToNetworkCoro - sending request");
    // Read again rather than reusing stored, because the row may have changed during the wait.
    const std::string previous = self->socialStateModel->GetNetworkUserId(network);
    // Has to be set before Send, which hands this same object to the connection handler.
    data->firstTimeConnect = previous.empty();
    self->Log(std::string("firstTimeConnect= ") + TrueFalse(data->firstTimeConnect) + " previousUserId=[" + previous + "]");
    self->socialSyncStartedSignal->Dispatch();
    // The callback keeps its own copy of the id to save, apart from the connection data.
    const std::string userId = data->userId;
    engine::RoutineHandle sending = self->Send(
        RequestType::ConnectToSocialNetwork,
        [self, network, userId](RequestResult result, const std::string& response) {
            self->HandleConnectToNetworkResponse(result, response, network, userId);
        },
        "", data);
    co_yield sending;
}

// Takes the reply in a fixed order: result, format, social state, player id. The state is written
// before the player id is compared, so it is stored even when the reply leads to a switch.
void SocialSync::HandleConnectToNetworkResponse(RequestResult result, const std::string& response,
                                                SocialNetwork network, const std::string& userId) {
    Log("HandleConnectToNetworkResponse (result=" + ToString(result) + ")\nresponse=" +
        ConnectionHandler::RedactTokens(response));
    if (result != RequestResult::Ok) {
        modelSyncService->HandleErrorResponse(result, response);
        return;
    }
    // The player id must be a JSON string; a bare number is refused like a missing key.
    const auto reply = engine::OutsideJson::TryParse(response);
    if (!reply || !reply->is_object() || !reply->contains(keyPlayerId) || !(*reply)[keyPlayerId].is_string()) {
        // Not the answer the server promises: nothing is changed on the device.
        LogError("HandleConnectToNetworkResponse - the answer holds no \"playerId\" text; the link is dropped");
        return;
    }
    lastPlayerId_ = (*reply)[keyPlayerId].get<std::string>();
    if (reply->contains(keySocialState)) {
        Log("Got social update");
        const std::string text = (*reply)[keySocialState].dump();
        // An empty object carries no state, so neither the write nor the signal takes place.
        if (text != "{}") {
            // Signalled only after a successful write, so listeners are not told of a row that was
            // not stored.
            if (gameDB->SyncState(keySocialState, text))
                syncStatesSignal->Dispatch({keySocialState});
            else
                LogError("HandleConnectToNetworkResponse - the social state could not be written");
        }
    }
    const std::string storedId = StoredPlayerId();
    // This test must come first. With "15" stored, a reply of "0" also differs from the stored id
    // and would otherwise switch the player to "0"; a reply of "27" does switch, and "15" saves
    // the network id.
    if (lastPlayerId_ == "0") {
        Log("HandleConnectToNetworkResponse - got \"0\", no action required");
    } else if (lastPlayerId_ != storedId) {
        Log("HandleConnectToNetworkResponse - got new user id from server: " + lastPlayerId_ +
            ", switching to it from " + storedId);
        SwitchUser(lastPlayerId_);
        // The switch path leaves here, so the completion signal below is not raised for it.
        return;
    } else {
        Log("HandleConnectToNetworkResponse - got same user id, first time connected to this network => saving new "
            "network user id in state.");
        socialStateModel->SetNetworkUserId(network, userId);
    }
    socialSyncCompletedSignal->Dispatch();
}

// Stores the new id and clears the last-update stamp before the flow restarts, so the stamp of the
// former player is not carried over to the new one.
void SocialSync::SwitchUser(const std::string& playerId) {
    Log(playerId == "0" ? std::string("SwitchUser - staring new game") : "SwitchUser - switching to playerId " + playerId);
    gameDB->SaveSyncInfo(ModelSyncService::keyPlayerId, playerId);
    gameDB->SaveSyncInfo(ModelSyncService::keyLastStateUpdate, "");
    modelSyncService->SwitchUserAndRestartFlow(playerId);
}

void SocialSync::RefreshRelationsScores(const std::string& levelConfigId) {
    int parsed = 0;
    const auto* end = levelConfigId.data() + levelConfigId.size();
    const auto [at, error] = std::from_chars(levelConfigId.data(), end, parsed);
    if (levelConfigId.empty() || error != std::errc() || at != end)
        LogError("SocialSync.RefreshRelationsScores - cannot get score for a non-numeric level config id. levelConfigId=" +
                 levelConfigId);

    const std::string stamp = engine::PlayerPrefs::GetString(ScoreRequestTimePrefix + levelConfigId, "0");
    // A missing or unreadable stamp counts as 0, which lies so far back that the interval has
    // normally passed.
    const std::int64_t lastRequest = ParseInt64(stamp).value_or(0);
    const int hours = generalParameterConfigModel ? generalParameterConfigModel->GetInt(ScoreIntervalParameter, 1) : 1;

    const bool noScores = !relationshipScoreStateModel->GetScores(levelConfigId).has_value();
    if (noScores) Log("SocialSync.RefreshRelationsScores - No scores found for level");
    const std::int64_t now = ToFileTime(NowUnixSeconds());
    // Two hours are 2 * 3600 * 10000000 = 72000000000 ticks. That exceeds 32 bits, so hours is
    // widened before the multiplication. At exactly the limit the interval has not yet passed.
    const bool intervalPassed = now > lastRequest + static_cast<std::int64_t>(hours) * 3600 * FileTimeTicksPerSecond;
    if (intervalPassed) Log("SocialSync.RefreshRelationsScores - Relations score request interval time passed");

    // With the cool-down off each call sends. With it on, a call is skipped only if scores are
    // present and the interval is still running; a level without scores is requested whatever its
    // stamp says.
    if (!WelkSettingsData::Instance().SocialScoreRefreshCoolDownEnabled()) {
        Log("SocialSync.RefreshRelationsScores - Cooldown is disabled");
    } else if (!noScores && !intervalPassed) {
        Log("SocialSync.RefreshRelationsScores - Skipping scores refresh...");
        return;
    }
    Log("SocialSync.RefreshRelationsScores - Attempting to refresh friends scores");
    auto self = shared_from_this();
    // The level id travels as the request data and is also captured, since the callback needs it
    // to write that level's stamp.
    Send(
        RequestType::GetRelationshipsScores,
        [self, levelConfigId](RequestResult result, const std::string& response) {
            self->HandleGetRelationshipsScoresResponse(levelConfigId, result, response);
        },
        levelConfigId, nullptr);
}

void SocialSync::HandleGetRelationshipsScoresResponse(const std::string& levelConfigId, RequestResult result,
                                                      const std::string& response) {
    // First, so a failed request starts the cool-down as well.
    engine::PlayerPrefs::SetString(ScoreRequestTimePrefix + levelConfigId, std::to_string(ToFileTime(NowUnixSeconds())));
    // Written out now, not left to a later save, so the cool-down also holds after a restart.
    engine::PlayerPrefs::Save();
    if (result != RequestResult::Ok) {
        LogError("error getting relationships scores");
        return;
    }
    // Only the first 200 bytes go to the log; the full response is parsed below.
    Log("HandleGetRelationshipsScoresResponse (result=Ok)\nresponse=" + ConnectionHandler::RedactTokens(response.substr(0, 200)));
    const auto reply = engine::OutsideJson::TryParse(response);
    if (!reply || !reply->is_array()) {
        LogWarning("relationships scores response bad format A");
        return;
    }
    // An empty list is a valid answer: nothing is stored and no signal is raised.
    if (reply->empty()) return;
    // A set, so an id that occurs twice in the reply is announced once, though both elements are
    // written in turn.
    std::set<std::string> saved;
    for (const auto& element : *reply) {
        std::string id;
        if (element.is_object() && element.contains("id")) {
            const auto& value = element["id"];
            // A numeric id such as 42 becomes the row id "42".
            id = value.is_string() ? value.get<std::string>() : value.dump();
        }
        if (id.empty()) {
            LogWarning("relationships scores response: an element without an id is skipped");
            // One bad element does not stop the others from being saved.
            continue;
        }
        const std::string text = element.dump();
        Log(std::string("Saving sharedItem: table=") + RelationshipScoreStateData::TableName + " id=" + id +
            " data=" + text.substr(0, 200));
        // Only ids whose write succeeded are collected, so the update signal names stored rows
        // alone.
        if (gameDB->SaveSharedState(RelationshipScoreStateData::TableName, id, text)) saved.insert(id);
    }
    if (saved.empty()) return;
    // The signal for the table goes out before the one that carries the saved ids.
    syncSharedStateSignal->Dispatch({RelationshipScoreStateData::TableName});
    relationshipsScoresUpdateSignal->Dispatch(saved);
}

// The callback ignores both result and response; its capture only keeps the object alive while the
// request holds it.
void SocialSync::RefreshRelationships() {
    auto self = shared_from_this();
    Send(RequestType::RefreshRelationships, [self](RequestResult, const std::string&) {}, "", nullptr);
}

}  // namespace Zintar
