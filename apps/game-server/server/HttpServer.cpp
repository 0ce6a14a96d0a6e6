/*
 * Serves HTTP/1.x with one poller thread and a pool of workers. The poller accepts connections,
 * waits on epoll and applies deadlines; a connection with news goes through the ready queue to a
 * worker, which reads, parses, calls the handler and writes the reply without blocking on the
 * socket. Registrations are one-shot, so a connection is either armed, and the poller may expire
 * it, or it is queued or held by one worker. One mutex guards the connection set and the armed
 * flags, another the queue. Listen starts the threads; Stop joins the poller, then the workers,
 * and only then frees the connections.
 */
#include "game-server/server/HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace zintar::gameserver {
namespace {

constexpr std::size_t kMaxHeaderBytes = 64 * 1024;
// Checked against the announced Content-Length, so an oversized body is refused before it is read.
constexpr std::size_t kMaxBodyBytes = 32 * 1024 * 1024;
// What a refused client may still send before its connection closes.
constexpr std::size_t kMaxDrainBytes = 4 * kMaxHeaderBytes;
// The poller looks for passed deadlines this often (a quarter of the shortest limit).
constexpr std::chrono::milliseconds kMinSweep{5};
// With limits of 10 s and 30 s, a quarter of the shorter is 2,500 ms, which is held to 250 ms; a
// passed deadline may be noticed that much late.
constexpr std::chrono::milliseconds kMaxSweep{250};

// The size test also keeps the index within `b`. Bytes go to tolower as unsigned char because a
// negative value is undefined there.
bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Only spaces and tabs are cut, and only at the ends: " 12\t" gives "12", and an all-blank text
// gives "".
std::string Trim(const std::string& text) {
    std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    std::size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

// Incomplete asks for more bytes; the last three end the connection after an error reply, whose
// code Serve chooses.
enum class Parse { Incomplete, Complete, Bad, TooLarge, NeedsLength };

// Reads one request from the front of `in`. On Complete, `used` is its byte count.
// `headersDone` tells the caller that the header block is whole (for 100-continue).
// `scanned` carries, between calls for the same request, how much of `in` is known to
// hold neither the end of the headers nor a bare LF (0 for a new request).
Parse ParseRequest(const std::string& in, std::size_t& scanned, HttpRequest& request, std::size_t& used,
                   bool& headersDone) {
    headersDone = false;
    // The end mark may be split between two reads, so the search steps back three bytes: if
    // "\r\n\r" filled bytes 97 to 99 and `scanned` is 100, it restarts at 97 and finds the mark
    // when the last "\n" arrives.
    std::size_t from = scanned >= 3 ? scanned - 3 : 0;
    std::size_t end = in.find("\r\n\r\n", from);
    // Every line ends in CRLF: a bare LF would leave the request waiting for an end of
    // headers that never comes.
    const std::size_t headEnd = end == std::string::npos ? in.size() : end + 4;
    // Stops at the end of the headers, since line feeds in the body are free. A search that finds
    // nothing yields npos, which also ends the loop.
    for (std::size_t i = in.find('\n', scanned); i < headEnd; i = in.find('\n', i + 1))
        if (i == 0 || in[i - 1] != '\r') return Parse::Bad;
    if (end == std::string::npos) {
        scanned = in.size();
        // Both header-size checks return while `headersDone` is false; that is how Serve tells 431
        // from 413.
        return in.size() > kMaxHeaderBytes ? Parse::TooLarge : Parse::Incomplete;
    }
    scanned = end;  // the next search finds the same end again
    if (end > kMaxHeaderBytes) return Parse::TooLarge;
    headersDone = true;
    // Built anew on each call: while a body is still arriving, the headers are parsed again and no
    // half-filled request is carried over.
    request = HttpRequest{};
    std::size_t lineEnd = in.find("\r\n");
    std::string line = in.substr(0, lineEnd);
    // The target is what lies between the first and the last space: "GET /a HTTP/1.1" has them at
    // 3 and 6, giving "/a". A line with a single space has no version and is refused.
    std::size_t first = line.find(' ');
    std::size_t last = line.rfind(' ');
    if (first == std::string::npos || last == first) return Parse::Bad;
    request.method = line.substr(0, first);
    request.target = line.substr(first + 1, last - first - 1);
    request.version = line.substr(last + 1);
    if (request.method.empty() || request.target.empty() || request.version.rfind("HTTP/1.", 0) != 0) return Parse::Bad;
    std::size_t question = request.target.find('?');
    // Without a "?", `question` is npos and the path is the whole target.
    request.path = request.target.substr(0, question);
    if (question != std::string::npos) request.query = request.target.substr(question + 1);

    std::size_t position = lineEnd + 2;
    int lengths = 0;
    // The last header line ends exactly at `end`. With no headers at all, `position` starts at end
    // + 2 and the loop does not run.
    while (position < end) {
        std::size_t next = in.find("\r\n", position);
        std::string field = in.substr(position, next - position);
        position = next + 2;
        std::size_t colon = field.find(':');
        if (colon == std::string::npos || colon == 0) return Parse::Bad;
        request.headers.emplace_back(field.substr(0, colon), Trim(field.substr(colon + 1)));
        if (EqualNoCase(request.headers.back().first, "Content-Length")) ++lengths;
    }
    // Content-Length is the one way a body is delimited here, so a chunked request is answered 411
    // instead of having its chunks read as a next request.
    if (request.HasHeader("Transfer-Encoding")) return Parse::NeedsLength;
    // Two lengths leave the body's end to whoever reads them: one only.
    if (lengths > 1) return Parse::Bad;
    // Stays 0 without a Content-Length: the body is empty and whatever follows the headers belongs
    // to the next request.
    std::size_t length = 0;
    if (lengths == 1) {
        const std::string text = request.Header("Content-Length");
        // Digits only, so no sign or blank passes, and at most ten of them, so the conversion
        // cannot overflow 64 bits.
        if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
            return Parse::Bad;
        length = std::stoull(text);
        if (length > kMaxBodyBytes) return Parse::TooLarge;
    }
    std::size_t bodyStart = end + 4;
    // The end mark was found, so `bodyStart` is at most in.size() and the subtraction cannot wrap.
    if (in.size() - bodyStart < length) return Parse::Incomplete;
    request.body = in.substr(bodyStart, length);
    used = bodyStart + length;
    return Parse::Complete;
}

// HTTP/1.0 closes unless the client asks to keep the connection; later 1.x versions keep it unless
// the client asks to close.
bool WantsKeepAlive(const HttpRequest& request) {
    const std::string connection = request.Header("Connection");
    if (request.version == "HTTP/1.0") return EqualNoCase(connection, "keep-alive");
    return !EqualNoCase(connection, "close");
}

}  // namespace

// The first match wins. An absent header and an empty one both give "", so use HasHeader to tell
// them apart.
std::string HttpRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (EqualNoCase(key, name)) return value;
    return {};
}

