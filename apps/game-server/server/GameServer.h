#pragma once
// The local game server: a development peer that answers every request the
// game sends to its game server, on plain HTTP, with its players in its own
// SQLite file. Tests start it in-process on 127.0.0.1 port 0 and read the
// chosen port; `zintar_game_server` (apps/game-server/main.cpp) runs it for
// scripts/play. It is not a production service.
//
// Rules it keeps for the client:
// - Every reply carries `ZRSTATUS` with its status code and a JSON body;
//   errors are the compact object {"error":{"message","type","code","title",
//   "when"}}, and no successful reply contains the text {"error":{ (a reply
//   whose rows would spell it is written in the pretty JSON form instead).
// - Login ("players/login") issues the player id and a new token; every other
//   request but "version" (which the game always sends with an empty token)
//   and the probe ("/", "ping") needs a token it issued, and a request naming a player in its path is
//   served only for that player's token (401 otherwise). The file keeps a
//   SHA-256 of each token, never the token, and is the owner's only (0600).
// - Query values are read as the client writes them: "%xx" is decoded, "+"
//   stays "+" in stamps, ids, tokens and numbers, and is a space only in the
//   form-encoded names ("playerName", "playerEmail", "playerImage", "query").
// - Sends the client may repeat (uploads, scores, registrations, joins, social
//   links, config rows) leave the same state when repeated; a failure inside
//   the server answers 500 and has changed nothing (one transaction).
// - Stamps are UTC date-times "YYYY-MM-DDTHH:MM:SSZ"; a download sends the
//   rows changed at or after the stamp it was given (all rows for an empty or
//   unreadable stamp) and answers the current time as the new stamps.
//
// Rules it keeps against a hostile client:
// - A player's upload writes that player's rows; a friend request row reaches
//   the other player it names only when the uploader is its sender or
//   receiver and the other player holds no different request of that id.
// - The config upload ("admin/gamedata/...") changes what every player
//   downloads: it is served only by a server started for development (403).
// - Request bodies are parsed in one linear pass (nesting at most 256 deep)
//   before the database is locked; team and member score sums stay within
//   32 bits (they stop at the bound); a report is at most 16 KiB (413) and
//   the newest 1,000 are kept.
// - The transport's deadlines and limits are HttpServer's (HttpServer.h).
//
// Test switches: a Fault per endpoint changes the reply (status line, status
// code, `ZRSTATUS` value or its absence, body, no headers, dropped, cut short,
// delayed), for a number of replies or until cleared; the journal, when a test
// asks for one (`journalBytes`), keeps the requests (method, raw path and
// query, headers, body) in arrival order, the newest within its bytes.
// Every public operation is thread-safe.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zintar::gameserver {

enum class Endpoint {
    Login,
    Download,
    Upload,
    ServerTime,
    Version,
    Country,
    UploadConfig,
    SocialLink,
    RelationshipsScore,
    RefreshRelationships,
    EventRegister,
    EventTop,
    EventNeighbors,
    TeamAdd,
    TeamJoin,
    TeamSearch,
    TeamLeaderboard,
    TeamPlayers,
    TeamTop,
    TeamGet,
    TeamScore,
    Report,
    Probe,    // "/" and "ping": a reachability probe may point here; no token needed
    Unknown,  // no route: answered 404
};

// "login", "download", "upload", "serverTime", ... (the enumerator, first letter lower case).
const char* EndpointName(Endpoint endpoint);

struct Fault {
    // Reply with this status code (its usual reason text; `ZRSTATUS` follows it).
    std::optional<int> status;
    // The whole status line instead, as sent: "HTTP/2 200", "HTTP/1.1 500 Internal ServerError".
    std::optional<std::string> statusLine;
    // The `ZRSTATUS` value instead of the code ("503", "abc", "").
    std::optional<std::string> zrStatus;
    bool omitZrStatus = false;
    // Replaces the reply body (see GameServer::ErrorBody).
    std::optional<std::string> body;
    // Only the status line, then the body, then the connection closes.
    bool noHeaders = false;
    // The connection closes without a byte of reply.
    bool drop = false;
    // >= 0: the reply announces its whole body, sends this many bytes of it and closes.
    long partialBytes = -1;
    std::chrono::milliseconds delay{0};
    // The request takes effect as usual before the faulty reply (false: it changes nothing).
    bool handle = true;
    // Number of replies it applies to; -1 until cleared.
    int times = -1;
};

struct JournalEntry {
    Endpoint endpoint = Endpoint::Unknown;
    std::string method;
    std::string path;   // raw, before "?"
    std::string query;  // raw, after "?"
    std::vector<std::pair<std::string, std::string>> headers;  // in arrival order
    std::string body;
    // The request was larger than the whole journal: `body` holds its first bytes only.
    bool bodyCut = false;

    // The first header of that name (compared without regard to case), or "".
    std::string Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const;
};

struct GameServerOptions {
    // The SQLite file; created with its folder's existing parent when missing.
    std::string databasePath;
    // Config tables served at start: every "<table>_config.json" (an array of rows with "id")
    // in <contentDir>/db/rows, or in <contentDir> itself. Empty: none but those set by tests.
    std::string contentDir{};
    std::string host = "127.0.0.1";
    int port = 0;
    int workers = 8;
    // A request must arrive whole within this of its first byte (else 408), and a reply be
    // taken whole within this; a connection with no request under way closes after
    // `idleTimeout`. The time a request takes inside the server counts against neither.
    std::chrono::milliseconds requestTimeout{10000};
    std::chrono::milliseconds idleTimeout{30000};
    // The answer of "country".
    std::string country = "US";
    // The "version" member of the version reply.
    std::string version = "1.0";
    // The journal's bound in bytes (of methods, paths, queries, headers and bodies); the
    // oldest entries go first. 0: no journal (the program keeps none).
    std::size_t journalBytes = 0;
    // The config upload is served (it replaces rows every player downloads).
    bool development = false;
    // Players per event bucket.
    int eventBucketSize = 50;
    // The server's clock; empty: the system clock.
    std::function<std::chrono::system_clock::time_point()> clock{};
};

class GameServer {
public:
    explicit GameServer(GameServerOptions options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Opens the database, loads the config folder and listens. Throws std::runtime_error
    // with the cause when any of these fails.
    void Start();
    // Stops listening, ends the replies in progress and closes the database. Idempotent.
    void Stop();
    int Port() const;
    // "http://127.0.0.1:PORT/": the game's "server" setting.
    std::string BaseUrl() const;

    void SetFault(Endpoint endpoint, Fault fault);
    void ClearFault(Endpoint endpoint);
    void ClearFaults();

    std::vector<JournalEntry> Journal() const;
    void ClearJournal();

    // Makes a config table exactly these rows (a JSON array of objects with "id"); rows
    // that change are stamped now. Throws std::invalid_argument for another form.
    void SetConfigTable(const std::string& table, const std::string& rowsJson);

    // The compact error object the client recognises.
    static std::string ErrorBody(int code, const std::string& message, const std::string& title = "",
                                 const std::string& type = "");

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zintar::gameserver
