#pragma once
// The game's HTTP client of the game server. Every exchange with the server
// goes through a handler: it builds the request (server/requests), sets the
// headers, sends it through the HTTP client (platform/net), classifies the
// reply into a RequestResult, repeats it after transient failures and hands
// the result and the reply text to the caller's callback, exactly once.
//
// Rules:
//   - Headers of every request, GET included, in this order: token (the
//     sync_info "token" when the handler has a database, else ""),
//     clientVersion, clientConfigVersion, Content-Length (UTF-8 byte count of
//     the body, "0" without one), Content-Type "application/json".
//   - Sends: at most MaxRequestRetries (3); a send whose result is NoInternet,
//     CantReachServer or InternalServerError is repeated after
//     RequestFailWaitTime (0.5 s of game time, which stands still at time
//     scale 0); every other result is handed over at once.
//   - Every send has a finite time-out ("requestTimeout" seconds of the
//     "connection" configuration, default 30; at most VersionTimeoutSeconds
//     for GetVersion, and at most ProbeTimeoutSeconds for the connectivity
//     probe); a send that times out counts as one that got no reply, and is
//     retried as one. So a silent server holds the start-up's handshake for
//     3 x (10 + 5) s and a little more, not minutes.
//   - Every wait for an exchange (a send, the probe) is logged when it starts
//     ("waiting for the reply to <log name> from <URL without its query>"),
//     and, while nothing has come back, warned about at most every
//     WaitLogIntervalSeconds of real time ("still waiting for ...").
//   - One handler runs one request at a time: requests started while one is
//     under way wait their turn, in the order they were started. A request
//     routine stopped from outside gives up its turn and calls nothing.
//   - Classification (EvaluateRequestStatus), in order: no request object ->
//     CantReachServer; an HTTP error with nothing received (or a time-out) ->
//     the connectivity probe decides NoInternet or CantReachServer, text the
//     client's error text; an HTTP error after part of a reply ->
//     InternalServerError, text the client's error text; a body holding
//     {"error":{ -> OkWithErrorInside; no headers -> CantReachServer; a
//     ZRSTATUS header -> its number (100 as 200; a value that is not a decimal
//     integer counts as InternalServerError); otherwise the exact status line
//     ("HTTP/1.1 200 OK" ...), any line not listed counting as 500.
//   - The log never shows the token header, the social token (the social
//     connect URL is logged without its query) or a push token; upload and
//     analytics bodies appear only in a Debug line of the module logger, cut.
//     RedactTokens gives the text of a reply with its secrets masked
//     (SecretScrubber), for callers that log replies.
//   - The configuration is read at Init: "server" (the base URL, ending with
//     "/"; SetServerOverride replaces it), "clientVersion", "clientConfigVersion", "requestTimeout". Plain
//     http is used only for a loopback base URL: an http URL to any other host
//     is used over https (net::SecureUrl), with a warning, so the token never
//     goes out in the clear; the probe follows the same rule. TLS
//     verification is always on.
//   - The development config upload ("admin/gamedata/...") is sent only in
//     development builds; elsewhere it is logged as an error, nothing is
//     sent, and the callback gets BadRequest.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "contracts/analytics/WelkAnalyticsEventType.h"
#include "contracts/server/IConnectionHandler.h"
#include "contracts/server/IRequestValueSource.h"
#include "server/requests/ServerRequests.h"

namespace ioc {
class Injector;
}

namespace net {
class HttpRequest;
}

namespace Zintar {

class ConnectionHandler : public IConnectionHandler {
public:
    // Used when the configuration names no server: a placeholder that names no real one.
    static constexpr const char* DefaultUrl = "https://game-server.invalid/";
    static constexpr double DefaultTimeoutSeconds = 30;
    // Caps on the time-out: the version request, which the start-up waits on, and the
    // connectivity probe, a ping that needs no long wait.
    static constexpr double VersionTimeoutSeconds = 10;
    static constexpr double ProbeTimeoutSeconds = 5;
    // Real seconds between two warnings about one exchange that has not come back yet.
    static constexpr double WaitLogIntervalSeconds = 5;
    static constexpr const char* Tag = "ConnectionHandler";