bool HttpRequest::HasHeader(const std::string& name) const {
    for (const auto& header : headers)
        if (EqualNoCase(header.first, name)) return true;
    return false;
}

// A code outside the table gets the text "Status", so the result is never null.
const char* ReasonPhrase(int status) {
    switch (status) {
        case 100: return "Continue";
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 404: return "Not Found";
        case 403: return "Forbidden";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 411: return "Length Required";
        case 413: return "Payload Too Large";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}


// The workers call the handler concurrently, so it must be thread-safe. At least one worker is
// kept, or queued connections would never be served.
HttpServer::HttpServer(Handler handler, HttpServerOptions options)
    : handler_(std::move(handler)), options_(options) {
    if (options_.workers < 1) options_.workers = 1;
}

// The threads use this object, so they must be joined before its members go away.
HttpServer::~HttpServer() { Stop(); }

// Returns the port really bound: for port 0 the system picks one and getsockname reads it back.
// The threads start last, when the descriptors they use exist. A throw leaves `started_` unset, so
// a later Stop does nothing.
int HttpServer::Listen(const std::string& host, int port) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listenFd_ < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    // Lets a restarted server bind its port while connections of the previous run are still in
    // TIME_WAIT.
    int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    // Accepts dotted IPv4 only; a name such as "localhost" is not resolved and throws.
    if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
        ::close(listenFd_);
        listenFd_ = -1;
        throw std::runtime_error("not an IPv4 address: " + host);
    }
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listenFd_, 512) != 0) {
        // Taken before close, which may change errno.
        std::string reason = std::strerror(errno);
        ::close(listenFd_);
        listenFd_ = -1;
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + ": " + reason);
    }
    socklen_t size = sizeof address;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &size);

    epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.ptr = nullptr;  // the listening socket
    ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &event);
    event.data.ptr = &wakeFd_;
    ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &event);

    started_ = true;
    poller_ = std::thread([this] { PollLoop(); });
    for (int i = 0; i < options_.workers; ++i) workers_.emplace_back([this] { WorkLoop(); });
    return ntohs(address.sin_port);
}

