#pragma once
// The server's error object, found under the error member of a reply.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Zintar {

struct ServerErrorData {
    std::string message;
    std::string type;
    int code = 0;
    std::string title;
    std::string when;

    // "ServerErrorData: message=... type=... code=... title=... when=...".
    std::string ToString() const;

    // The error object under `key` of the reply text; none when the text is
    // not JSON, has no object there, or a field has the wrong kind. Missing
    // fields keep their defaults.
    static std::optional<ServerErrorData> FromReply(const std::string& replyText, const std::string& key);
};

}  // namespace Zintar
