/*
 * Carries requests to the game server as coroutines, one at a time per handler, and turns what
 * comes back into a result and a text. The public send methods pass a builder to RunRequest, which
 * waits for its turn, builds and starts an exchange, yields until it is done, classifies it, then
 * repeats it or calls back. Handler and routines share one State holding the URL, headers, queue
 * and last reply. Init or PostConstruct should run before the first send, because they load the
 * configured server, time-out and versions and set the database; until then the built-in defaults
 * apply.
 */
#include "server/connection/ConnectionHandler.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <iomanip>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "data/db/IGameDB.h"
#include "foundation/logging/CoreLogger.h"
#include "foundation/logging/IConfigurationSource.h"
#include "foundation/logging/SecretScrubber.h"
#include "platform/engine/BuildInfo.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/ioc/InjectionBinder.h"
#include "platform/net/HttpRequest.h"
#include "server/preferences/ZRPreferences.h"
#include "server/reachability/NetworkCheck.h"

namespace Zintar {

using Header = std::pair<std::string, std::string>;

// Held by shared_ptr in the handler and in each running routine, so a routine that outlives its
// handler still has valid state to work on.
struct ConnectionHandler::State {
    std::string url = DefaultUrl;
    // A vector rather than a map, because the order of insertion is the order in which the headers
    // are set on the request.
    std::vector<Header> headers;
    std::string requestUrl;
    RequestResult result = RequestResult::Ok;
    std::string data;
    double timeout = DefaultTimeoutSeconds;
    // Not owned. Null means that the token header stays as InitState left it and the sync stamps
    // keep their defaults.
    IGameDB* db = nullptr;
    IRoutineFactory* factory = nullptr;
    // Requests started and not ended; the front one runs.
    std::deque<std::uint64_t> queue;
    // Only ever counts up, so a ticket in the queue identifies one routine even after earlier ones
    // have left.
    std::uint64_t nextTicket = 1;
};

namespace {

constexpr std::size_t DebugBodyChars = 200;

void Log(const std::string& message) {
    engine::Debug::Log([&] { return std::string(ConnectionHandler::Tag) + ": " + message; });
}

// A missing configuration, a missing key and a value of another type all give the fallback. A
// version written as the number 2 instead of the string "2" is therefore ignored.
std::string ConfigText(const std::optional<nlohmann::json>& config, const char* key, const std::string& fallback) {
    if (!config || !config->is_object()) return fallback;
    auto it = config->find(key);
    if (it == config->end() || !it->is_string()) return fallback;
    return it->get<std::string>();
}

double ConfigSeconds(const std::optional<nlohmann::json>& config, const char* key, double fallback) {
    if (!config || !config->is_object()) return fallback;
    auto it = config->find(key);
    if (it == config->end() || !it->is_number()) return fallback;
    const double value = it->get<double>();
    // Zero, negative and non-finite values are refused, so that a send cannot end up with an
    // endless or an instant time-out.
    return std::isfinite(value) && value > 0 ? value : fallback;
}

// Replaces the value in place when the name exists, which keeps the header's position; a new name
// goes to the end. Names are compared with case, so "token" and "Token" would be two entries.
void SetHeader(std::vector<Header>& headers, const std::string& name, std::string value) {
    for (auto& [n, v] : headers) {
        if (n == name) {
            v = std::move(value);
            return;
        }
    }
    headers.emplace_back(name, std::move(value));
}

// The handler's turn in its queue; given up when the routine ends or is stopped.
class Turn {
public:
    // Joins the end of the queue at construction. RunRequest constructs it in its body, so the
    // place in line is taken when the routine begins to run, not when the send method is called.
    explicit Turn(std::shared_ptr<ConnectionHandler::State> state) : state_(std::move(state)) {
        ticket_ = state_->nextTicket++;
        state_->queue.push_back(ticket_);
    }
    // Destroying the coroutine frame of a stopped routine runs this, so an abandoned request
    // cannot block those queued behind it.
    ~Turn() { Release(); }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    bool IsFront() const { return !state_->queue.empty() && state_->queue.front() == ticket_; }
    void Release() {
        // RunRequest releases early and the destructor releases again; the flag makes the second
        // call do nothing.
        if (released_) return;
        released_ = true;
        // Erases by ticket instead of popping the front, because a routine stopped while still
        // waiting sits in the middle of the queue and must not remove another's turn.
        std::erase(state_->queue, ticket_);
    }

private:
    std::shared_ptr<ConnectionHandler::State> state_;
    std::uint64_t ticket_ = 0;
    bool released_ = false;
};

// An exchange that is abandoned (its routine stopped) is aborted.
class InFlight {
public:
    // Takes over a new exchange and first aborts the previous one if it is still running. Null is
    // accepted and simply leaves nothing held.
    void Hold(std::shared_ptr<net::HttpRequest> request) {
        AbortIfRunning();
        request_ = std::move(request);
    }
    ~InFlight() { AbortIfRunning(); }

private:
    void AbortIfRunning() {
        // An exchange that was never sent or is already done is just let go; Abort is kept for one
        // that is under way.
        if (request_ && request_->isSent() && !request_->isDone()) request_->Abort();
        request_.reset();
    }
    std::shared_ptr<net::HttpRequest> request_;
};

// Writes the request from its log fields: logName, logPath and logBody stand in for the real path
// and body. A new header with a secret value needs its own exclusion here, since all but the token
// are printed in full.
void LogRequest(const ConnectionHandler::State& state, const ServerRequest& request) {
    const bool post = request.IsPost();
    engine::Debug::Log([&] {
        std::string line = std::string(ConnectionHandler::Tag) + ": SERVER REQUEST: " + request.logName +
                           (post ? " (POST) " : " (GET) ") + "info: \nUrl=" + state.url + request.logPath;
        line += "\nHeaders: ";
        bool any = false;
        for (const auto& [name, value] : state.headers) {
            if (name == "token") continue;
            line += "\"" + name + "\"=\"" + value + "\" ";
            any = true;
        }
        if (!any) line += "none";
        line += "\nBody: ";
        // The order of the tests matters: logBody is dereferenced only in the last branch, after
        // the first has ruled out an empty one.
        if (!post || !request.logBody)
            line += "none";
        else if (request.bodyAtDebugOnly)
            line += "(" + std::to_string(request.body->size()) + " bytes, shown at Debug)";
        else
            line += *request.logBody;
        return line;
    });
    if (post && request.bodyAtDebugOnly) {
        const std::string& body = *request.body;
        // Cuts by bytes: a body of 200 bytes is shown whole, one of 201 shows its first 200
        // followed by the cut mark.
        CoreLogger::LogDebug(ConnectionHandler::Tag,
                             request.logName + " body: " + body.substr(0, DebugBodyChars) +
                                 (body.size() > DebugBodyChars ? "... (cut)" : ""));
    }
}

// Sets the headers, logs and starts one exchange; none when the client refuses it.
std::shared_ptr<net::HttpRequest> StartExchange(ConnectionHandler::State& state, const ServerRequest& request,
                                                double timeout) {
    // A request without a body becomes an empty string, which gives Content-Length "0".
    const std::string body = request.body.value_or("");
    // Read again for each send, so a token stored between two attempts is used by the next one.
    if (state.db != nullptr) SetHeader(state.headers, "token", state.db->LoadSyncInfo("token"));
    SetHeader(state.headers, "Content-Length", std::to_string(body.size()));
    SetHeader(state.headers, "Content-Type", "application/json");
    // Set before the exchange is created, so RequestUrl names the attempted URL even when the
    // client refuses it.
    state.requestUrl = state.url + request.path;
    LogRequest(state, request);
    try {
        auto http = request.IsPost() ? net::HttpRequest::Post(state.requestUrl, body)
                                     : net::HttpRequest::Get(state.requestUrl);
        for (const auto& [name, value] : state.headers) http->SetRequestHeader(name, value);
        http->SetTimeout(timeout);
        http->Send();
        return http;
    } catch (const std::exception& e) {
        // A refusal is turned into null instead of an exception. EvaluateRequestStatus reads null
        // as CantReachServer, so the send goes through the normal retry path.
        engine::Debug::LogError(std::string(ConnectionHandler::Tag) + ": the request " + request.logName +
                                " cannot be sent: " + e.what());
        return nullptr;
    }
}

// Starts the small GET whose reply tells a dead connection from a dead server. Null, when it
// cannot start, leaves RunRequest with an unreachable probe, and the result becomes NoInternet.
std::shared_ptr<net::HttpRequest> StartProbe(double timeout) {
    try {
        auto probe = net::HttpRequest::Get(net::SecureUrl(NetworkCheck::NetworkCheckUrl()));
        probe->SetTimeout(timeout);
        probe->Send();
        return probe;
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string(ConnectionHandler::Tag) + ": the connectivity probe cannot start: " +
                                  e.what());
        return nullptr;
    }
}

// A URL as the log names it: without its query, which may carry a social token.
std::string Named(const std::string& url) { return url.substr(0, url.find('?')); }

// "10 s", "0.25 s".
std::string Seconds(double seconds) {
    std::ostringstream text;
    // Whole values print without a fraction; the upper bound keeps the cast within the range of
    // long long and sends infinity to the other branch. There, three significant digits are kept,
    // so 5.0167 gives "5.02 s".
    if (seconds == std::floor(seconds) && seconds < 1e12)
        text << static_cast<long long>(seconds);
    else
        text << std::setprecision(3) << seconds;
    text << " s";
    return text.str();
}

// The log of one wait for an exchange: a line when it starts, then a warning at most every
// WaitLogIntervalSeconds of real time while nothing has come back.
class WaitLog {
public:
    WaitLog(std::string what, double timeout) : what_(std::move(what)), timeout_(timeout) {
        started_ = engine::Time::realtimeAsDouble();
        Log("waiting for " + what_ + " (time-out " + Seconds(timeout_) + ")");
    }
    // Meant to be called on each pass of a waiting loop; most calls return at the first test.
    void Tick() {
        const double waited = engine::Time::realtimeAsDouble() - started_;
        if (waited < nextWarning_) return;
        // Counts from the moment of this warning, not from a fixed grid. After a stall of 12 s
        // there is one warning, and the next is due at 17 s, so missed intervals do not pile up.
        nextWarning_ = waited + ConnectionHandler::WaitLogIntervalSeconds;
        engine::Debug::LogWarning(std::string(ConnectionHandler::Tag) + ": still waiting for " + what_ + " after " +
                                  Seconds(waited) + " (time-out " + Seconds(timeout_) + ")");
    }

private:
    std::string what_;
    double timeout_;
    double started_ = 0;
    double nextWarning_ = ConnectionHandler::WaitLogIntervalSeconds;
};

using Builder = std::function<std::optional<ServerRequest>()>;

// The core of all sends. Its parameters are taken by value because a coroutine keeps copies of
// them in its frame, while references could dangle across a yield. Without `retry` the loop ends
// after one send whatever the result.
engine::Routine RunRequest(std::shared_ptr<ConnectionHandler::State> state, Builder build, std::string typeName,
                           IConnectionHandler::RequestCallback callback, int maxSends, float waitTime, bool retry,
                           bool waitAfterLastFailure = false,
                           double timeoutCap = std::numeric_limits<double>::infinity()) {
    // Declared before inFlight, so on a stop the running exchange is aborted first and the turn is
    // given up after it.
    Turn turn(state);
    while (!turn.IsFront()) co_yield nullptr;
    InFlight inFlight;
    for (int send = 1;; ++send) {
        // An empty optional means that the request cannot be built at this moment. It skips the
        // exchange and the probe and counts as CantReachServer, so the next attempt may build it
        // successfully.
        std::optional<ServerRequest> request = build();
        ConnectionHandler::Classified outcome;
        if (request) {
            const double timeout = std::min(state->timeout, timeoutCap);
            auto http = StartExchange(*state, *request, timeout);
            // Held before the first yield, since the routine can be stopped at any yield and the
            // exchange must then be aborted.
            inFlight.Hold(http);
            if (http) {
                WaitLog wait("the reply to " + request->logName + " from " + Named(state->requestUrl), timeout);
                while (!http->isDone()) {
                    wait.Tick();
                    co_yield nullptr;
                }
            }
            bool reachable = false;
            // A null request needs no probe, so a refused send goes straight to CantReachServer.
            if (ConnectionHandler::NeedsProbe(http.get())) {
                const double probeTimeout = std::min(state->timeout, ConnectionHandler::ProbeTimeoutSeconds);
                auto probe = StartProbe(probeTimeout);
                // Replaces the finished request in the holder; the local `http` still keeps it
                // alive for the classification below.
                inFlight.Hold(probe);
                if (probe) {
                    WaitLog wait("the connectivity probe " + Named(probe->url()), probeTimeout);
                    while (!probe->isDone()) {
                        wait.Tick();
                        co_yield nullptr;
                    }
                }
                // Any received byte proves the network works, so the status of the probe's reply
                // does not matter.
                reachable = probe && probe->isDone() && probe->bytesReceived() > 0;
                Log(std::string("Check internet connection result = ") + (reachable ? "True" : "False"));
            }
            outcome = ConnectionHandler::EvaluateRequestStatus(http.get(), reachable);
        } else {
            outcome = {RequestResult::CantReachServer, ""};
        }
        // Stored after each attempt, so LastResult and LastResponse show an attempt that is about
        // to be retried as well as the final one.
        state->result = outcome.result;
        state->data = std::move(outcome.text);
        if (!retry || !ConnectionHandler::IsRetryable(state->result)) break;
        // With three sends, attempts 1 and 2 are each followed by a wait and a repeat; the third
        // failure ends the loop and its result goes to the callback.
        if (send >= maxSends) {
            // The turn is still held during this wait, so queued requests start only after it.
            if (waitAfterLastFailure) co_yield engine::WaitForSeconds{waitTime};
            Log("Failed to perform request " + std::to_string(maxSends) + " times. Canceling request.");
            break;
        }
        co_yield engine::WaitForSeconds{waitTime};
        Log("Request [" + typeName + "] failed with result [" + ToString(state->result) + "] retrying #" +
            std::to_string(send));
    }
    // Results travel by value: the next request may start from inside the callback.
    const RequestResult result = state->result;
    // Copied because a request started in the callback writes to the same State and would change
    // the text while the callback reads it.
    const std::string text = state->data;
    // Released before the callback, so a request started and awaited there does not queue behind
    // this finished one.
    turn.Release();
    if (callback) callback(result, text);
}

// Stands in for RunRequest when a request is turned down: it takes no turn and leaves the last
// result and reply untouched. The callback receives the reason as its text. The co_return makes
// the function a coroutine, so callers get the same kind of Routine either way.
engine::Routine Refuse(std::string why, RequestResult result, IConnectionHandler::RequestCallback callback) {
    engine::Debug::LogError(std::string(ConnectionHandler::Tag) + ": " + why);
    if (callback) callback(result, why);
    co_return;
}

// Shared by Init and PostConstruct, and may be run again: it rebuilds the headers and settings but
// leaves the queue alone.
void InitState(ConnectionHandler::State& state, IGameDB* db, IRoutineFactory* factory) {
    state.db = db;
    state.factory = factory;
    const auto config = ConfigurationSource::GetConfiguration("connection");
    const auto& override = ConnectionHandler::ServerOverride();
    // The override wins over the configuration, which wins over DefaultUrl. It is read here once,
    // so a later override does not move a handler already initialised.
    const std::string asked = override ? *override : ConfigText(config, "server", ConnectionHandler::DefaultUrl);
    state.url = net::SecureUrl(asked);
    if (state.url != asked)
        engine::Debug::LogWarning(std::string(ConnectionHandler::Tag) + ": plain http goes only to this machine; the game server " +
                                  asked + " is asked over https (" + state.url + ")");
    state.timeout = ConfigSeconds(config, "requestTimeout", ConnectionHandler::DefaultTimeoutSeconds);
    // Clearing and adding again fixes the order of the headers. The token and length are
    // placeholders that StartExchange overwrites; Content-Type joins at the end on the first send.
    state.headers.clear();
    SetHeader(state.headers, "token", "");
    SetHeader(state.headers, "clientVersion", ConfigText(config, "clientVersion", "1.0"));
    SetHeader(state.headers, "clientConfigVersion", ConfigText(config, "clientConfigVersion", "1.0"));
    SetHeader(state.headers, "Content-Length", "1");
}

// Collects what a builder needs from the preferences, database and value source. An absent
// database or source leaves its fields at their defaults, and an empty event id skips the event
// lookups.
RequestValues ReadValues(const ConnectionHandler::State& state, IRequestValueSource* source,
                         const std::string& eventId) {
    RequestValues values;
    values.playerId = ZRPreferences::GetValue("playerId", "0");
    if (state.db != nullptr) {
        values.lastStateUpdate = state.db->LoadSyncInfo("lastStateUpdate");
        values.lastConfigUpdate = state.db->LoadSyncInfo("lastConfigUpdate");
        values.lastSharedStateUpdate = state.db->LoadSyncInfo("lastSharedStateUpdate");
        values.maxProgress = state.db->LoadSyncInfo("maxProgress");
    }
    if (source != nullptr) {
        values.playerName = source->PlayerName();
        if (!eventId.empty()) {
            values.eventBucket = source->EventBucket(eventId);
            values.eventScore = source->EventScore(eventId);
        }
    }
    return values;
}

}  // namespace

