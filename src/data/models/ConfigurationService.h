#pragma once
// The values of the framework configuration document "connection" (server addresses).
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Zintar {

class ConfigurationService {
public:
    static constexpr const char* NotAvailable = "N/A";

    // Once, after construction: reads "connection" from the installed configuration source.
    void Init();
    void PostConstruct() { Init(); }

    // The text of the key's value; "N/A" when the document or the key is missing.
    std::string GetConfigParam(const std::string& key) const;
    std::string GetServerUrl() const { return GetConfigParam("server"); }

private:
    std::optional<nlohmann::json> connConfig_;
};

}  // namespace Zintar
