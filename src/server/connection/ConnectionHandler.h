#pragma once
// The request layer in its least form. It does not use the HTTP client
// (platform/net) yet, so no request ever reaches a server: each one is
// reported, at its first step, as CantReachServer with an empty reply, and
// the log says why. What it
// already does for real is read the "connection" configuration and prepare
// the headers that requests will carry.
#include <map>
#include <string>

#include "contracts/server/IConnectionHandler.h"

namespace Zintar {

class ConnectionHandler : public IConnectionHandler {
public:
    // Used when the configuration names no server: a placeholder that names no real one.
    static constexpr const char* DefaultUrl = "https://game-server.invalid/";

    int MaxRequestRetries = 3;
    float RequestFailWaitTime = 0.5f;

    ConnectionHandler() = default;

    void Init(IGameDB* gameDB, IRoutineFactory& routineFactory) override;
    engine::Routine SendRequest(RequestType type, RequestCallback callback, std::string data,
                                const SocialConnectData* socialConnectData, std::string uploadTableName) override;

    // The base URL in use, the request headers, and the address of a request type.
    const std::string& Url() const { return url_; }
    const std::map<std::string, std::string>& Headers() const { return headers_; }
    // The path of the request relative to the base URL ("version" for GetVersion); empty when unknown here.
    static std::string RelativePath(RequestType type);

private:
    static engine::Routine Unsent(RequestType type, std::string url, RequestCallback callback);

    std::string url_ = DefaultUrl;
    std::map<std::string, std::string> headers_;
    IGameDB* gameDB_ = nullptr;
    IRoutineFactory* routineFactory_ = nullptr;
};

}  // namespace Zintar