// The order matters: once the poller has ended nothing new is queued, and once the workers have
// ended nobody uses a connection, so the rest needs no lock. A worker inside the handler finishes
// that call first.
void HttpServer::Stop() {
    if (!started_) return;
    started_ = false;
    stopping_ = true;
    uint64_t one = 1;
    (void)!::write(wakeFd_, &one, sizeof one);
    poller_.join();
    {
        // `stopping_` was set without this lock. Taking it before notifying means a thread that
        // has just tested the flag is already waiting and cannot miss the wake-up; the queue below
        // needs the same.
        std::lock_guard lock(waitMutex_);
        stopWake_.notify_all();
    }
    {
        std::lock_guard lock(queueMutex_);
        queueReady_.notify_all();
    }
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
    // While stopping, CloseLocked leaves connections in the set, so each one is closed and freed
    // exactly once, here.
    for (Connection* connection : connections_) {
        ::close(connection->fd);
        delete connection;
    }
    connections_.clear();
    ready_.clear();
    ::close(listenFd_);
    ::close(epollFd_);
    ::close(wakeFd_);
    listenFd_ = epollFd_ = wakeFd_ = -1;
}

// How long a refused client may take to finish: 1,000 ms under a 10 s request limit, 400 ms under
// a 400 ms one.
std::chrono::milliseconds HttpServer::Linger() const {
    return std::min(options_.requestTimeout, std::chrono::milliseconds(1000));
}

void HttpServer::PollLoop() {
    const auto sweepEvery = std::clamp(std::min(options_.requestTimeout, options_.idleTimeout) / 4, kMinSweep, kMaxSweep);
    Clock::time_point nextSweep = Clock::now() + sweepEvery;
    epoll_event events[64];
    std::vector<Connection*> woken;
    while (!stopping_) {
        Clock::time_point wake = nextSweep;
        if (listenResting_) wake = std::min(wake, listenResumes_);
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wake - Clock::now()).count();
        // The cast drops fractions, so one is added to avoid waking just before the time: 249.6 ms
        // left waits 250. The max matters because epoll_wait takes a negative timeout as
        // "forever".
        int count = ::epoll_wait(epollFd_, events, 64, static_cast<int>(std::max<int64_t>(0, wait) + 1));
        if (count < 0 && errno != EINTR) return;
        woken.clear();
        for (int i = 0; i < count; ++i) {
            // The tag says what woke the poller: null is the listening socket, the address of
            // `wakeFd_` is Stop, anything else is a Connection.
            void* tag = events[i].data.ptr;
            if (tag == &wakeFd_) return;
            if (tag == nullptr) {
                Accept();
                continue;
            }
            woken.push_back(static_cast<Connection*>(tag));
        }
        if (!woken.empty()) {
            {
                std::lock_guard lock(connectionsMutex_);
                // Cleared before the connection is queued: from here a worker may own it, and
                // Sweep, which looks only at armed ones, must not delete it.
                for (Connection* connection : woken) connection->armed = false;
            }
            std::lock_guard lock(queueMutex_);
            for (Connection* connection : woken) {
                ready_.push_back(connection);
                queueReady_.notify_one();
            }
        }
        const Clock::time_point now = Clock::now();
        // The rest is over. Connections that queued up meanwhile make the socket readable, so
        // epoll reports them at once.
        if (listenResting_ && now >= listenResumes_) {
            epoll_event event{};
            event.events = EPOLLIN;
            event.data.ptr = nullptr;
            ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &event);
            listenResting_ = false;
        }
        if (now >= nextSweep) {
            Sweep(now);
            nextSweep = now + sweepEvery;
        }
    }
}

