#include "game-server/server/HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace zintar::gameserver {
namespace {

constexpr std::size_t kMaxHeaderBytes = 64 * 1024;
constexpr std::size_t kMaxBodyBytes = 32 * 1024 * 1024;
constexpr int kReadTimeoutSeconds = 10;

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Trim(const std::string& text) {
    std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    std::size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

enum class Parse { Incomplete, Complete, Bad, TooLarge, NeedsLength };

// Reads one request from the front of `in`. On Complete, `used` is its byte count.
// `headersDone` tells the caller that the header block is whole (for 100-continue).
Parse ParseRequest(const std::string& in, HttpRequest& request, std::size_t& used, bool& headersDone) {
    headersDone = false;
    std::size_t end = in.find("\r\n\r\n");
    if (end == std::string::npos) return in.size() > kMaxHeaderBytes ? Parse::TooLarge : Parse::Incomplete;
    if (end > kMaxHeaderBytes) return Parse::TooLarge;
    headersDone = true;
    request = HttpRequest{};
    std::size_t lineEnd = in.find("\r\n");
    std::string line = in.substr(0, lineEnd);
    std::size_t first = line.find(' ');
    std::size_t last = line.rfind(' ');
    if (first == std::string::npos || last == first) return Parse::Bad;
    request.method = line.substr(0, first);
    request.target = line.substr(first + 1, last - first - 1);
    request.version = line.substr(last + 1);
    if (request.method.empty() || request.target.empty() || request.version.rfind("HTTP/1.", 0) != 0) return Parse::Bad;
    std::size_t question = request.target.find('?');
    request.path = request.target.substr(0, question);
    if (question != std::string::npos) request.query = request.target.substr(question + 1);

    std::size_t position = lineEnd + 2;
    while (position < end) {
        std::size_t next = in.find("\r\n", position);
        std::string field = in.substr(position, next - position);
        position = next + 2;
        std::size_t colon = field.find(':');
        if (colon == std::string::npos || colon == 0) return Parse::Bad;
        request.headers.emplace_back(field.substr(0, colon), Trim(field.substr(colon + 1)));
    }
    if (request.HasHeader("Transfer-Encoding")) return Parse::NeedsLength;
    std::size_t length = 0;
    if (request.HasHeader("Content-Length")) {
        const std::string text = request.Header("Content-Length");
        if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
            return Parse::Bad;
        length = std::stoull(text);
        if (length > kMaxBodyBytes) return Parse::TooLarge;
    }
    std::size_t bodyStart = end + 4;
    if (in.size() - bodyStart < length) return Parse::Incomplete;
    request.body = in.substr(bodyStart, length);
    used = bodyStart + length;
    return Parse::Complete;
}

bool WantsKeepAlive(const HttpRequest& request) {
    const std::string connection = request.Header("Connection");
    if (request.version == "HTTP/1.0") return EqualNoCase(connection, "keep-alive");
    return !EqualNoCase(connection, "close");
}

}  // namespace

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

const char* ReasonPhrase(int status) {
    switch (status) {
        case 100: return "Continue";
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 411: return "Length Required";
        case 413: return "Payload Too Large";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

HttpServer::HttpServer(Handler handler, int workers) : handler_(std::move(handler)), workerCount_(workers < 1 ? 1 : workers) {}

HttpServer::~HttpServer() { Stop(); }

int HttpServer::Listen(const std::string& host, int port) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listenFd_ < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
        ::close(listenFd_);
        listenFd_ = -1;
        throw std::runtime_error("not an IPv4 address: " + host);
    }
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listenFd_, 512) != 0) {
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
    for (int i = 0; i < workerCount_; ++i) workers_.emplace_back([this] { WorkLoop(); });
    return ntohs(address.sin_port);
}

void HttpServer::Stop() {
    if (!started_) return;
    started_ = false;
    stopping_ = true;
    uint64_t one = 1;
    (void)!::write(wakeFd_, &one, sizeof one);
    poller_.join();
    {
        std::lock_guard lock(waitMutex_);
        stopWake_.notify_all();
    }
    {
        std::lock_guard lock(queueMutex_);
        queueReady_.notify_all();
    }
    {
        std::lock_guard lock(connectionsMutex_);
        for (Connection* connection : connections_) ::shutdown(connection->fd, SHUT_RDWR);
    }
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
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

void HttpServer::PollLoop() {
    epoll_event events[64];
    while (!stopping_) {
        int count = ::epoll_wait(epollFd_, events, 64, -1);
        if (count < 0) {
            if (errno == EINTR) continue;
            return;
        }
        for (int i = 0; i < count; ++i) {
            void* tag = events[i].data.ptr;
            if (tag == &wakeFd_) return;
            if (tag == nullptr) {
                for (;;) {
                    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
                    if (fd < 0) break;
                    int yes = 1;
                    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
                    timeval timeout{kReadTimeoutSeconds, 0};
                    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
                    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
                    auto* connection = new Connection{fd, {}, false};
                    {
                        std::lock_guard lock(connectionsMutex_);
                        connections_.insert(connection);
                    }
                    epoll_event event{};
                    event.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
                    event.data.ptr = connection;
                    ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &event);
                }
                continue;
            }
            std::lock_guard lock(queueMutex_);
            ready_.push_back(static_cast<Connection*>(tag));
            queueReady_.notify_one();
        }
    }
}

