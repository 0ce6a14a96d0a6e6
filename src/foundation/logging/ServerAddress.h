#pragma once
// A server's address and port, as the remote log sink and the asset loaders keep it.
#include <string>

namespace Zintar {

class ServerAddress {
public:
    ServerAddress() = default;
    ServerAddress(std::string ip, int port) : ip(std::move(ip)), port(port) {}

    // A numeric IP address in text form.
    std::string ip;
    int port = 0;

    // "{ip}:{port}"
    std::string ToString() const { return ip + ":" + std::to_string(port); }
    bool operator==(const ServerAddress&) const = default;
};

}  // namespace Zintar
