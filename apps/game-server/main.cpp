// zintar_game_server: the local game server as a program, for scripts/play and
// for playing against a peer on this machine. Its first stdout line names the
// address it listens on; SIGINT or SIGTERM stop it cleanly (exit 0). A bad
// flag or a server that cannot start exits 2 or 1 with the cause on stderr.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "game-server/server/GameServer.h"

namespace {

constexpr const char* kUsage =
    "usage: zintar_game_server --db FILE [flags]\n"
    "  --db FILE           the server's SQLite file (created when missing)\n"
    "  --port N            the loopback port; 0 (default) takes a free one\n"
    "  --content-dir DIR   config tables to serve: DIR/db/rows/*_config.json (or DIR/*_config.json)\n"
    "  --country CODE      the answer of the country lookup (default US)\n"
    "  --dev               serve the config upload (admin/gamedata/...), which changes\n"
    "                      the config rows every player downloads\n"
    "  --help              this text\n"
    "A development peer for the game on this machine, not a production service.\n";

int Usage(const std::string& problem) {
    std::cerr << "zintar_game_server: " << problem << "\n" << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    zintar::gameserver::GameServerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (flag == "--dev") {
            options.development = true;
            continue;
        }
        if (i + 1 >= argc) return Usage(flag == "--db" || flag == "--port" || flag == "--content-dir" || flag == "--country"
                                            ? flag + " needs a value"
                                            : "unknown flag " + flag);
        const std::string value = argv[++i];
        if (flag == "--db") {
            options.databasePath = value;
        } else if (flag == "--content-dir") {
            options.contentDir = value;
        } else if (flag == "--country") {
            options.country = value;
        } else if (flag == "--port") {
            char* end = nullptr;
            long port = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || port < 0 || port > 65535) return Usage("--port wants 0 to 65535");
            options.port = static_cast<int>(port);
        } else {
            return Usage("unknown flag " + flag);
        }
    }
    if (options.databasePath.empty()) return Usage("--db FILE is required");

    // The signals are taken by sigwait below; every thread the server starts inherits the mask.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);

    zintar::gameserver::GameServer server(options);
    try {
        server.Start();
    } catch (const std::exception& failure) {
        std::cerr << "zintar_game_server: cannot start: " << failure.what() << "\n";
        return 1;
    }
    std::cout << "zintar_game_server: listening on http://127.0.0.1:" << server.Port() << std::endl;

    int signal = 0;
    sigwait(&stops, &signal);
    server.Stop();
    std::cout << "zintar_game_server: stopped (" << (signal == SIGINT ? "SIGINT" : "SIGTERM") << ")" << std::endl;
    return 0;
}
