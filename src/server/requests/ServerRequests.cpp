/*
 * Turns each kind of server call into a ServerRequest holding path, body and log forms, without
 * sending anything. The small helpers Get, Post and PostEmpty fill the record, and the public
 * builders call them after encoding values with UrlEncodeComponent or FormEncode. Build picks a
 * builder by request type, AnalyticsReport does the same for reports, and the team requests are
 * called directly. Builders that carry secrets or long bodies change the log fields after the
 * helper has set them, so that step has to stay last. AsciiJson and its UTF-8 reader prepare the
 * team record for AddTeam.
 */
#include "server/requests/ServerRequests.h"

#include <cstdio>
#include <cstring>

namespace Zintar::ServerRequests {

namespace {

// The two encoders differ in the case of their hex digits: "/" is "%2F" from UrlEncodeComponent
// and "%2f" from FormEncode.
constexpr const char* HexLower = "0123456789abcdef";
constexpr const char* HexUpper = "0123456789ABCDEF";

// Writes one byte as "%" and two digits, high half first: 0xE9 with the upper-case table gives
// "%E9". The byte must be unsigned, since a negative char would index before the table.
void AppendEscaped(std::string& out, unsigned char c, const char* hex) {
    out += '%';
    out += hex[c >> 4];
    out += hex[c & 0xF];
}

// The path is copied into logPath before it is moved into path; the other way round logPath would
// receive a moved-from string. The body stays unset, and that alone makes IsPost() false.
ServerRequest Get(std::string logName, std::string path) {
    ServerRequest request;
    request.logName = std::move(logName);
    request.logPath = path;
    request.path = std::move(path);
    return request;
}

// Builds on Get and then sets a body, which turns the request into a POST. The log copy is taken
// first because the next line moves the text away. A builder with a sensitive or long body must
// then replace logBody or set bodyAtDebugOnly.
ServerRequest Post(std::string logName, std::string path, std::string body) {
    ServerRequest request = Get(std::move(logName), std::move(path));
    request.logBody = body;
    request.body = std::move(body);
    return request;
}

// A POST without content: the one-space body, logged as empty text.
ServerRequest PostEmpty(std::string logName, std::string path) {
    ServerRequest request = Get(std::move(logName), std::move(path));
    // An unset body would make IsPost() false and the call a GET, so even a POST with nothing to
    // say needs this one space.
    request.body = EmptyBody;
    request.logBody = "";
    return request;
}

// Short form used for path segments and for query values that are not form-encoded. It must be
// applied to each value alone, since a joined path would lose its "/" and "?" to escapes.
std::string Seg(const std::string& value) { return UrlEncodeComponent(value); }

}  // namespace

// Works byte by byte, so a UTF-8 character becomes one escape for each of its bytes. "a b:1" gives
// "a%20b:1", and "é" (bytes C3 A9) gives "%C3%A9". Empty input gives empty output.
std::string UrlEncodeComponent(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~' || c == ':';
        if (keep)
            out += ch;
        else
            AppendEscaped(out, c, HexUpper);
    }
    return out;
}

// "Tom & Jo" becomes "Tom+%26+Jo". A "+" or "%" in the input is itself escaped, so it cannot be
// taken for an encoded space or the start of an escape.
std::string FormEncode(std::string_view value) {
    static constexpr const char* Reserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    std::string out;
    out.reserve(value.size());
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        // The space is tested first because it is written as "+" and not as an escape. The range
        // test must come before strchr, which also matches the terminating zero of its list; a
        // zero byte has by then been caught as below 32.
        if (c == ' ')
            out += '+';
        else if (c < 32 || c > 126 || std::strchr(Reserved, ch) != nullptr)
            AppendEscaped(out, c, HexLower);
        else
            out += ch;
    }
    return out;
}

// The id goes in the query, and the body is the one-space placeholder. ModelSyncService stores the
// player id "0" when it wants to start over as a new player.
ServerRequest Login(const std::string& playerId) {
    return PostEmpty("LoginRequest", "players/login?playerId=" + Seg(playerId) + "&platform=Android");
}

