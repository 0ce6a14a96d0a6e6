#pragma once
// A local game server on a real SQLite file in a fresh folder, started
// in-process on a free loopback port, with a clock the test sets, and the
// clients that talk to it: cpp-httplib for ordinary requests (no URL
// rewriting, so the bytes of a query go out as written) and a raw socket
// connection (RawConnection) for the replies no HTTP client shows as they
// are and for clients that misbehave.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "TempDir.h"
#include "game-server/server/GameServer.h"

namespace zintar::gameserver::testing {

using Json = nlohmann::json;

// 2026-01-10T12:00:00Z
constexpr int64_t kStartTime = 1768046400;

struct Reply {
    int status = 0;  // 0: no reply (the client reports an error)
    std::string zrStatus;
    bool hasZrStatus = false;
    std::string body;
    Json Parsed() const { return Json::parse(body); }
};

struct Player {
    int64_t id = 0;
    std::string token;
};

// A connection of its own to the server, written and read byte for byte.
class RawConnection {
public:
    explicit RawConnection(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        timeval timeout{10, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawConnection() { ::close(fd_); }
    bool Connected() const { return connected_; }
    // False once the server no longer takes bytes (closed or reset).
    bool Send(const std::string& bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Reads until `text` has arrived (or the connection ends); returns all read so far.
    std::string ReadUntil(const std::string& text) {
        while (received_.find(text) == std::string::npos && ReadSome()) {
        }
        return received_;
    }
    // Everything until the server closes the connection.
    std::string ReadAll() {
        while (ReadSome()) {
        }
        return received_;
    }

    // Everything until the server closes (or resets) the connection; none when it is still
    // open after `cap` (a bound for a broken server, not a measure).
    std::optional<std::string> ReadUntilClosed(std::chrono::seconds cap = std::chrono::seconds(60)) {
        const auto end = std::chrono::steady_clock::now() + cap;
        while (std::chrono::steady_clock::now() < end) {
            pollfd wait{fd_, POLLIN, 0};
            if (::poll(&wait, 1, 100) <= 0) continue;
            char buffer[4096];
            ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n > 0) {
                received_.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            return received_;  // the end, or a reset
        }
        return std::nullopt;
    }
    int Fd() const { return fd_; }

private:
    bool ReadSome() {
        char buffer[4096];
        ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        received_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
    int fd_ = -1;
    bool connected_ = false;
    std::string received_;
};


class ServerWorld : public ::testing::Test {
protected:
    void SetUp() override { StartServer(); }
    void TearDown() override { server.reset(); }

    virtual void Configure(GameServerOptions&) {}

    void StartServer() {
        GameServerOptions options;
        options.databasePath = DatabasePath();
        options.clock = [this] { return std::chrono::system_clock::time_point(std::chrono::seconds(now.load())); };
        options.journalBytes = 1 << 20;
        Configure(options);
        server = std::make_unique<GameServer>(options);
        server->Start();
        client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
        client->set_url_encode(false);
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);
        client->set_read_timeout(10, 0);
    }

    // The same file, a new server: what it serves now came from the file.
    void RestartServer() {
        client.reset();
        server.reset();
        StartServer();
    }

    std::string DatabasePath() const { return (folder / "server.db").string(); }

    static Reply From(const httplib::Result& result) {
        Reply reply;
        if (!result) return reply;
        reply.status = result->status;
        reply.hasZrStatus = result->has_header("ZRSTATUS");
        reply.zrStatus = result->get_header_value("ZRSTATUS");
        reply.body = result->body;
        return reply;
    }

    static httplib::Headers Headers(const std::string& token) {
        httplib::Headers headers{{"clientVersion", "1.0"}, {"clientConfigVersion", "1.0"}};
        if (!token.empty()) headers.emplace("token", token);
        return headers;
    }

    Reply Get(const std::string& path, const std::string& token = "") {
        return From(client->Get(path.c_str(), Headers(token)));
    }

    Reply Post(const std::string& path, const std::string& body, const std::string& token = "") {
        return From(client->Post(path.c_str(), Headers(token), body, "application/json"));
    }

    Player Login(const std::string& id = "0") {
        Reply reply = Post("/players/login?playerId=" + id + "&platform=Android", " ");
        EXPECT_EQ(reply.status, 200) << reply.body;
        Json body = reply.Parsed();
        return {body.at("playerId").get<int64_t>(), body.at("token").get<std::string>()};
    }

    static std::string Id(const Player& player) { return std::to_string(player.id); }

    Reply Download(const Player& player, const std::string& lastStateUpdate = "",
                   const std::string& lastConfigUpdate = "", const std::string& lastSharedUpdate = "",
                   const std::string& maxProgress = "0") {
        return Get("/players/" + Id(player) + "?lastStateUpdate=" + lastStateUpdate + "&lastConfigUpdate=" +
                       lastConfigUpdate + "&lastSharedUpdate=" + lastSharedUpdate + "&maxProgress=" + maxProgress,
                   player.token);
    }

    Reply Upload(const Player& player, const Json& body, const std::string& maxProgress = "0") {
        return Post("/players/" + Id(player) + "?lastStateUpdate=&lastSharedUpdate=&maxProgress=" + maxProgress,
                    body.dump(), player.token);
    }

    // One request on its own connection; everything the server sent back until it closed.
    std::string RawExchange(const std::string& request) const {
        RawConnection connection(server->Port());
        if (!connection.Connected()) return "<no connection>";
        connection.Send(request);
        return connection.ReadAll();
    }

    static std::string RawGet(const std::string& target, const std::string& token = "") {
        return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
               (token.empty() ? "" : "token: " + token + "\r\n") + "Content-Length: 0\r\n\r\n";
    }

    // One value read straight from the server's file.
    std::optional<std::string> Sql(const std::string& query) const {
        sqlite3* db = nullptr;
        sqlite3_open_v2(DatabasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        std::optional<std::string> value;
        if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL)
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return value;
    }

    zintar::testing::TempDir folder{"zintar-game-server"};
    std::atomic<int64_t> now{kStartTime};
    std::unique_ptr<GameServer> server;
    std::unique_ptr<httplib::Client> client;
};

}  // namespace zintar::gameserver::testing
