#pragma once
// Real HTTP servers on 127.0.0.1 with an ephemeral port, for tests of HTTP
// clients, each on its own thread and stopped by its destructor.
//
//   LoopbackHttpServer  cpp-httplib serving scripted replies per route: status,
//                       body, response headers, a delay before answering, a
//                       reply held until the test releases it, or a body that
//                       breaks off; every request is recorded.
//                       Optionally over TLS with a given certificate and key.
//   RawHttpServer       answers every connection with the exact bytes given
//                       (odd status lines, replies without headers, garbage),
//                       or with nothing at all, after reading the request; it
//                       keeps each request's text as it came (cpp-httplib
//                       drops header fields with empty values, this does not).
//
// cpp-httplib is a compiled library here: a test program that includes this
// header must use the library's compile flags (pkg-config "cpp-httplib") and
// link it with Threads and OpenSSL.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zintar::testing {

class LoopbackHttpServer {
public:
    struct Reply {
        Reply() = default;
        Reply(int status, std::string body, std::vector<std::pair<std::string, std::string>> headers = {},
              std::string contentType = "text/plain")
            : status(status), body(std::move(body)), headers(std::move(headers)), contentType(std::move(contentType)) {}

        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string contentType = "text/plain";
        // Waited before answering; cut short when the server stops.
        std::chrono::milliseconds delay{0};
        // Not answered until Release() (or the server stops): "still on its
        // way" for as long as the test needs, whatever the machine's load.
        bool held = false;
        // Announce the whole body but send only this many bytes, then drop the connection.
        long breakAfter = -1;
    };
    struct Recorded {
        std::string method;
        std::string path;
        std::multimap<std::string, std::string> headers;  // as cpp-httplib keys them (case-insensitive)
        std::string body;

        std::string Header(const std::string& name) const {
            for (const auto& [key, value] : headers)
                if (EqualNoCase(key, name)) return value;
            return {};
        }
        bool HasHeader(const std::string& name) const {
            for (const auto& [key, value] : headers)
                if (EqualNoCase(key, name)) return true;
            return false;
        }
    };

    LoopbackHttpServer() : server_(std::make_unique<httplib::Server>()) { Start(); }
    // Serves over TLS with this certificate and key (the server owns neither).
    LoopbackHttpServer(X509* certificate, EVP_PKEY* key)
        : server_(std::make_unique<httplib::SSLServer>(certificate, key)) {
        if (!server_->is_valid()) throw std::runtime_error("loopback server: TLS set-up failed");
        Start();
    }
    ~LoopbackHttpServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        server_->stop();
        if (thread_.joinable()) thread_.join();
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path, const char* scheme = nullptr) const {
        return std::string(scheme ? scheme : (tls_ ? "https" : "http")) + "://127.0.0.1:" + std::to_string(port_) + path;
    }

    // The reply for a method ("GET", "POST") and path; unknown routes get 404.
    void On(const std::string& method, const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        routes_[method + " " + path] = std::move(reply);
    }

    std::vector<Recorded> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    // Requests of held routes waiting for their reply now.
    int Held() const {
        std::lock_guard lock(mutex_);
        return held_;
    }
    // Lets every reply held so far go; later requests of a held route are held again.
    void Release() {
        {
            std::lock_guard lock(mutex_);
            ++releases_;
        }
        wake_.notify_all();
    }

