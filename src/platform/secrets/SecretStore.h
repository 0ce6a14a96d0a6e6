#pragma once
// The platform's secret store: small named secrets (server tokens) kept out of
// the game's ordinary files and logs. The desktop variant is a file in the data
// folder that only its owner may read or write.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace secrets {

class ISecretStore {
public:
    virtual ~ISecretStore() = default;
    // The stored value, or none when the key holds nothing or the store cannot be read.
    virtual std::optional<std::string> Get(std::string_view key) = 0;
    // True when the value is stored for good.
    virtual bool Set(std::string_view key, std::string_view value) = 0;
    // True when the key holds nothing afterwards.
    virtual bool Remove(std::string_view key) = 0;
};

// One JSON object in "<folder>/secrets.json", created with owner-only permissions
// (0600) and replaced by writing a new file beside it and renaming it over the old
// one, so a crash never leaves half a file. Log lines name keys, never values.
// Keys and values are UTF-8 text; Set refuses anything else. A leftover
// "secrets.json.new" is removed when the store is made; a file that is not a
// JSON object (or not a file at all) is kept aside as "secrets.json.unreadable"
// and the store starts empty.
class FileSecretStore final : public ISecretStore {
public:
    static constexpr const char* FileName = "secrets.json";

    explicit FileSecretStore(std::filesystem::path folder);

    std::optional<std::string> Get(std::string_view key) override;
    bool Set(std::string_view key, std::string_view value) override;
    bool Remove(std::string_view key) override;

    const std::filesystem::path& FilePath() const { return file_; }

private:
    enum class ReadResult { Ok, Unusable, Refused };
    // Unusable: the file is not a JSON object (logged; its secrets are lost
    // already, so a write may replace it). Refused: wrong owner or an I/O error.
    ReadResult Read(nlohmann::json& out);
    bool Write(const nlohmann::json& contents);
    void SetAside(std::string_view why);

    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::filesystem::path temp_;
};

}  // namespace secrets
