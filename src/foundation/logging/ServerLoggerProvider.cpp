/*
 * Puts itself in the logger's place and sends each line it gets over one TCP connection,
 * optionally handing it on to the provider it displaced. OnCreate first collects the displaced
 * provider's outputs, then installs this one and finally calls Connect; the order matters because
 * BuildLogMethod copies those outputs into the callables it returns. The callables share link_
 * with the component, so a socket opened, replaced or dropped later takes effect in outputs
 * already handed out. Connect picks the address, opens the socket and registers the modules; on
 * failure it drops the socket, which leaves the outputs with at most their fallback.
 */
#include "foundation/logging/ServerLoggerProvider.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>
#include <exception>

#include "foundation/logging/IConfigurationSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/OutsideJson.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace Zintar {

namespace {

// ASCII bytes of UTF-8 text: each code point outside ASCII, and each byte that is
// not valid UTF-8, becomes one question mark.
std::string ToAscii(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        // The lead byte gives the length the sequence should have; bytes that cannot lead one
        // (0x80 to 0xC1) get 1. The 0xE0 test also catches 0xF5 and above, which the next line
        // sets back to 1.
        std::size_t length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 1;
        if (c >= 0xF5) length = 1;
        std::size_t n = 1;
        while (n < length && i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
            ++n;
        out.push_back('?');
        i += n == length ? length : 1;
    }
    return out;
}

std::string LogLine(std::string_view prefix, std::string_view severity, std::string_view moduleName,
                    std::string_view message) {
    // Conversion runs on the finished line, so module names are covered as well as messages.
    // Module "Net", severity "info", time 12.5 and message "up" end as "Net|info|12.5:up" after
    // the prefix.
    return ToAscii(
        fmt::format("{}{}|{}|{}:{}\r\n", prefix, moduleName, severity, engine::Time::time(), message));
}

// A document entry as text: strings as they are, other values in their JSON form, nothing as "".
std::string EntryText(const nlohmann::json& document, const char* key) {
    if (!document.is_object()) return "";
    auto it = document.find(key);
    if (it == document.end() || it->is_null()) return "";
    return it->is_string() ? it->get<std::string>() : engine::OutsideJson::Dump(*it);
}

// A document entry as a 32-bit integer: numbers (truncated) and integer texts; 0 otherwise.
int EntryInt(const nlohmann::json& document, const char* key) {
    if (!document.is_object()) return 0;
    auto it = document.find(key);
    if (it == document.end()) return 0;
    if (it->is_number_integer()) {
        const auto n = it->get<std::int64_t>();
        // Out of range gives 0 rather than a wrapped number: 4294967376 would otherwise turn into
        // port 80.
        return n < INT32_MIN || n > INT32_MAX ? 0 : static_cast<int>(n);
    }
    if (it->is_number_float()) {
        const double d = it->get<double>();
        return d < INT32_MIN || d > INT32_MAX ? 0 : static_cast<int>(d);
    }
    if (it->is_string()) {
        const auto& s = it->get_ref<const std::string&>();
        int value = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        // The whole text must be a number: "8080" gives 8080, while "8080x", " 80" and "" give 0.
        return ec == std::errc() && end == s.data() + s.size() ? value : 0;
    }
    return 0;
}

}  // namespace

// The seven outputs differ in severity word and fallback alone. The fallback is copied into the
// call, so an output requested before OnCreate has filled the oldLog fields would stay without
// one.
LogAction ServerLoggerProvider::LogTrace() {
    return BuildLogMethod("trace", passthrough, oldLogTrace_);
}
LogAction ServerLoggerProvider::LogInfo() {
    return BuildLogMethod("info", passthrough, oldLogInfo_);
}
LogAction ServerLoggerProvider::LogDebug() {
    return BuildLogMethod("debug", passthrough, oldLogDebug_);
}
LogAction ServerLoggerProvider::LogNotice() {
    return BuildLogMethod("notice", passthrough, oldLogNotice_);
}
LogAction ServerLoggerProvider::LogWarning() {
    return BuildLogMethod("warning", passthrough, oldLogWarning_);
}
LogAction ServerLoggerProvider::LogError() {
    return BuildLogMethod("error", passthrough, oldLogError_);
}
LogAction ServerLoggerProvider::LogCritical() {
    return BuildLogMethod("critical", passthrough, oldLogCritical_);
}