// Seeds the same headers in the same order as InitState, so a handler used before Init still sends
// a complete set.
ConnectionHandler::ConnectionHandler() : state_(std::make_shared<State>()) {
    SetHeader(state_->headers, "token", "");
    SetHeader(state_->headers, "clientVersion", "1.0");
    SetHeader(state_->headers, "clientConfigVersion", "1.0");
    SetHeader(state_->headers, "Content-Length", "1");
}

ConnectionHandler::~ConnectionHandler() = default;

void ConnectionHandler::Inject(ioc::Injector& in) {
    in.IntoOptional(gameDB);
    in.IntoOptional(routineFactory);
    in.IntoOptional(requestValueSource);
}

void ConnectionHandler::PostConstruct() {
    // Only a warning: construction goes on without a factory, and InitState accepts the null
    // pointer.
    if (!routineFactory) engine::Debug::LogWarning(std::string(Tag) + ": no routine factory was injected");
    InitState(*state_, gameDB.get(), routineFactory.get());
}

void ConnectionHandler::Init(IGameDB* db, IRoutineFactory& factory) { InitState(*state_, db, &factory); }

RequestValues ConnectionHandler::CurrentValues(const std::string& eventId) const {
    return ReadValues(*state_, requestValueSource.get(), eventId);
}

