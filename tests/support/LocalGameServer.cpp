/*
 * Runs the server as a child process and learns its address from the log file that receives the
 * child's output. The constructor waits up to about 20 seconds and leaves either url_ or error_
 * set. pid_ stays positive while a child remains to be stopped, even after a timeout, and the
 * destructor relies on that.
 */
#include "LocalGameServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>
#include <vector>

namespace zintar::testing {

namespace fs = std::filesystem;

LocalGameServer::LocalGameServer(const fs::path& programPath, const fs::path& dataDir, const fs::path& contentDir) {
    const std::string program = programPath.string();
    const std::string db = (dataDir / "game-server.db").string();
    const std::string content = contentDir.string();
    const fs::path log = dataDir / "game-server.log";
    const std::string logName = log.string();
    std::vector<std::string> args{program, "--db", db, "--port", "0", "--content-dir", content};
    // The pointers refer into `args`, which must not change from here on. All is built before the
    // fork, leaving the child little to do before exec.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The server stops with the test, however the test ends; its lines go
        // to the data folder, never to the test's output, which the test
        // runner reads until every holder has closed it.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent ended before prctl took effect, no signal would come; a changed parent id
        // reveals that.
        if (::getppid() != parent) ::_exit(1);
        const int out = ::open(logName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0) ::_exit(126);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    if (pid < 0) {
        error_ = "the server " + program + " could not be started";
        return;
    }
    pid_ = pid;
    // Its first line names the port: "zintar_game_server: listening on http://127.0.0.1:PORT".
    const std::regex listening("^zintar_game_server: listening on (http://127\\.0\\.0\\.1:[0-9]+)\n");
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        // Read afresh each round; the pattern's closing newline keeps a half-written port from
        // matching.
        std::ifstream in(log);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::smatch match;
        if (std::regex_search(text, match, listening)) {
            url_ = match[1].str() + "/";
            return;
        }
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child has been reaped, so its id may be reused and the destructor must not
            // signal it.
            pid_ = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    error_ = "the local game server did not start: " + text;
}

LocalGameServer::~LocalGameServer() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

}  // namespace zintar::testing
