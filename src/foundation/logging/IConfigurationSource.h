#pragma once
// Where low-level components read framework configuration documents by id
// ("serverLogger", ...). The kernel serves its merged configuration through
// this interface once it runs; until something is installed, the default
// source finds no document, so callers fall back to their defaults.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace Zintar {

class IConfigurationSource {
public:
    virtual ~IConfigurationSource() = default;
    // The parsed document of that id, or nothing when there is none.
    virtual std::optional<nlohmann::json> GetConfiguration(std::string_view id) = 0;
};

// Finds nothing.
class NullConfigurationSource final : public IConfigurationSource {
public:
    std::optional<nlohmann::json> GetConfiguration(std::string_view) override { return std::nullopt; }
};

// The process-wide installed source.
class ConfigurationSource {
public:
    static IConfigurationSource& Current();
    // nullptr installs the null source again.
    static void Install(std::shared_ptr<IConfigurationSource> source);
    static std::optional<nlohmann::json> GetConfiguration(std::string_view id);
    static void ResetForTests();
};

}  // namespace Zintar