// An ordinary function, not a coroutine: the checks run during the call, and the returned routine
// does the sending or reports the refusal.
engine::Routine ConnectionHandler::SendRequest(RequestType type, RequestCallback callback, std::string data,
                                               const SocialConnectData* socialConnectData,
                                               std::string uploadTableName) {
    if (type == RequestType::UploadConfig && !engine::BuildInfo::isDebugBuild())
        return Refuse("the config upload is available only in development builds; nothing is sent",
                      RequestResult::BadRequest, std::move(callback));
    // For these types `data` is the event id, which ReadValues uses to look up the bucket and
    // score.
    const bool eventRequest = type == RequestType::EventSystemRegistration ||
                              type == RequestType::GetTopLeaderboardRequest ||
                              type == RequestType::GetRankAndNeighboursRequest;
    std::optional<SocialConnectData> connection;
    // Copied because the routine runs after this call has returned, when the caller's object may
    // be gone.
    if (socialConnectData != nullptr) connection = *socialConnectData;
    // A trial build whose request is thrown away. It finds a missing table name or social
    // connection before anything is queued, instead of failing the same way on each retry.
    if (!ServerRequests::Build(type, CurrentValues(""), data, connection ? &*connection : nullptr, uploadTableName))
        return Refuse("the " + ToString(type) + " request lacks what it needs (" +
                          (type == RequestType::UploadConfig ? "a table name" : "a social connection") +
                          "); nothing is sent",
                      RequestResult::BadRequest, std::move(callback));
    // Rebuilt for every send: the player id and the stamps are read again each time.
    Builder build = [state = state_, source = requestValueSource, type, data, connection, uploadTableName,
                     eventRequest]() {
        // The value source was captured when the request was made, so SetRequestValueSource
        // affects later requests and not this one's retries.
        const RequestValues values = ReadValues(*state, source.get(), eventRequest ? data : std::string());
        return ServerRequests::Build(type, values, data, connection ? &*connection : nullptr, uploadTableName);
    };
    // The start-up waits on the version request: its sends are kept short.
    const double cap = type == RequestType::GetVersion ? VersionTimeoutSeconds : std::numeric_limits<double>::infinity();
    return RunRequest(state_, std::move(build), ToString(type), std::move(callback), MaxRequestRetries,
                      RequestFailWaitTime, true, false, cap);
}

