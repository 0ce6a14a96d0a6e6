#pragma once
// Typed look-ups into the SDK configuration document by key path. A value is
// answered only when it exists with exactly the asked type (text, 64-bit
// integer, boolean, list); anything else gives the caller's default. A text
// that is not a JSON object holds nothing, so every look-up gives its default.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class VexaLocalConfig {
public:
    using Path = std::vector<std::string>;

    explicit VexaLocalConfig(const std::string& configJson);

    bool HasDocument() const { return document_.has_value(); }
    std::string GetString(const Path& path, const std::string& defaultValue) const;
    std::int64_t GetLong(const Path& path, std::int64_t defaultValue) const;
    bool GetBool(const Path& path, bool defaultValue) const;
    // The list at the path, else none.
    std::optional<nlohmann::json> GetArray(const Path& path) const;
    // The top-level member names, in document order.
    std::vector<std::string> SectionNames() const;

private:
    const nlohmann::json* Find(const Path& path) const;

    std::optional<nlohmann::ordered_json> ordered_;
    std::optional<nlohmann::json> document_;
};