// Sends the stamps of state, config and shared data together with the progress. An empty value
// still goes out with its name, as in "lastStateUpdate=&lastConfigUpdate=".
ServerRequest GetData(const RequestValues& v) {
    return Get("GetDataRequest", "players/" + Seg(v.playerId) + "?lastStateUpdate=" + Seg(v.lastStateUpdate) +
                                     "&lastConfigUpdate=" + Seg(v.lastConfigUpdate) +
                                     "&lastSharedUpdate=" + Seg(v.lastSharedStateUpdate) +
                                     "&maxProgress=" + Seg(v.maxProgress));
}

// Uses the same player path as GetData; the body is what makes this one a POST. No config stamp is
// sent with an upload.
ServerRequest SyncData(const RequestValues& v, const std::string& body) {
    ServerRequest request = Post("SaveRequest",
                                 "players/" + Seg(v.playerId) + "?lastStateUpdate=" + Seg(v.lastStateUpdate) +
                                     "&lastSharedUpdate=" + Seg(v.lastSharedStateUpdate) +
                                     "&maxProgress=" + Seg(v.maxProgress),
                                 body);
    // Post has copied the whole body into logBody; this flag keeps the player's rows to the Debug
    // line.
    request.bodyAtDebugOnly = true;
    return request;
}

ServerRequest ConnectToSocialNetwork(const std::string& playerId, const SocialConnectData& c) {
    // Path and query are kept apart so that the log form can be the bare path. Anything new added
    // to the query therefore stays out of logPath too.
    const std::string path = "players/" + Seg(playerId) + "/socialstate";
    const std::string query = "?type=" + ToString(c.network) + "&id=" + Seg(c.userId) +
                              "&socialToken=" + Seg(c.userToken) + "&playerName=" + FormEncode(c.userName) +
                              "&playerEmail=" + FormEncode(c.email) + "&playerImage=" + FormEncode(c.photoUrl);
    // The first connection is a POST with the fixed body "FirstTimeConnect"; a later one asks the
    // same URL with a GET.
    ServerRequest request = c.firstTimeConnect ? Post("ConnectToNetworkRequest", path + query, "FirstTimeConnect")
                                               : Get("ConnectToNetworkRequest", path + query);
    // The query carries the network's token.
    request.logPath = path;
    return request;
}

ServerRequest GetVersion() { return Get("GetVersionRequest", "version"); }

ServerRequest GetAvatar(const std::string& otherPlayerId) {
    return Get("GetAvatarRequest", "players/" + Seg(otherPlayerId) + "/avatar");
}

std::optional<ServerRequest> UploadConfig(const std::string& serverTable, const std::string& body) {
    // Without a table name the path would end at "admin/gamedata/", so no request is built and the
    // caller must check for that.
    if (serverTable.empty()) return std::nullopt;
    ServerRequest request = Post("UploadConfigDataRequest", "admin/gamedata/" + Seg(serverTable), body);
    // Only the log copy is shortened; the full body is still sent. A body shorter than
    // ConfigLogChars is kept whole, since substr stops at the end of the text.
    request.logBody = body.substr(0, ConfigLogChars);
    return request;
}

ServerRequest GetRelationshipsScores(const std::string& playerId, const std::string& levelConfigId) {
    return Get("GetRelationshipsScoresRequest",
               "players/" + Seg(playerId) + "/realtionshipsScore/" + Seg(levelConfigId));
}

ServerRequest PushNotificationData(const std::string& playerId, const std::string& pushToken) {
    ServerRequest request =
        Get("GetTokenRequest", "players/" + Seg(playerId) + "/pushToken?token=" + Seg(pushToken));
    // The masked form is written out a second time and not cut from the path, so a change to the
    // path above has to be repeated here.
    request.logPath = "players/" + Seg(playerId) + "/pushToken?token=***";
    return request;
}

ServerRequest GetServerTime() { return Get("GetServerTime", "serverTime"); }

ServerRequest RefreshRelationships(const std::string& playerId) {
    return PostEmpty("RefreshRelationshipsRequest", "players/" + Seg(playerId) + "/refreshRelationships");
}

ServerRequest EventSystemRegistration(const std::string& eventId, const std::string& playerId,
                                      const std::string& playerName) {
    return PostEmpty("RegisterEventRequest",
                     "events/" + Seg(eventId) + "/players/" + Seg(playerId) + "?playerName=" + FormEncode(playerName));
}

// The bucket is a number turned into digits by to_string, so it needs no escaping, unlike the
// event id.
ServerRequest GetTopLeaderboard(const std::string& eventId, int bucket) {
    return Get("TopEventLeaderboardRequest",
               "events/" + Seg(eventId) + "/bucket/" + std::to_string(bucket) + "/leaderboard/top");
}