engine::Routine ConnectionHandler::SendBuilt(ServerRequest request, std::string typeName, RequestCallback callback) {
    // Each attempt sends the same copy of the request; only the headers, such as the token, are
    // refreshed.
    Builder build = [request]() { return std::optional<ServerRequest>(request); };
    return RunRequest(state_, std::move(build), std::move(typeName), std::move(callback), MaxRequestRetries,
                      RequestFailWaitTime, true);
}

engine::Routine ConnectionHandler::SendBuiltBy(std::function<std::optional<ServerRequest>()> build,
                                               std::string typeName, RequestCallback callback,
                                               bool waitAfterLastFailure) {
    return RunRequest(state_, std::move(build), std::move(typeName), std::move(callback), MaxRequestRetries,
                      RequestFailWaitTime, true, waitAfterLastFailure);
}

engine::Routine ConnectionHandler::SendAnalyticsReport(WelkAnalyticsEventType eventType, std::string data,
                                                       std::string customEndPoint) {
    auto request = ServerRequests::AnalyticsReport(eventType, data, customEndPoint);
    if (!request) return Refuse("Custom end point missing for a custom analytics report", RequestResult::BadRequest, {});
    Builder build = [request]() { return request; };
    // One send with retry off, so a failure is not repeated, yet the report still waits in the
    // same queue and updates LastResult.
    return RunRequest(state_, std::move(build), request->logName, {}, 1, 0, false);
}

