#pragma once
// The local game server (zintar_game_server), as scripts/play starts it for a
// run of the game: its database ("game-server.db") and its log
// ("game-server.log") in the player's data folder, on a free loopback port,
// serving the given content. Tests that start the game as a player's run does
// give it this peer. It stops with the object (SIGTERM, then waited for) and
// with the test process, however that ends.
#include <filesystem>
#include <string>

namespace zintar::testing {

class LocalGameServer {
public:
    // Starts it; `url()` is empty (and `error()` says why) when it did not start.
    LocalGameServer(const std::filesystem::path& program, const std::filesystem::path& dataDir,
                    const std::filesystem::path& contentDir);
    ~LocalGameServer();
    LocalGameServer(const LocalGameServer&) = delete;
    LocalGameServer& operator=(const LocalGameServer&) = delete;
    // "http://127.0.0.1:PORT/".
    const std::string& url() const { return url_; }
    const std::string& error() const { return error_; }

private:
    int pid_ = -1;
    std::string url_;
    std::string error_;
};

}  // namespace zintar::testing