LogAction ServerLoggerProvider::BuildLogMethod(const std::string& severity, bool passthrough,
                                               LogAction fallback) const {
    // The format is put together once per output.
    const std::string prefix = "+log|ZintarLog|";
    if (passthrough) {
        // Captures the shared link and not this, so the output stays usable after the component is
        // gone and follows each socket change made through the same Link.
        return [link = link_, prefix, severity, fallback = std::move(fallback)](std::string_view moduleName,
                                                                                std::string_view message) {
            if (link->socket) {
                auto result = link->socket->Send(LogLine(prefix, severity, moduleName, message));
                // Reported to the engine log directly: a warning through CoreLogger would come
                // back to these outputs and try the same broken socket again.
                if (result.error)
                    engine::Debug::Log(
                        [&] { return "ServerLoggerProvider: socket.Send fail 1 " + result.error->message; });
            }
            // Runs even when the send failed, and gets the message as it came, not the ASCII form.
            // It is empty when no provider was replaced.
            if (fallback) fallback(moduleName, message);
        };
    }
    return [link = link_, prefix, severity](std::string_view moduleName, std::string_view message) {
        if (!link->socket) return;
        auto result = link->socket->Send(LogLine(prefix, severity, moduleName, message));
        if (result.error)
            engine::Debug::Log(
                [&] { return "ServerLoggerProvider: socket.Send fail 2 " + result.error->message; });
    };
}

bool ServerLoggerProvider::IsConnected() const {
    return link_->socket && link_->socket->IsConnected();
}

bool ServerLoggerProvider::HasSavedServerAddress() const {
    // An empty address or port 0 counts as not saved, so SetServerAddress("", 0) brings back the
    // configured or default server.
    return engine::PlayerPrefs::HasKey(IP_KEY) && engine::PlayerPrefs::HasKey(PORT_KEY) &&
           !engine::PlayerPrefs::GetString(IP_KEY).empty() && engine::PlayerPrefs::GetInt(PORT_KEY) != 0;
}

ServerAddress ServerLoggerProvider::GetServerAddress() const {
    if (HasSavedServerAddress())
        return {engine::PlayerPrefs::GetString(IP_KEY), engine::PlayerPrefs::GetInt(PORT_KEY)};
    auto document = ConfigurationSource::GetConfiguration("serverLogger");
    if (!document) return defaultServer;
    // Once a configuration is found its entries are final: a missing "port" gives 0, not the port
    // of defaultServer.
    return {EntryText(*document, "ip"), EntryInt(*document, "port")};
}

std::optional<net::IPv4EndPoint> ServerLoggerProvider::GetRemoteEndPoint() const {
    const auto address = GetServerAddress();
    return net::IPv4EndPoint::Parse(address.ip, address.port);
}

void ServerLoggerProvider::SetServerAddress(const std::string& ip, int port) {
    engine::PlayerPrefs::SetString(IP_KEY, ip);
    engine::PlayerPrefs::SetInt(PORT_KEY, port);
}

void ServerLoggerProvider::DropSocket() {
    // Both steps act on the shared Link, so installed outputs stop sending at once. With no socket
    // held, the call does nothing.
    if (link_->socket) link_->socket->Close();
    link_->socket.reset();
}

