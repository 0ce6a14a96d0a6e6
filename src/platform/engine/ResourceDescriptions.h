#pragma once
// JSON descriptions of resources kept as files beside the templates:
// <content>/resources/<path><suffix> (".controller.json", ".clip.json", ...).
// Paths go through ResourceFiles' checks, and a file that a link leads out
// of the resources folder is refused.
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class ResourceDescriptions {
public:
    // The parsed file; none when there is no such file (nothing logged), or
    // when the path is refused, the file unreadable or not JSON (logged on
    // the engine's error channel, the lines starting with `who`).
    static std::optional<nlohmann::json> Read(std::string_view path, std::string_view suffix, std::string_view who);
};

}  // namespace engine