void HttpServer::Accept() {
    for (;;) {
        // The listening socket is non-blocking, so the loop empties its queue and ends with
        // EAGAIN. Accepted sockets do not inherit that mode on Linux, hence the flag.
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            // A connection that went away before it was taken, or a network error the
            // next one may not have: try the next.
            if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO || errno == ENETDOWN ||
                errno == ENOPROTOOPT || errno == EHOSTDOWN || errno == ENONET || errno == EHOSTUNREACH ||
                errno == EOPNOTSUPP || errno == ENETUNREACH)
                continue;
            // Out of descriptors or memory: the listening socket stays readable, so it
            // rests instead of waking the poller at once again.
            ++acceptFailures_;
            ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, listenFd_, nullptr);
            listenResting_ = true;
            listenResumes_ = Clock::now() + options_.acceptRetry;
            return;
        }
        // Small replies go out at once instead of waiting for earlier data to be acknowledged.
        int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        auto* connection = new Connection;
        connection->fd = fd;
        connection->since = Clock::now();
        std::lock_guard lock(connectionsMutex_);
        connections_.insert(connection);
        // Armed from the start, so a client that connects and sends nothing is closed after the
        // idle limit.
        connection->armed = true;
        connection->deadline = connection->since + options_.idleTimeout;
        epoll_event event{};
        // One-shot: after one event the socket stays quiet until it is armed again, which keeps
        // two workers from getting the same connection.
        event.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
        event.data.ptr = connection;
        ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &event);
    }
}

