#pragma once
// A small blocking IPv4 TCP client: create, connect, send with a send time-out,
// close. Errors are reported as values with a readable message, never thrown,
// so a caller on the main thread can log them and carry on.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace net {

// A numeric IPv4 address with a port.
struct IPv4EndPoint {
    std::uint32_t address = 0;  // host byte order
    std::uint16_t port = 0;

    // "a.b.c.d:port"
    std::string ToString() const;
    bool operator==(const IPv4EndPoint&) const = default;

    // Only dotted-quad numeric addresses ("127.0.0.1") and ports 1..65535; no name lookup.
    static std::optional<IPv4EndPoint> Parse(std::string_view ip, int port);
};

struct SocketError {
    int code = 0;  // the system's error number; 0 for errors this class detects itself
    std::string message;
};

struct SendResult {
    std::size_t sent = 0;              // bytes handed to the socket, also when an error stopped the send
    std::optional<SocketError> error;  // set when the send did not complete
    bool ok() const { return !error; }
};

class TcpClient {
public:
    TcpClient() = default;
    ~TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;
    TcpClient(TcpClient&& other) noexcept;
    TcpClient& operator=(TcpClient&& other) noexcept;

    // Opens a fresh IPv4 stream socket, closing any socket held before.
    std::optional<SocketError> Create();
    // A send that cannot hand over its bytes within this time fails; 0 waits forever.
    std::optional<SocketError> SetSendTimeout(int milliseconds);
    // Blocks until the connection is made or refused.
    std::optional<SocketError> Connect(const IPv4EndPoint& endPoint);
    // Sends every byte; stops at the first error, or when the send time-out has passed
    // since the call began (0: no time-out).
    SendResult Send(std::string_view bytes);
    // Shuts the connection down and releases the socket; safe to call twice.
    void Close();

    bool IsOpen() const { return fd_ >= 0; }
    // Connected and no send has since failed with a broken connection.
    bool IsConnected() const { return fd_ >= 0 && connected_; }

private:
    int fd_ = -1;
    bool connected_ = false;
    int sendTimeoutMs_ = 0;
};

}  // namespace net