ServerRequest GetRankAndNeighbours(const std::string& eventId, int bucket, int score) {
    return Get("RankAndNeighboursRequest", "events/" + Seg(eventId) + "/bucket/" + std::to_string(bucket) +
                                               "/leaderboard/neighbors?score=" + std::to_string(score));
}

ServerRequest GetCountry() { return Get("GetCountryRequest", "country"); }

// The meaning of data depends on the type: a body for SyncData and UploadConfig, an id or token
// for the kinds that take one, and ignored for the rest. The player id, stamps and event numbers
// come from values.
std::optional<ServerRequest> Build(RequestType type, const RequestValues& values, const std::string& data,
                                   const SocialConnectData* socialConnectData, const std::string& uploadTableName) {
    switch (type) {
        case RequestType::Login: return Login(values.playerId);
        case RequestType::GetData: return GetData(values);
        case RequestType::SyncData: return SyncData(values, data);
        case RequestType::ConnectToSocialNetwork:
            // The connection is the one argument passed as a pointer, and it may be null for every
            // other type. It is checked here because the builder takes a reference.
            if (socialConnectData == nullptr) return std::nullopt;
            return ConnectToSocialNetwork(values.playerId, *socialConnectData);
        case RequestType::GetVersion: return GetVersion();
        case RequestType::GetAvatar: return GetAvatar(data);
        case RequestType::UploadConfig: return UploadConfig(uploadTableName, data);
        case RequestType::GetRelationshipsScores: return GetRelationshipsScores(values.playerId, data);
        case RequestType::PushNotificationData: return PushNotificationData(values.playerId, data);
        case RequestType::GetServerTime: return GetServerTime();
        case RequestType::RefreshRelationships: return RefreshRelationships(values.playerId);
        case RequestType::EventSystemRegistration:
            // The event id arrives in data and goes first, before the player's own id.
            return EventSystemRegistration(data, values.playerId, values.playerName);
        case RequestType::GetTopLeaderboardRequest: return GetTopLeaderboard(data, values.eventBucket);
        case RequestType::GetRankAndNeighboursRequest:
            return GetRankAndNeighbours(data, values.eventBucket, values.eventScore);
        case RequestType::GetCountry: return GetCountry();
    }
    // Reached for a type with no case above. The switch has no default, so compilers that warn
    // about unhandled enum values can point out a new type that lacks a builder.
    return std::nullopt;
}

// Each case assigns a complete new request, so settings common to all reports must be made after
// the switch.
std::optional<ServerRequest> AnalyticsReport(WelkAnalyticsEventType eventType, const std::string& data,
                                             const std::string& customEndPoint) {
    ServerRequest request;
    switch (eventType) {
        case WelkAnalyticsEventType::LevelReport: request = Post("AnalyticsLevelReport", "analytics/levelReport", data); break;
        case WelkAnalyticsEventType::ReviveReport: request = Post("AnalyticsReviveReport", "analytics/reviveReport", data); break;
        case WelkAnalyticsEventType::CinemaReport: request = Post("AnalyticsCinemaReport", "analytics/cinemaReport", data); break;
        case WelkAnalyticsEventType::CustomReport:
            // The end point is the whole path of a custom report and is used exactly as given, so
            // an empty one would post to the base URL itself.
            if (customEndPoint.empty()) return std::nullopt;
            request = Post("AnalyticsCustomReport(endPoint:" + customEndPoint + ")", customEndPoint, data);
            break;
        default: return std::nullopt;
    }
    // Placed after the switch because an assignment in a case would overwrite it.
    request.bodyAtDebugOnly = true;
    return request;
}

// The names go into the query form-encoded, while the team record goes into the body as plain
// ASCII JSON.
ServerRequest AddTeam(const std::string& playerName, const std::string& playerImage, const std::string& teamJson) {
    ServerRequest request = Post("AddTeamRequest",
                                 "teams?playerName=" + FormEncode(playerName) + "&playerImage=" + FormEncode(playerImage),
                                 AsciiJson(teamJson));
    return request;
}

ServerRequest JoinTeam(const std::string& teamId, const std::string& playerName, const std::string& playerImage) {
    return PostEmpty("JoinTeamRequest", "teams/" + Seg(teamId.empty() ? "0" : teamId) +
                                            "/players?playerName=" + FormEncode(playerName) +
                                            "&playerImage=" + FormEncode(playerImage));
}