void HttpServer::WorkLoop() {
    for (;;) {
        Connection* connection = nullptr;
        {
            std::unique_lock lock(queueMutex_);
            queueReady_.wait(lock, [this] { return stopping_ || !ready_.empty(); });
            if (stopping_) return;
            connection = ready_.front();
            ready_.pop_front();
        }
        Serve(connection);
    }
}

void HttpServer::Serve(Connection* connection) {
    bool servedNow = false;
    char buffer[16 * 1024];
    for (;;) {
        if (stopping_) return;  // Stop() closes what is left
        HttpRequest request;
        std::size_t used = 0;
        bool headersDone = false;
        Parse state = ParseRequest(connection->in, request, used, headersDone);
        if (state == Parse::Complete) {
            connection->continueSent = false;
            bool keepAlive = WantsKeepAlive(request);
            HttpReply reply = handler_(request);
            connection->in.erase(0, used);
            if (!WriteReply(connection, reply, keepAlive) || !keepAlive) {
                Close(connection);
                return;
            }
            servedNow = true;
            continue;
        }
        if (state != Parse::Incomplete) {
            HttpReply refusal;
            refusal.status = state == Parse::TooLarge ? (headersDone ? 413 : 431) : state == Parse::NeedsLength ? 411 : 400;
            refusal.body = std::string("{\"error\":{\"message\":\"") + ReasonPhrase(refusal.status) + "\",\"code\":" +
                           std::to_string(refusal.status) + "}}";
            WriteReply(connection, refusal, false);
            // Read what the client still sends before closing, so that the close does not
            // reset the connection before the client has read the refusal.
            ::shutdown(connection->fd, SHUT_WR);
            timeval shortWait{1, 0};
            ::setsockopt(connection->fd, SOL_SOCKET, SO_RCVTIMEO, &shortWait, sizeof shortWait);
            std::size_t drained = 0;
            while (drained < kMaxHeaderBytes * 4) {
                ssize_t n = ::recv(connection->fd, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                drained += static_cast<std::size_t>(n);
            }
            Close(connection);
            return;
        }
        if (headersDone && !connection->continueSent && request.Header("Expect") == "100-continue") {
            connection->continueSent = true;
            if (!Send(connection->fd, "HTTP/1.1 100 Continue\r\n\r\n")) {
                Close(connection);
                return;
            }
        }
        if (connection->in.empty() && servedNow) {
            Rearm(connection);
            return;
        }
        ssize_t received = ::recv(connection->fd, buffer, sizeof buffer, 0);
        if (received <= 0) {
            Close(connection);
            return;
        }
        connection->in.append(buffer, static_cast<std::size_t>(received));
    }
}

bool HttpServer::Send(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

bool HttpServer::WriteReply(Connection* connection, const HttpReply& reply, bool keepAlive) {
    if (reply.delay.count() > 0) Wait(reply.delay);
    if (reply.drop || stopping_) return false;
    std::string bytes = reply.statusLine.empty()
                            ? "HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonPhrase(reply.status)
                            : reply.statusLine;
    bytes += "\r\n";
    if (reply.noHeaders) {
        bytes += "\r\n" + reply.body;
        Send(connection->fd, bytes);
        return false;
    }
    for (const auto& [name, value] : reply.headers) bytes += name + ": " + value + "\r\n";
    std::string body = reply.body;
    std::size_t announced = body.size();
    bool partial = reply.partialBytes >= 0;
    if (partial) {
        std::size_t keep = std::min(body.size(), static_cast<std::size_t>(reply.partialBytes));
        if (keep == body.size()) announced = body.size() + 1;  // always short of what was announced
        body.resize(keep);
    }
    bytes += "Content-Length: " + std::to_string(announced) + "\r\n";
    bytes += keepAlive && !partial ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    bytes += "\r\n" + body;
    return Send(connection->fd, bytes) && !partial;
}

void HttpServer::Rearm(Connection* connection) {
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
    event.data.ptr = connection;
    ::epoll_ctl(epollFd_, EPOLL_CTL_MOD, connection->fd, &event);
}

void HttpServer::Close(Connection* connection) {
    std::lock_guard lock(connectionsMutex_);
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

void HttpServer::Wait(std::chrono::milliseconds delay) {
    std::unique_lock lock(waitMutex_);
    stopWake_.wait_for(lock, delay, [this] { return stopping_.load(); });
}

}  // namespace zintar::gameserver