namespace {

std::optional<std::string>& ServerOverrideSlot() {
    // A static inside the function is created on first use, so it is ready even when another
    // file's static initialiser sets the override.
    static std::optional<std::string> url;
    return url;
}

}  // namespace

void ConnectionHandler::SetServerOverride(std::optional<std::string> baseUrl) { ServerOverrideSlot() = std::move(baseUrl); }

const std::optional<std::string>& ConnectionHandler::ServerOverride() { return ServerOverrideSlot(); }

const std::string& ConnectionHandler::Url() const { return state_->url; }
const std::vector<std::pair<std::string, std::string>>& ConnectionHandler::Headers() const { return state_->headers; }
const std::string& ConnectionHandler::RequestUrl() const { return state_->requestUrl; }
RequestResult ConnectionHandler::LastResult() const { return state_->result; }
// Refers to the live State, so the text changes with the next attempt; copy it to keep it.
const std::string& ConnectionHandler::LastResponse() const { return state_->data; }
double ConnectionHandler::TimeoutSeconds() const { return state_->timeout; }
std::size_t ConnectionHandler::PendingRequests() const { return state_->queue.size(); }

bool ConnectionHandler::IsRetryable(RequestResult result) {
    return result == RequestResult::NoInternet || result == RequestResult::CantReachServer ||
           result == RequestResult::InternalServerError;
}