void HttpServer::Sweep(Clock::time_point now) {
    std::lock_guard lock(connectionsMutex_);
    // Collected first because CloseLocked erases from the set being walked.
    std::vector<Connection*> expired;
    for (Connection* connection : connections_)
        if (connection->armed && connection->deadline <= now) expired.push_back(connection);
    for (Connection* connection : expired) {
        // Only a client that has sent part of a request gets a 408. Idle connections, ones being
        // drained and ones too slow to take a reply are closed without a word.
        const bool partialRequest = !connection->in.empty() && !connection->lingering && connection->out.empty();
        if (!partialRequest) {
            CloseLocked(connection);
            continue;
        }
        // A request that did not arrive in time: 408, once, without waiting for the socket.
        Refuse(connection, 408);
        ssize_t sent = ::send(connection->fd, connection->out.data(), connection->out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        // An error gives -1, which differs from the size too, so one test covers both a failed and
        // a short send.
        if (sent != static_cast<ssize_t>(connection->out.size())) {
            CloseLocked(connection);
            continue;
        }
        // The reply is already sent, so the state Refuse left is undone and `lingering` is set
        // directly; the next worker to get the connection goes straight to draining it.
        connection->out.clear();
        connection->after = After::Serve;
        ::shutdown(connection->fd, SHUT_WR);
        connection->lingering = true;
        connection->since = now;
        connection->deadline = now + Linger();
        epoll_event event{};
        event.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
        event.data.ptr = connection;
        ::epoll_ctl(epollFd_, EPOLL_CTL_MOD, connection->fd, &event);
    }
}

void HttpServer::WorkLoop() {
    for (;;) {
        Connection* connection = nullptr;
        {
            std::unique_lock lock(queueMutex_);
            queueReady_.wait(lock, [this] { return stopping_ || !ready_.empty(); });
            // Tested before the queue: connections still waiting there are left for Stop to close.
            if (stopping_) return;
            connection = ready_.front();
            ready_.pop_front();
        }
        Serve(connection);
    }
}

// Runs one connection as far as it goes without waiting: send what is pending, else drain a
// refused client, else parse, handle or read. It returns once the connection is armed, closed or
// left to Stop. After Arm or Close the pointer must not be touched: another worker may hold the
// connection, or it may be gone.
void HttpServer::Serve(Connection* connection) {
    char buffer[16 * 1024];
    for (;;) {
        if (stopping_) return;  // Stop() closes what is left
        if (!connection->out.empty()) {
            Flushed flushed = Flush(connection);
            if (flushed == Flushed::Failed) {
                Close(connection);
                return;
            }
            if (flushed == Flushed::Blocked) {
                Arm(connection, EPOLLOUT, connection->since + options_.requestTimeout);
                return;
            }
            connection->out.clear();
            connection->outSent = 0;
            const After after = connection->after;
            connection->after = After::Serve;
            // The idle limit counts from the end of the reply, not from its start.
            connection->since = Clock::now();
            if (after == After::Close) {
                Close(connection);
                return;
            }
            // Closing with unread input makes TCP send a reset, which can destroy the reply before
            // the client reads it. So only the sending side is shut, and the input is read off
            // first.
            if (after == After::Linger) {
                ::shutdown(connection->fd, SHUT_WR);
                connection->lingering = true;
            } else if (connection->in.empty()) {
                // Answered, nothing more read: the poller says when the next request comes.
                Arm(connection, EPOLLIN, connection->since + options_.idleTimeout);
                return;
            }
        }
        if (connection->lingering) {
            ssize_t n = ::recv(connection->fd, buffer, sizeof buffer, MSG_DONTWAIT);
            // `drained` adds up over all visits; past 256 KiB, or when the client closes, the
            // connection ends.
            if (n > 0 && (connection->drained += static_cast<std::size_t>(n)) <= kMaxDrainBytes) continue;
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                Arm(connection, EPOLLIN, connection->since + Linger());
                return;
            }
            Close(connection);
            return;
        }

        HttpRequest request;
        std::size_t used = 0;
        bool headersDone = false;
        // Parsing comes before reading: a request that arrived together with the previous one is
        // already in `in`, and the socket might never signal again for it.
        Parse state = ParseRequest(connection->in, connection->headScanned, request, used, headersDone);
        if (state == Parse::Complete) {
            const bool keepAlive = WantsKeepAlive(request);
            HttpReply reply = handler_(request);
            // Only this request's bytes go; the rest begins the next one. `headScanned` is a
            // position in that buffer and must restart with it, or the next search would skip
            // bytes.
            connection->in.erase(0, used);
            connection->headScanned = 0;
            connection->continueSent = false;
            connection->requestStart = Clock::now();  // a next request that came along with this one
            if (!Compose(connection, reply, keepAlive)) {
                Close(connection);
                return;
            }
            // Set after the handler and any delay, so the client gets its full time to take the
            // reply.
            connection->since = Clock::now();
            continue;
        }
        if (state != Parse::Incomplete) {
            // Headers over 64 KiB give 431; a Content-Length of 40,000,000, above the limit of
            // 33,554,432, gives 413.
            Refuse(connection, state == Parse::TooLarge      ? (headersDone ? 413 : 431)
                               : state == Parse::NeedsLength ? 411
                                                             : 400);
            connection->since = Clock::now();
            continue;
        }
        // The interim reply goes out through the flush at the top of the loop, and since `in`
        // still holds the headers, Serve then carries on with the same request. The flag keeps
        // later parses of it from sending another.
        if (headersDone && !connection->continueSent && request.Header("Expect") == "100-continue") {
            connection->continueSent = true;
            connection->out = "HTTP/1.1 100 Continue\r\n\r\n";
            connection->since = Clock::now();
            continue;
        }
        // Sweep skips connections a worker holds, so the limit is checked between reads as well;
        // steady sending does not extend it. A request completed by the last read has already been
        // answered above.
        if (!connection->in.empty() && Clock::now() >= connection->requestStart + options_.requestTimeout) {
            Refuse(connection, 408);
            connection->since = Clock::now();
            continue;
        }
        ssize_t received = ::recv(connection->fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (received > 0) {
            // The request's time runs from its first byte; the idle wait before it does not count.
            if (connection->in.empty()) connection->requestStart = Clock::now();
            connection->in.append(buffer, static_cast<std::size_t>(received));
            continue;
        }
        if (received < 0 && errno == EINTR) continue;
        if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Under a 10 s limit, a request begun at 0 s with more bytes at 9 s still expires at
            // 10 s, since later bytes do not move the deadline.
            Arm(connection, EPOLLIN,
                connection->in.empty() ? connection->since + options_.idleTimeout
                                       : connection->requestStart + options_.requestTimeout);
            return;
        }
        // The client closed or the socket failed; an unfinished request is dropped unanswered.
        Close(connection);
        return;
    }
}

