#pragma once
// Every request the game sends to its game server, built in one place: the
// method (a request with a body is a POST, one without a GET), the path and
// query after the base URL, the body, the name it is logged under and the
// forms in which its URL and body may be logged.
//
// Encoding rules:
//   - every value from outside that goes into a path segment or a query is
//     percent-encoded (UrlEncodeComponent): letters, digits, "-", ".", "_",
//     "~" and ":" stay as they are, so ordinary ids and ISO 8601 stamps such
//     as "2015-01-01T12:00:00Z" go out byte for byte, while "/", "?", "&",
//     "=", "#", "%", "+", spaces and every byte outside ASCII are escaped (a
//     raw "+" in a stamp is never read back as a space);
//   - the names, e-mails and image addresses of the social, event and team
//     requests use form encoding (FormEncode): a space becomes "+", the bytes
//     below 32 or above 126 and the 25 characters @ & ; : < > = ? " ' / \ ! #
//     % + $ , { } | ^ [ ] and the grave accent become "%" and two lowercase
//     hex digits, every other byte stays.
//
// Secrets never reach a log: the social-connect URL is logged without its
// query (which holds the network token), the push token is masked, and the
// bodies of uploads and analytics reports are logged only at Debug, cut.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "contracts/analytics/WelkAnalyticsEventType.h"
#include "contracts/server/RequestResult.h"
#include "contracts/social/SocialConnectData.h"

namespace Zintar {

struct ServerRequest {
    // The name of the request in the log ("LoginRequest", "SaveRequest", ...).
    std::string logName;
    // Path and query after the base URL, encoded.
    std::string path;
    // The body; none for a GET.
    std::optional<std::string> body;
    // The path as the log may show it.
    std::string logPath;
    // The body as the normal log may show it; none when it shows "none".
    std::optional<std::string> logBody;
    // The body is shown only in a Debug line, cut (uploads, analytics reports).
    bool bodyAtDebugOnly = false;

    bool IsPost() const { return body.has_value(); }
};

// The values the builders of the game's requests read when they run.
struct RequestValues {
    std::string playerId = "0";
    std::string lastStateUpdate;
    std::string lastConfigUpdate;
    // The sync_info row "lastSharedStateUpdate", sent as "lastSharedUpdate".
    std::string lastSharedStateUpdate;
    std::string maxProgress;
    std::string playerName;
    int eventBucket = 0;
    int eventScore = 0;
};

namespace ServerRequests {

// Body of a POST that carries no content.
inline constexpr const char* EmptyBody = " ";
// Most characters of an upload-config body shown in the log.
inline constexpr std::size_t ConfigLogChars = 100;

std::string UrlEncodeComponent(std::string_view value);
std::string FormEncode(std::string_view value);

// The game's requests (by request kind). `data` is the body (SyncData,
// UploadConfig) or the one path argument of the kind (the other player's id
// for GetAvatar, the level config id for GetRelationshipsScores, the push
// token for PushNotificationData, the event id for the event requests).
// None when the kind cannot be built: UploadConfig without a table name,
// ConnectToSocialNetwork without a connection.
std::optional<ServerRequest> Build(RequestType type, const RequestValues& values, const std::string& data,
                                   const SocialConnectData* socialConnectData, const std::string& uploadTableName);

ServerRequest Login(const std::string& playerId);
ServerRequest GetData(const RequestValues& values);
ServerRequest SyncData(const RequestValues& values, const std::string& body);
ServerRequest ConnectToSocialNetwork(const std::string& playerId, const SocialConnectData& connection);
ServerRequest GetVersion();
ServerRequest GetAvatar(const std::string& otherPlayerId);
std::optional<ServerRequest> UploadConfig(const std::string& serverTable, const std::string& body);
ServerRequest GetRelationshipsScores(const std::string& playerId, const std::string& levelConfigId);
ServerRequest PushNotificationData(const std::string& playerId, const std::string& pushToken);
ServerRequest GetServerTime();
ServerRequest RefreshRelationships(const std::string& playerId);
ServerRequest EventSystemRegistration(const std::string& eventId, const std::string& playerId,
                                      const std::string& playerName);
ServerRequest GetTopLeaderboard(const std::string& eventId, int bucket);
ServerRequest GetRankAndNeighbours(const std::string& eventId, int bucket, int score);
ServerRequest GetCountry();

// The analytics reports: one POST of `data`, never retried. None for a custom
// report without an end point (the caller logs the error and sends nothing).
std::optional<ServerRequest> AnalyticsReport(WelkAnalyticsEventType eventType, const std::string& data,
                                             const std::string& customEndPoint);

// The team requests, sent by the team client over its own handlers.
enum class TeamRequestType : int {
    AddTeam = 1,
    JoinTeam = 2,
    GetTeamsByName = 3,
    GetTeamLeaderboard = 4,
    GetPlayersLeaderboard = 5,
    GetTop = 6,
    GetTeam = 7,
    UpdateScore = 8,
};

// `teamJson` is the whole team record as JSON; it goes out as ASCII, every
// other character written as a \u escape.
ServerRequest AddTeam(const std::string& playerName, const std::string& playerImage, const std::string& teamJson);
// An empty team id asks to join team "0".
ServerRequest JoinTeam(const std::string& teamId, const std::string& playerName, const std::string& playerImage);
ServerRequest GetTeamsByName(const std::string& prefix);
ServerRequest GetTeamLeaderboard(bool rankChange);
ServerRequest GetPlayersLeaderboard(const std::string& teamId);
ServerRequest GetTop(const std::string& teamId, const std::string& countryId);
ServerRequest GetTeam(const std::string& teamId);
ServerRequest UpdateScore(const std::string& teamId, int score);

// JSON text with every character outside printable ASCII written as \uXXXX
// (UTF-16 units, surrogate pairs above U+FFFF); invalid UTF-8 bytes become U+FFFD.
std::string AsciiJson(std::string_view utf8Json);

}  // namespace ServerRequests

}  // namespace Zintar
