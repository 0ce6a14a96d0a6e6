#pragma once
// The remote log sink: a component that takes the logger's place and forwards
// every line that reaches it over one TCP connection to a log server, as
// ASCII text lines, and (by default) also passes each line on to the provider
// it replaced. A developer aid: it exists only where a scene object carries it.
//
// Protocol (client to server only, every line ends in CR LF, characters
// outside ASCII become '?'):
//   "+node|<module>|ZintarLog"                          once per logger module, right after connecting
//   "+log|ZintarLog|<module>|<severity word>|<time>:<message>"   per log line
#include <memory>
#include <optional>
#include <string>

#include "foundation/logging/CoreLogger.h"
#include "foundation/logging/ServerAddress.h"
#include "platform/engine/Component.h"
#include "platform/net/TcpClient.h"

namespace Zintar {

class ServerLoggerProvider final : public engine::Component, public CoreLogger::ILoggerProvider {
public:
    static constexpr const char* IP_KEY = "ServerLoggerProvider_IP_KEY";
    static constexpr const char* PORT_KEY = "ServerLoggerProvider_PORT_KEY";
    static constexpr const char* ModuleName = "ServerLoggerProvider";

    ServerLoggerProvider() = default;
    // The settings a scene stores with the component, applied before its creation step.
    ServerLoggerProvider(ServerAddress defaultServer, bool passthrough, int sendTimeout)
        : defaultServer(std::move(defaultServer)), passthrough(passthrough), sendTimeout(sendTimeout) {}

    // Address used when none is saved or configured.
    ServerAddress defaultServer{"127.0.0.1", 28777};
    // Whether every line also goes to the replaced provider.
    bool passthrough = true;
    // Send time-out of the socket, in milliseconds.
    int sendTimeout = 1000;

    // Each request builds a new output; the logger reads them once, when it installs this provider.
    LogAction LogTrace() override;
    LogAction LogInfo() override;
    LogAction LogDebug() override;
    LogAction LogNotice() override;
    LogAction LogWarning() override;
    LogAction LogError() override;
    LogAction LogCritical() override;

    // An output for the severity word ("warning", ...): with passthrough it sends
    // the line when a socket is held and always calls the fallback; without, it
    // only sends (and drops the line when no socket is held).
    LogAction BuildLogMethod(const std::string& severity, bool passthrough, LogAction fallback) const;

    // (Re)connects to the server and registers the logger's modules. Failures are
    // logged and leave no socket held; nothing is thrown.
    void Connect();
    bool IsConnected() const;

    bool HasSavedServerAddress() const;
    // The saved address, else the "serverLogger" configuration, else defaultServer.
    ServerAddress GetServerAddress() const;
    // The endpoint of GetServerAddress; nothing when its address is not a numeric IPv4 address.
    std::optional<net::IPv4EndPoint> GetRemoteEndPoint() const;
    // Stores both preferences; the next Connect uses them.
    static void SetServerAddress(const std::string& ip, int port);

    std::shared_ptr<CoreLogger::ILoggerProvider> oldProvider() const { return oldProvider_; }

protected:
    void OnCreate() override;
    void OnApplicationQuit() override;

private:
    // The connection, shared with the installed outputs so they always see the current socket.
    struct Link {
        std::unique_ptr<net::TcpClient> socket;
    };

    void DropSocket();
    void SendRegistrations();

    std::shared_ptr<Link> link_ = std::make_shared<Link>();
    std::shared_ptr<CoreLogger::ILoggerProvider> oldProvider_;
    LogAction oldLogTrace_, oldLogInfo_, oldLogDebug_, oldLogNotice_, oldLogWarning_, oldLogError_,
        oldLogCritical_;
};

}  // namespace Zintar
