#include "server/connection/ConnectionHandler.h"

#include "foundation/logging/IConfigurationSource.h"
#include "platform/engine/Debug.h"

namespace Zintar {

namespace {

// The text of a configuration value; the default when the document or the key
// is missing, or the value is not text.
std::string ConfigText(const std::optional<nlohmann::json>& config, const char* key, const std::string& fallback) {
    if (!config || !config->is_object()) return fallback;
    auto it = config->find(key);
    if (it == config->end() || !it->is_string()) return fallback;
    return it->get<std::string>();
}

}  // namespace

void ConnectionHandler::Init(IGameDB* gameDB, IRoutineFactory& routineFactory) {
    gameDB_ = gameDB;
    routineFactory_ = &routineFactory;
    const auto config = ConfigurationSource::GetConfiguration("connection");
    url_ = ConfigText(config, "server", DefaultUrl);
    headers_["clientVersion"] = ConfigText(config, "clientVersion", "1.0");
    headers_["clientConfigVersion"] = ConfigText(config, "clientConfigVersion", "1.0");
}

std::string ConnectionHandler::RelativePath(RequestType type) {
    // The catalogue of requests comes with the request layer; the handshake's is known here.
    return type == RequestType::GetVersion ? "version" : "";
}

engine::Routine ConnectionHandler::SendRequest(RequestType type, RequestCallback callback, std::string data,
                                               const SocialConnectData* socialConnectData,
                                               std::string uploadTableName) {
    (void)data;
    (void)socialConnectData;
    (void)uploadTableName;
    return Unsent(type, url_ + RelativePath(type), std::move(callback));
}

engine::Routine ConnectionHandler::Unsent(RequestType type, std::string url, RequestCallback callback) {
    engine::Debug::LogWarning("ConnectionHandler: the request layer does not send requests yet; the " +
                              ToString(type) + " request to " + url + " is not sent (reported as CantReachServer)");
    if (callback) callback(RequestResult::CantReachServer, "");
    co_return;
}

}  // namespace Zintar
