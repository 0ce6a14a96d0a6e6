/*
 * Parses the configuration text once, in the constructor, and keeps it in two forms. The typed
 * getters all go through Find into document_, while SectionNames reads ordered_, because a plain
 * nlohmann::json object sorts its keys. Both stay empty when the text is rejected, and nothing
 * here changes them afterwards.
 */
#include "vexa/core/VexaLocalConfig.h"

#include "platform/engine/Debug.h"
#include "platform/engine/OutsideJson.h"

VexaLocalConfig::VexaLocalConfig(const std::string& configJson) {
    auto parsed = engine::OutsideJson::TryParse(configJson);
    if (!parsed || !parsed->is_object()) {
        engine::Debug::LogError("failed to parse local config json.");
        return;
    }
    document_ = std::move(*parsed);
    // Section names are logged in the order the document gives them.
    ordered_ = nlohmann::ordered_json::parse(configJson, nullptr, false);
}

// Goes down one object member per path element, so {"global", "debug"} reads
// document["global"]["debug"]. An empty path, a missing name or a non-object on the way gives
// null. The pointer refers into document_, so it must not outlive this object.
const nlohmann::json* VexaLocalConfig::Find(const Path& path) const {
    if (!document_ || path.empty()) return nullptr;
    const nlohmann::json* at = &*document_;
    for (const std::string& name : path) {
        if (!at->is_object()) return nullptr;
        auto found = at->find(name);
        if (found == at->end()) return nullptr;
        at = &*found;
    }
    return at;
}

std::string VexaLocalConfig::GetString(const Path& path, const std::string& defaultValue) const {
    const nlohmann::json* value = Find(path);
    return value && value->is_string() ? value->get<std::string>() : defaultValue;
}

std::int64_t VexaLocalConfig::GetLong(const Path& path, std::int64_t defaultValue) const {
    const nlohmann::json* value = Find(path);
    // A number written as 3.0 is stored as floating point and gives the default, and so does
    // 9223372036854775808, one above INT64_MAX.
    if (value == nullptr || !value->is_number_integer()) return defaultValue;
    // An unsigned value beyond the 64-bit signed range is not a 64-bit integer.
    if (value->is_number_unsigned() && value->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
        return defaultValue;
    }
    return value->get<std::int64_t>();
}

bool VexaLocalConfig::GetBool(const Path& path, bool defaultValue) const {
    const nlohmann::json* value = Find(path);
    return value && value->is_boolean() ? value->get<bool>() : defaultValue;
}

std::optional<nlohmann::json> VexaLocalConfig::GetArray(const Path& path) const {
    const nlohmann::json* value = Find(path);
    if (value == nullptr || !value->is_array()) return std::nullopt;
    return *value;
}

std::vector<std::string> VexaLocalConfig::SectionNames() const {
    std::vector<std::string> names;
    if (ordered_ && ordered_->is_object()) {
        for (const auto& item : ordered_->items()) names.push_back(item.key());
    }
    return names;
}
