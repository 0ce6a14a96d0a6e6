#pragma once
// A real TCP listener on 127.0.0.1 with an ephemeral port, for tests that talk
// to a server. Connections complete in the kernel's backlog, so a client that
// connects and sends synchronously needs no server thread: the test accepts
// afterwards and reads what arrived.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace zintar::testing {

class LoopbackListener {
public:
    // receiveBuffer > 0 shrinks the receive buffer of accepted connections
    // (inherited from the listener), so a client's sends block sooner.
    explicit LoopbackListener(int receiveBuffer = 0) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) throw std::runtime_error("listener: socket failed");
        if (receiveBuffer > 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 8) != 0)
            throw std::runtime_error("listener: bind/listen failed");
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~LoopbackListener() {
        CloseConnection();
        StopListening();
    }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int Port() const { return port_; }

    // Accepts the next pending connection; false when none arrives in time.
    bool Accept(std::chrono::milliseconds wait = std::chrono::milliseconds(30000)) {
        CloseConnection();
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return false;
        conn_ = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        return conn_ >= 0;
    }

    // True when a connection is waiting to be accepted.
    bool HasPendingConnection() const {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }

    // Reads until `count` CR LF terminated lines have arrived (or the wait ends);
    // returns the complete lines without their CR LF.
    std::vector<std::string> ReadLines(std::size_t count,
                                       std::chrono::milliseconds wait = std::chrono::milliseconds(30000)) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (CompleteLines() < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadSome(left)) break;
        }
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t pos;
             lines.size() < count && (pos = buffer_.find("\r\n", start)) != std::string::npos;
             start = pos + 2)
            lines.push_back(buffer_.substr(start, pos - start));
        buffer_.erase(0, start);
        return lines;
    }

    // Whatever arrives within the wait (all of it, unsplit), for checks that nothing more came.
    std::string ReadAvailable(std::chrono::milliseconds wait = std::chrono::milliseconds(50)) {
        while (ReadSome(wait)) {
        }
        return std::exchange(buffer_, std::string());
    }

    // Ends the accepted connection with a reset, so the client's next sends fail.
    void ResetConnection() {
        if (conn_ < 0) return;
        linger l{1, 0};
        ::setsockopt(conn_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        CloseConnection();
    }

    void CloseConnection() {
        if (conn_ >= 0) ::close(conn_);
        conn_ = -1;
    }

    void StopListening() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    std::size_t CompleteLines() const {
        std::size_t n = 0;
        for (std::size_t pos = buffer_.find("\r\n"); pos != std::string::npos;
             pos = buffer_.find("\r\n", pos + 2))
            ++n;
        return n;
    }
    bool ReadSome(std::chrono::milliseconds wait) {
        if (conn_ < 0) return false;
        pollfd p{conn_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return false;
        char chunk[65536];
        const ssize_t n = ::recv(conn_, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        buffer_.append(chunk, static_cast<std::size_t>(n));
        return true;
    }

    int fd_ = -1;
    int conn_ = -1;
    int port_ = 0;
    std::string buffer_;
};

}  // namespace zintar::testing