    int MaxRequestRetries = 3;
    float RequestFailWaitTime = 0.5f;

    // Injected when the handler is made by the IoC container (all optional):
    // the database (token and sync stamps), the routine factory, and the
    // source of the player's name and event values.
    std::shared_ptr<IGameDB> gameDB;
    std::shared_ptr<IRoutineFactory> routineFactory;
    std::shared_ptr<IRequestValueSource> requestValueSource;

    ConnectionHandler();
    ~ConnectionHandler() override;

    void Inject(ioc::Injector& in);
    // The post-construction step: Init with the injected database and routine factory.
    void PostConstruct();

    // The database (may be none) must outlive the handler's requests.
    void Init(IGameDB* gameDB, IRoutineFactory& routineFactory) override;
    engine::Routine SendRequest(RequestType type, RequestCallback callback, std::string data,
                                const SocialConnectData* socialConnectData, std::string uploadTableName) override;
    // One POST of an analytics report: no retry, no callback. A custom report
    // without an end point logs "Custom end point missing for a custom analytics report" and sends nothing.
    engine::Routine SendAnalyticsReport(WelkAnalyticsEventType eventType, std::string data, std::string customEndPoint);
    // Sends an already built request (the team client's requests) with the
    // headers, queue, time-out, classification and retry rule of this layer.
    engine::Routine SendBuilt(ServerRequest request, std::string typeName, RequestCallback callback);
    // The same, with the request built anew for every send from the state of that moment
    // (none: the send counts as CantReachServer). `waitAfterLastFailure`: a last send that
    // failed is reported RequestFailWaitTime later, as the earlier failures were retried.
    engine::Routine SendBuiltBy(std::function<std::optional<ServerRequest>()> build, std::string typeName,
                                RequestCallback callback, bool waitAfterLastFailure = false);

    // A base URL that replaces the configured "server" for every handler initialised
    // afterwards (the runner's --server flag); none: the configuration decides.
    static void SetServerOverride(std::optional<std::string> baseUrl);
    static const std::optional<std::string>& ServerOverride();

    // Source of the player name and event values; none gives "" and 0.
    void SetRequestValueSource(std::shared_ptr<IRequestValueSource> source) { requestValueSource = std::move(source); }

    // The base URL in use, the headers as last set, the last full URL, result and reply text.
    const std::string& Url() const;
    const std::vector<std::pair<std::string, std::string>>& Headers() const;
    const std::string& RequestUrl() const;
    RequestResult LastResult() const;
    const std::string& LastResponse() const;
    double TimeoutSeconds() const;
    // Requests of this handler started and not yet ended (running or waiting their turn).
    std::size_t PendingRequests() const;

    // The values the builders read now: the stored player id, the sync stamps, the player name
    // and the event's bucket and score (`eventId` empty: 0).
    RequestValues CurrentValues(const std::string& eventId) const;

    // The reply text as a log may show it: secret values and e-mail addresses masked by
    // SecretScrubber (one linear pass; any text, JSON or not, of any size).
    static std::string RedactTokens(const std::string& replyText);
    // The input with its first character in upper case; throws std::invalid_argument("ARGH!") when empty.
    static std::string FirstCharToUpper(const std::string& input);

    // The classification of a finished exchange; `probeReachable` is the probe's answer, asked
    // for only when nothing arrived (NeedsProbe).
    struct Classified {
        RequestResult result = RequestResult::Ok;
        std::string text;
    };
    static bool NeedsProbe(const net::HttpRequest* request);
    static Classified EvaluateRequestStatus(const net::HttpRequest* request, bool probeReachable);
    // Whether a result is repeated: NoInternet, CantReachServer, InternalServerError.
    static bool IsRetryable(RequestResult result);

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace Zintar
