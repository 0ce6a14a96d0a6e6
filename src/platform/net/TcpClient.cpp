/*
 * Sends bytes over an IPv4 stream socket and hands failures back as values. Create has to come
 * first, because SetSendTimeout, Connect and Send return an error while no descriptor is held. The
 * time-out is only stored when set and takes effect inside Send. fd_ tells whether a socket is
 * held and connected_ whether its connection still counts as usable; Close resets both, and
 * Create, move assignment and the destructor all go through it.
 */
#include "platform/net/TcpClient.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>
#include <utility>

namespace net {

namespace {
SocketError SystemError(int code, std::string_view what) {
    return {code, fmt::format("{}: {}", what, std::system_category().message(code))};
}
SocketError NotOpen(std::string_view what) {
    return {0, fmt::format("{}: the socket is not open", what)};
}
}  // namespace

std::string IPv4EndPoint::ToString() const {
    return fmt::format("{}.{}.{}.{}:{}", (address >> 24) & 0xff, (address >> 16) & 0xff,
                       (address >> 8) & 0xff, address & 0xff, port);
}

std::optional<IPv4EndPoint> IPv4EndPoint::Parse(std::string_view ip, int port) {
    if (port < 1 || port > 65535 || ip.empty() || ip.size() > 15) return std::nullopt;
    // inet_pton needs a terminated string, which a view does not promise.
    const std::string text(ip);
    in_addr parsed{};
    // inet_pton accepts exactly four decimal parts, no shorthand forms, no blanks.
    if (::inet_pton(AF_INET, text.c_str(), &parsed) != 1) return std::nullopt;
    return IPv4EndPoint{ntohl(parsed.s_addr), static_cast<std::uint16_t>(port)};
}

TcpClient::~TcpClient() {
    Close();
}

// Leaving -1 behind keeps the source's destructor from closing the descriptor that now belongs
// here.
TcpClient::TcpClient(TcpClient&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), connected_(std::exchange(other.connected_, false)) {}

TcpClient& TcpClient::operator=(TcpClient&& other) noexcept {
    // Without this check a self-move would close the socket it is meant to keep.
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        connected_ = std::exchange(other.connected_, false);
    }
    return *this;
}

std::optional<SocketError> TcpClient::Create() {
    Close();
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return SystemError(errno, "socket");
    fd_ = fd;
    return std::nullopt;
}

std::optional<SocketError> TcpClient::SetSendTimeout(int milliseconds) {
    if (fd_ < 0) return NotOpen("send time-out");
    if (milliseconds < 0)
        return SocketError{EINVAL, fmt::format("send time-out {} ms is negative", milliseconds)};
    sendTimeoutMs_ = milliseconds;
    return std::nullopt;
}

std::optional<SocketError> TcpClient::Connect(const IPv4EndPoint& endPoint) {
    if (fd_ < 0) return NotOpen("connect");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(endPoint.address);
    addr.sin_port = htons(endPoint.port);
    int rc;
    do {
        rc = ::connect(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) return SystemError(errno, fmt::format("connect to {}", endPoint.ToString()));
    connected_ = true;
    return std::nullopt;
}

SendResult TcpClient::Send(std::string_view bytes) {
    SendResult result;
    if (fd_ < 0) {
        result.error = NotOpen("send");
        return result;
    }
    // One deadline for the whole send: partial progress does not restart the time-out.
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(sendTimeoutMs_);
    // Empty input skips the loop and succeeds without a system call.
    while (result.sent < bytes.size()) {
        // MSG_NOSIGNAL: a peer that went away is an error value here, not a process-killing SIGPIPE.
        const ssize_t n =
            ::send(fd_, bytes.data() + result.sent, bytes.size() - result.sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            result.sent += static_cast<std::size_t>(n);
            continue;
        }
        // A return of 0 sets no errno, so EIO is reported instead of a stale code.
        const int code = n < 0 ? errno : EIO;
        if (code == EINTR) continue;
        if (code == EAGAIN || code == EWOULDBLOCK) {
            // -1 lets poll wait without limit, for a time-out of 0; the deadline is not consulted
            // then.
            int wait = -1;
            if (sendTimeoutMs_ > 0) {
                // Rounded up so the last fraction is still waited for: 0.4 ms left gives 1, where
                // truncation would give 0 and time out early.
                const auto left =
                    std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
                wait = left > 0 ? static_cast<int>(left) : 0;
            }
            pollfd p{fd_, POLLOUT, 0};
            const int ready = wait == 0 ? 0 : ::poll(&p, 1, wait);
            // Ready can also mean an error or hang-up on the socket; the next send call then
            // yields the actual code.
            if (ready > 0 || (ready < 0 && errno == EINTR)) continue;
            if (ready < 0) {
                result.error = SystemError(errno, "send");
            } else {
                result.error = SocketError{ETIMEDOUT, "send: timed out"};
            }
            break;
        }
        result.error = SystemError(code, "send");
        // A shortage of buffers or memory is local and says nothing about the peer, so the
        // connection still counts as usable, as it does after a time-out.
        if (code != ENOBUFS && code != ENOMEM) connected_ = false;
        break;
    }
    return result;
}

void TcpClient::Close() {
    if (fd_ < 0) return;
    if (connected_) ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    // Makes a second Close return early instead of closing a descriptor number the system may have
    // reused.
    fd_ = -1;
    connected_ = false;
}

}  // namespace net