private:
    static bool EqualNoCase(const std::string& a, const std::string& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }

    void Start() {
        tls_ = dynamic_cast<httplib::SSLServer*>(server_.get()) != nullptr;
        auto handler = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
        server_->Get(".*", handler);
        server_->Post(".*", handler);
        server_->Put(".*", handler);
        server_->Delete(".*", handler);
        // One request per connection, answered with "Connection: close": no
        // connection sits idle, so stopping is quick, and clients never reuse
        // one the server is closing. The wait is for a connection's first
        // request, which a client polled once per frame may send some frames
        // after connecting; a zero wait dropped such connections unanswered.
        server_->set_keep_alive_max_count(1);
        server_->set_keep_alive_timeout(5);
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("loopback server: cannot bind 127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!server_->is_running()) {
            if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("loopback server: did not start");
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    void Handle(const httplib::Request& req, httplib::Response& res) {
        Reply reply;
        {
            std::unique_lock lock(mutex_);
            requests_.push_back({req.method, req.path, {req.headers.begin(), req.headers.end()}, req.body});
            auto it = routes_.find(req.method + " " + req.path);
            if (it == routes_.end()) {
                res.status = 404;
                res.set_content("no route", "text/plain");
                return;
            }
            reply = it->second;
            if (reply.delay.count() > 0) wake_.wait_for(lock, reply.delay, [this] { return stopping_; });
            if (reply.held) {
                const std::uint64_t arrived = releases_;
                ++held_;
                wake_.wait(lock, [&] { return stopping_ || releases_ != arrived; });
                --held_;
            }
            if (stopping_) return;
        }
        res.status = reply.status;
        for (const auto& [name, value] : reply.headers) res.set_header(name, value);
        if (reply.breakAfter < 0) {
            res.set_content(reply.body, reply.contentType.c_str());
            return;
        }
        const std::string body = reply.body;
        const std::size_t cut = static_cast<std::size_t>(reply.breakAfter);
        res.set_content_provider(body.size(), reply.contentType.c_str(),
                                 [body, cut](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     if (offset >= cut) return false;  // drops the connection
                                     sink.write(body.data() + offset, std::min(cut, body.size()) - offset);
                                     return true;
                                 });
    }

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    bool tls_ = false;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    int held_ = 0;
    std::uint64_t releases_ = 0;
    std::map<std::string, Reply> routes_;
    std::vector<Recorded> requests_;
};

class RawHttpServer {
public:
    // `reply` is written as it stands after the request has been read; an
    // empty reply closes the connection without a byte. An endless server
    // follows the reply with filler bytes until the client goes away.
    explicit RawHttpServer(std::string reply, bool endless = false) : reply_(std::move(reply)), endless_(endless) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) throw std::runtime_error("raw server: socket failed");
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 8) != 0)
            throw std::runtime_error("raw server: bind/listen failed");
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~RawHttpServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        ::close(fd_);
    }
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int Connections() const { return connections_; }
    // Every byte written so far, replies and filler.
    std::uint64_t BytesSent() const { return bytesSent_; }
    // The text of each request (head and body), in arrival order.
    std::vector<std::string> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int conn = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (conn < 0) continue;
            ++connections_;
            std::string request = ReadRequest(conn);
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(std::move(request));
            }
            std::size_t sent = 0;
            while (sent < reply_.size()) {
                const ssize_t n = ::send(conn, reply_.data() + sent, reply_.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            bytesSent_ += sent;
            const std::string filler(64 * 1024, 'f');
            while (endless_ && !stop_) {
                pollfd out{conn, POLLOUT, 0};
                if (::poll(&out, 1, 20) <= 0) continue;
                if (out.revents & (POLLERR | POLLHUP)) break;
                const ssize_t n = ::send(conn, filler.data(), filler.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
                if (n <= 0) break;
                bytesSent_ += static_cast<std::uint64_t>(n);
            }
            ::shutdown(conn, SHUT_RDWR);
            ::close(conn);
        }
    }
    // Reads the head and the announced body; gives up after a while or when stopping.
    std::string ReadRequest(int conn) {
        std::string data;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!stop_ && std::chrono::steady_clock::now() < deadline) {
            const auto end = data.find("\r\n\r\n");
            if (end != std::string::npos) {
                std::size_t length = 0;
                const auto at = data.find("Content-Length:");
                if (at != std::string::npos && at < end) length = std::stoul(data.substr(at + 15));
                if (data.size() >= end + 4 + length) return data;
            }
            pollfd p{conn, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::recv(conn, buffer, sizeof buffer, 0);
            if (n <= 0) return data;
            data.append(buffer, static_cast<std::size_t>(n));
        }
        return data;
    }

    std::string reply_;
    bool endless_ = false;
    std::atomic<std::uint64_t> bytesSent_{0};
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

}  // namespace zintar::testing