// `outSent` survives a Blocked result, so the next call goes on at the first unsent byte.
HttpServer::Flushed HttpServer::Flush(Connection* connection) {
    // A reply must be taken within the deadline, however steadily it is read.
    if (Clock::now() >= connection->since + options_.requestTimeout) return Flushed::Failed;
    while (connection->outSent < connection->out.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE could
        // end the process.
        ssize_t n = ::send(connection->fd, connection->out.data() + connection->outSent,
                           connection->out.size() - connection->outSent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            connection->outSent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Flushed::Blocked;
        return Flushed::Failed;
    }
    return Flushed::Done;
}

// Only fills `out` and decides what follows it; the caller sends. False means the connection is to
// be closed without a reply.
bool HttpServer::Compose(Connection* connection, const HttpReply& reply, bool keepAlive) {
    // The delay holds this worker, not the poller; Stop cuts it short.
    if (reply.delay.count() > 0) Wait(reply.delay);
    if (reply.drop || stopping_) return false;
    std::string& bytes = connection->out;
    bytes = reply.statusLine.empty() ? "HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonPhrase(reply.status)
                                     : reply.statusLine;
    bytes += "\r\n";
    connection->outSent = 0;
    // With no Content-Length, the closing of the connection is what marks the end of the body.
    if (reply.noHeaders) {
        bytes += "\r\n" + reply.body;
        connection->after = After::Close;
        return true;
    }
    for (const auto& [name, value] : reply.headers) bytes += name + ": " + value + "\r\n";
    std::size_t announced = reply.body.size();
    std::size_t keep = reply.body.size();
    const bool partial = reply.partialBytes >= 0;
    if (partial) {
        keep = std::min(reply.body.size(), static_cast<std::size_t>(reply.partialBytes));
        // For a 10-byte body, `partialBytes` 4 announces 10 and sends 4; a value of 10 or more
        // announces 11 and sends 10.
        if (keep == reply.body.size()) announced = reply.body.size() + 1;  // always short of what was announced
    }
    bytes += "Content-Length: " + std::to_string(announced) + "\r\n";
    bytes += keepAlive && !partial ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    bytes += "\r\n";
    bytes.append(reply.body, 0, keep);
    connection->after = keepAlive && !partial ? After::Serve : After::Close;
    return true;
}

// Queues an error reply without sending it, and replaces the plain close Compose chose with a
// lingering one.
void HttpServer::Refuse(Connection* connection, int status) {
    HttpReply refusal;
    refusal.status = status;
    refusal.body = std::string("{\"error\":{\"message\":\"") + ReasonPhrase(status) + "\",\"code\":" +
                   std::to_string(status) + "}}";
    Compose(connection, refusal, false);
    connection->after = After::Linger;
    // After a refusal there is no telling where a next request would begin, so nothing left over
    // is parsed.
    connection->in.clear();
}

// Hands the connection back to the poller. The flag and deadline are set under the lock before
// epoll is told, so an event that fires at once cannot have its clearing of `armed` overwritten.
void HttpServer::Arm(Connection* connection, uint32_t events, Clock::time_point deadline) {
    std::lock_guard lock(connectionsMutex_);
    if (stopping_) return;
    connection->armed = true;
    connection->deadline = deadline;
    epoll_event event{};
    // A client that half-closed while its reply waits would wake a writer at once, again
    // and again: a writer waits for room (or a reset) only.
    event.events = events | ((events & EPOLLIN) != 0 ? uint32_t{EPOLLRDHUP} : 0u) | uint32_t{EPOLLONESHOT};
    event.data.ptr = connection;
    ::epoll_ctl(epollFd_, EPOLL_CTL_MOD, connection->fd, &event);
}

void HttpServer::Close(Connection* connection) {
    std::lock_guard lock(connectionsMutex_);
    CloseLocked(connection);
}

// Needs `connectionsMutex_` held and a connection that is not in the ready queue, where the freed
// pointer would remain. Outside a stop, the connection no longer exists on return.
void HttpServer::CloseLocked(Connection* connection) {
    if (stopping_) {
        // Stop() closes it after the workers are joined; just stop using it.
        ::shutdown(connection->fd, SHUT_RDWR);
        return;
    }
    ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, connection->fd, nullptr);
    ::close(connection->fd);
    connections_.erase(connection);
    delete connection;
}

// Sleeps for `delay` or until Stop; the predicate keeps a spurious wake-up from ending it early.
void HttpServer::Wait(std::chrono::milliseconds delay) {
    std::unique_lock lock(waitMutex_);
    stopWake_.wait_for(lock, delay, [this] { return stopping_.load(); });
}

}  // namespace zintar::gameserver
