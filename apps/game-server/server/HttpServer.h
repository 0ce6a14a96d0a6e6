#pragma once
// A small HTTP/1.1 server on plain TCP for the local game server: one poller
// thread (epoll, one-shot per connection) hands readable connections to a
// fixed pool of workers; a worker reads one request, asks the handler for the
// reply and writes it, then gives the connection back to the poller, so idle
// keep-alive connections hold no thread.
//
// It is written on sockets rather than on a library server because the game
// server's tests need replies that no well-behaved server library sends: any
// status line text, a reply without headers, a connection closed without an
// answer, a body cut off after some bytes.
//
// Rules:
// - Requests need Content-Length for a body (no chunked request bodies:
//   answered 411 and closed). Headers are capped at 64 KiB, bodies at 32 MiB
//   (431 / 413, closed). A client that stalls mid-request is dropped after
//   10 s. "Expect: 100-continue" is answered before the body is read.
// - The target is kept as it came (`target`, `path`, `query`): decoding is the
//   handler's, value by value.
// - Stop() ends the poller, wakes every worker (delays end early, blocked
//   reads are shut down), joins them and closes every connection.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zintar::gameserver {

struct HttpRequest {
    std::string method;
    std::string target;   // as on the request line
    std::string path;     // the target before "?", raw
    std::string query;    // the target after "?", raw ("" without one)
    std::string version;  // "HTTP/1.1"
    std::vector<std::pair<std::string, std::string>> headers;  // in arrival order, names as sent
    std::string body;

    // The first header of that name (compared without regard to case), or "".
    std::string Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const;
};

struct HttpReply {
    int status = 200;
    // Sent instead of "HTTP/1.1 <status> <reason>" when not empty.
    std::string statusLine;
    // Sent after the status line, before Content-Length.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Only the status line and an empty line, then the body; the connection closes after it.
    bool noHeaders = false;
    // The connection is closed without a byte of reply.
    bool drop = false;
    // >= 0: the headers announce the whole body but only this many bytes follow, then the
    // connection closes.
    long partialBytes = -1;
    // Waited before the reply goes out (ends early when the server stops).
    std::chrono::milliseconds delay{0};
};

// "OK", "Not Found", ... for the codes the game knows; "Status" for others.
const char* ReasonPhrase(int status);

class HttpServer {
public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;

    HttpServer(Handler handler, int workers);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and starts serving; returns the bound port (the chosen one for port 0).
    // Throws std::runtime_error when the address cannot be bound.
    int Listen(const std::string& host, int port);
    void Stop();

private:
    struct Connection {
        int fd = -1;
        std::string in;
        bool continueSent = false;
    };

    void PollLoop();
    void WorkLoop();
    void Serve(Connection* connection);
    bool Send(int fd, const std::string& bytes);
    bool WriteReply(Connection* connection, const HttpReply& reply, bool keepAlive);
    void Rearm(Connection* connection);
    void Close(Connection* connection);
    void Wait(std::chrono::milliseconds delay);

    Handler handler_;
    int workerCount_;
    int listenFd_ = -1;
    int epollFd_ = -1;
    int wakeFd_ = -1;
    std::atomic<bool> stopping_{false};
    bool started_ = false;
    std::thread poller_;
    std::vector<std::thread> workers_;

    std::mutex queueMutex_;
    std::condition_variable queueReady_;
    std::deque<Connection*> ready_;

    std::mutex connectionsMutex_;
    std::set<Connection*> connections_;

    std::mutex waitMutex_;
    std::condition_variable stopWake_;
};

}  // namespace zintar::gameserver