void ServerLoggerProvider::Connect() {
    try {
        DropSocket();
        CoreLogger::LogDebug(ModuleName, "creating socket...");

        // The socket is held from here on, so lines logged before it connects fail to
        // send and are reported like any other failed send.
        link_->socket = std::make_unique<net::TcpClient>();
        auto error = link_->socket->Create();
        if (!error) {
            CoreLogger::LogInfo(ModuleName, "socket created");
            error = link_->socket->SetSendTimeout(sendTimeout);
        }
        if (error) {
            // No stack traces here: the failing call names where it broke.
            CoreLogger::LogWarning(ModuleName,
                                   "failed to create socket: {}, stack: {} - reverting to "
                                   "previous logger",
                                   error->message, "ServerLoggerProvider::Connect");
            DropSocket();
            return;
        }

        const auto endPoint = GetRemoteEndPoint();
        if (!endPoint) {
            // An address that is not numeric IPv4 cannot be connected to: report it and stay unconnected.
            DropSocket();
            CoreLogger::LogWarning(ModuleName, [&] {
                return "failed to connect to socket: invalid server address " +
                       GetServerAddress().ToString() + " - reverting to previous logger";
            });
            return;
        }
        CoreLogger::LogInfo(ModuleName, [&] { return "server is in " + endPoint->ToString(); });

        error = link_->socket->Connect(*endPoint);
        if (error) {
            CoreLogger::LogWarning(ModuleName,
                                   [&] { return "failed to connect to socket: " + error->message; });
            DropSocket();
            return;
        }

        SendRegistrations();
        if (!link_->socket) return;

        BuildLogMethod("debug", passthrough, oldLogDebug_)(ModuleName, "provider set");
    } catch (const std::exception& e) {
        // Never let the sink's set-up break its caller: report and keep passing lines on.
        DropSocket();
        // Uses the replaced provider's output directly, since the exception may have come from
        // CoreLogger itself; without a replaced provider nothing is reported.
        if (oldLogWarning_)
            oldLogWarning_(ModuleName, std::string("failed to connect to socket: ") + e.what());
    }
}

// Needs a held, connected socket. Warnings go to the replaced provider and not to CoreLogger,
// which would put "+log" lines on this socket between the registrations.
void ServerLoggerProvider::SendRegistrations() {
    for (const auto& name : CoreLogger::Modules()) {
        const std::string line = ToAscii("+node|" + name + "|ZintarLog\r\n");
        const auto result = link_->socket->Send(line);
        if (result.error) {
            // A broken connection: later registrations and lines would fail too, so give it up.
            DropSocket();
            if (oldLogWarning_)
                oldLogWarning_(ModuleName, "failed to send registraion of module " + name + ": " +
                                               result.error->message + " - reverting to previous logger");
            return;
        }
        // A short send is only reported; the socket is kept and the next module is tried. The
        // sizes compare because line is already the ASCII text that was sent.
        if (result.sent != line.size() && oldLogWarning_)
            oldLogWarning_(ModuleName, "failed to send registraion of module " + name);
    }
}

void ServerLoggerProvider::OnCreate() {
    try {
        engine::DontDestroyOnLoad(this);
        // Must come before the installation below: that asks this provider for its outputs, which
        // copy the oldLog fields as they are then.
        oldProvider_ = CoreLogger::Provider();
        if (oldProvider_) {
            oldLogTrace_ = oldProvider_->LogTrace();
            oldLogInfo_ = oldProvider_->LogInfo();
            oldLogDebug_ = oldProvider_->LogDebug();
            oldLogNotice_ = oldProvider_->LogNotice();
            oldLogWarning_ = oldProvider_->LogWarning();
            oldLogError_ = oldProvider_->LogError();
            oldLogCritical_ = oldProvider_->LogCritical();
        }
        // The engine owns components through shared pointers, so the logger can share this one.
        CoreLogger::Provider(std::dynamic_pointer_cast<CoreLogger::ILoggerProvider>(shared_from_this()));
    } catch (const std::exception& e) {
        // A developer aid must never break the scene that carries it.
        engine::Debug::LogWarning(std::string("ServerLoggerProvider: could not install itself: ") + e.what());
        return;
    }
    Connect();
}

void ServerLoggerProvider::OnApplicationQuit() {
    DropSocket();
}

}  // namespace Zintar
