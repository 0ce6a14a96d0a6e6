#pragma once
// A small HTTP/1.1 server on plain TCP for the local game server: one poller
// thread (epoll, one-shot per connection) hands connections that can read or
// write to a fixed pool of workers; a worker takes what the socket holds
// without blocking, answers every request that is whole and gives the
// connection back to the poller as soon as the socket would block, so a
// client that sends or reads slowly holds no thread.
//
// It is written on sockets rather than on a library server because the game
// server's tests need replies that no well-behaved server library sends: any
// status line text, a reply without headers, a connection closed without an
// answer, a body cut off after some bytes.
//
// Rules:
// - Requests need Content-Length for a body, sent once (no chunked request
//   bodies: answered 411; two Content-Length fields, a line ended by a bare LF
//   or a malformed line: 400). Headers are capped at 64 KiB, bodies at 32 MiB
//   (431 / 413). A refused request's connection is closed after the refusal.
//   "Expect: 100-continue" is answered before the body is read.
// - Deadlines (HttpServerOptions): a request must arrive whole within
//   `requestTimeout` of its first byte (else 408 and closed), a reply must be
//   taken whole within `requestTimeout` (else closed), and a connection with
//   no request under way is closed after `idleTimeout`. The time a handler
//   takes counts against none of them.
// - When accepting fails for want of descriptors or memory, the listening
//   socket rests for `acceptRetry` before the next try (no busy loop); the
//   connections already open are served meanwhile.
// - The target is kept as it came (`target`, `path`, `query`): decoding is the
//   handler's, value by value.
// - Stop() ends the poller, wakes every worker (delays end early), joins them
//   and closes every connection.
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

struct HttpServerOptions {
    int workers = 8;
    std::chrono::milliseconds requestTimeout{10000};
    std::chrono::milliseconds idleTimeout{30000};
    std::chrono::milliseconds acceptRetry{100};
};

class HttpServer {
public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;

    HttpServer(Handler handler, HttpServerOptions options);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and starts serving; returns the bound port (the chosen one for port 0).
    // Throws std::runtime_error when the address cannot be bound.
    int Listen(const std::string& host, int port);
    void Stop();
    // Failed accept calls so far (each one rests the listening socket).
    std::size_t AcceptFailures() const { return acceptFailures_; }

private:
    using Clock = std::chrono::steady_clock;
    // What follows once the pending bytes of `out` are sent.
    enum class After { Serve, Close, Linger };

    struct Connection {
        int fd = -1;
        std::string in;
        std::size_t headScanned = 0;  // bytes of `in` already searched for the end of the headers
        bool continueSent = false;
        std::string out;
        std::size_t outSent = 0;
        After after = After::Serve;
        // Refused: what the client still sends is read and thrown away until it closes, so
        // that the close does not reset the connection before the client has read the refusal.
        bool lingering = false;
        std::size_t drained = 0;
        // Waiting in the poller, which closes it at `deadline`; false while a worker has it.
        bool armed = false;
        Clock::time_point deadline;
        Clock::time_point since;         // the current wait's start: idle, writing or lingering
        Clock::time_point requestStart;  // the first byte of the request in `in`
    };

    enum class Flushed { Done, Blocked, Failed };

    void PollLoop();
    void Accept();
    void Sweep(Clock::time_point now);
    void WorkLoop();
    void Serve(Connection* connection);
    Flushed Flush(Connection* connection);
    // The reply's bytes into `out`; false: the connection is to close at once.
    bool Compose(Connection* connection, const HttpReply& reply, bool keepAlive);
    void Refuse(Connection* connection, int status);
    void Arm(Connection* connection, uint32_t events, Clock::time_point deadline);
    void Close(Connection* connection);
    void CloseLocked(Connection* connection);
    void Wait(std::chrono::milliseconds delay);
    std::chrono::milliseconds Linger() const;

    Handler handler_;
    HttpServerOptions options_;
    int listenFd_ = -1;
    int epollFd_ = -1;
    int wakeFd_ = -1;
    std::atomic<bool> stopping_{false};
    bool started_ = false;
    std::atomic<std::size_t> acceptFailures_{0};
    bool listenResting_ = false;  // poller thread only
    Clock::time_point listenResumes_;
    std::thread poller_;
    std::vector<std::thread> workers_;

    std::mutex queueMutex_;
    std::condition_variable queueReady_;
    std::deque<Connection*> ready_;

    // Guards the set and each connection's `armed` and `deadline` (and the epoll
    // registration that goes with them).
    std::mutex connectionsMutex_;
    std::set<Connection*> connections_;

    std::mutex waitMutex_;
    std::condition_variable stopWake_;
};

}  // namespace zintar::gameserver