bool ConnectionHandler::NeedsProbe(const net::HttpRequest* request) {
    if (request == nullptr || request->error() == net::HttpError::None) return false;
    // A time-out is taken as no reply at all, whatever trickled in before it.
    return request->error() == net::HttpError::TimedOut || request->bytesReceived() == 0;
}

// The tests run from the least to the most complete reply, and the first match decides. The
// probe's answer matters only where NeedsProbe holds.
ConnectionHandler::Classified ConnectionHandler::EvaluateRequestStatus(const net::HttpRequest* request,
                                                                       bool probeReachable) {
    if (request == nullptr) return {RequestResult::CantReachServer, ""};
    if (request->error() != net::HttpError::None) {
        const std::string text = request->errorText().empty() ? net::ToString(request->error()) : request->errorText();
        if (NeedsProbe(request)) {
            if (!probeReachable) {
                Log("Request result - no internet");
                return {RequestResult::NoInternet, text};
            }
            Log("Request result - can't reach server");
            return {RequestResult::CantReachServer, text};
        }
        return {RequestResult::InternalServerError, text};
    }
    const std::string& body = request->body();
    // Looks for these exact bytes anywhere in the body, ahead of any status, so a reply with
    // ZRSTATUS 200 and this text still counts as OkWithErrorInside.
    if (body.find("{\"error\":{") != std::string::npos) return {RequestResult::OkWithErrorInside, body};
    if (request->responseHeaders().empty()) {
        Log("Response has no headers, no error field, no server error item in message (can't identify status) - "
            "handling as CantReachServer");
        return {RequestResult::CantReachServer, body};
    }
    if (auto status = request->GetResponseHeader("ZRSTATUS")) {
        const std::string& s = *status;
        std::size_t used = 0;
        long long value = 0;
        bool ok = !s.empty();
        try {
            value = std::stoll(s, &used, 10);
            // stoll stops at the first character that is not a digit, so "200abc" parses as 200
            // with 3 of 6 characters used and is rejected here. The range test keeps the cast to
            // int below from changing the value.
            ok = ok && used == s.size() && value >= INT32_MIN && value <= INT32_MAX;
        } catch (const std::exception&) {
            ok = false;
        }
        if (!ok) {
            engine::Debug::LogWarning(std::string(Tag) + ": the ZRSTATUS header \"" + SecretScrubber::Scrub(s) +
                                      "\" is not a decimal integer (handling as internal server error)");
            return {RequestResult::InternalServerError, body};
        }
        if (value == 100) value = 200;
        // The number is cast without a lookup, so a status outside the named results reaches the
        // callback as it is and is not retried.
        return {static_cast<RequestResult>(static_cast<int>(value)), body};
    }
    const std::string& line = request->statusLine();
    static const std::pair<const char*, RequestResult> Known[] = {
        {"HTTP/1.1 100 Continue", RequestResult::Ok},
        {"HTTP/1.1 200 OK", RequestResult::Ok},
        {"HTTP/1.1 301 Moved Permanently", RequestResult::MovedPermanently},
        {"HTTP/1.1 400 Bad Request", RequestResult::BadRequest},
        {"HTTP/1.1 401 Unauthorized", RequestResult::UnAuthorized},
        {"HTTP/1.1 404 Not Found", RequestResult::NotFound},
        {"HTTP/1.1 500 Internal ServerError", RequestResult::InternalServerError},
        {"HTTP/1.1 500 Internal Server Error", RequestResult::InternalServerError},
    };
    for (const auto& [text, result] : Known)
        if (line == text) return {result, body};
    Log("Got response status: \"" + SecretScrubber::Scrub(line) + "\" (handling as internal server error)");
    return {RequestResult::InternalServerError, body};
}

std::string ConnectionHandler::RedactTokens(const std::string& replyText) { return SecretScrubber::Scrub(replyText); }

std::string ConnectionHandler::FirstCharToUpper(const std::string& input) {
    if (input.empty()) throw std::invalid_argument("ARGH!");
    std::string out = input;
    // Changes ASCII letters only: "ab" becomes "Ab", while a digit or the first byte of a
    // multi-byte character stays as it is.
    if (out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

}  // namespace Zintar