ServerRequest GetTeamsByName(const std::string& prefix) {
    return Get("GetTeamsByNameRequest", "teams?query=" + FormEncode(prefix));
}

ServerRequest GetTeamLeaderboard(bool rankChange) {
    // The flag is sent as the capitalised words "True" and "False". The explicit std::string is
    // needed because two char pointers cannot be joined with "+".
    return Get("GetTopTeamsRequest", std::string("teams/leaderboard?rankChange=") + (rankChange ? "True" : "False"));
}

ServerRequest GetPlayersLeaderboard(const std::string& teamId) {
    return Get("GetTopPlayersRequest", "teams/" + Seg(teamId) + "/leaderboard");
}

ServerRequest GetTop(const std::string& teamId, const std::string& countryId) {
    return Get("GetTopRequest", "teams/" + Seg(teamId) + "/top?country=" + Seg(countryId));
}

ServerRequest GetTeam(const std::string& teamId) { return Get("GetTeamRequest", "teams/" + Seg(teamId)); }

// The score travels in the query, so the POST body stays the one-space placeholder.
ServerRequest UpdateScore(const std::string& teamId, int score) {
    return PostEmpty("UpdateScoreRequest", "teams/" + Seg(teamId) + "/score?score=" + std::to_string(score));
}

namespace {

// The next code point of UTF-8 text; U+FFFD for a byte that starts no valid sequence.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    // The index must be inside the text. It moves past the whole sequence on success and by
    // exactly one byte on failure, so the next call tries again at the following byte and later
    // valid text is kept.
    const auto b0 = static_cast<unsigned char>(text[i]);
    // Gives the low six bits of the byte k places on, or -1 when the text ends there or the byte
    // is not of the form 10xxxxxx.
    auto cont = [&](std::size_t k) -> int {
        if (i + k >= text.size()) return -1;
        const auto b = static_cast<unsigned char>(text[i + k]);
        return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
    };
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int need = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // The lead byte tells how many bytes follow, holds the top bits and sets the smallest value
    // that this length may encode. For "é" (C3 A9): need is 1, cp starts as 3, and 3 shifted by
    // six with 0x29 added gives 0xE9.
    if ((b0 & 0xE0) == 0xC0) need = 1, cp = b0 & 0x1F, min = 0x80;
    else if ((b0 & 0xF0) == 0xE0) need = 2, cp = b0 & 0x0F, min = 0x800;
    else if ((b0 & 0xF8) == 0xF0) need = 3, cp = b0 & 0x07, min = 0x10000;
    else {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= need; ++k) {
        const int c = cont(static_cast<std::size_t>(k));
        if (c < 0) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | static_cast<char32_t>(c);
    }
    // Refuses values written with more bytes than they need, values past the end of Unicode and
    // lone surrogates. C0 80 decodes to 0, below the minimum 0x80, so it yields U+FFFD, and the
    // leftover 80 yields a second one.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<std::size_t>(need) + 1;
    return cp;
}

void AppendU(std::string& out, unsigned unit) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04x", unit);
    out += buf;
}

}  // namespace

std::string AsciiJson(std::string_view utf8Json) {
    std::string out;
    out.reserve(utf8Json.size());
    // The loop has no step of its own: NextCodePoint moves the index by at least one byte each
    // time, which guarantees that it ends.
    for (std::size_t i = 0; i < utf8Json.size();) {
        const char32_t cp = NextCodePoint(utf8Json, i);
        // Quotes and backslashes pass through unchanged, so the structure of the JSON and the
        // escapes already in it are kept.
        if (cp >= 0x20 && cp < 0x7F) {
            out += static_cast<char>(cp);
        } else if (cp < 0x20 || cp == 0x7F) {
            // A control character can stand only inside a JSON string, where \u is its escape too.
            AppendU(out, static_cast<unsigned>(cp));
        } else if (cp <= 0xFFFF) {
            AppendU(out, static_cast<unsigned>(cp));
        } else {
            const char32_t v = cp - 0x10000;
            AppendU(out, 0xD800 + static_cast<unsigned>(v >> 10));
            AppendU(out, 0xDC00 + static_cast<unsigned>(v & 0x3FF));
        }
    }
    return out;
}

}  // namespace Zintar::ServerRequests
