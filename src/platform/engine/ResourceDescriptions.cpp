/*
 * Loads a JSON file from the resources folder in steps that each end the call on failure: the path
 * is checked as text, the file must exist, its resolved location must lie under the resolved root,
 * and only then is it read and parsed. A missing file is the quiet outcome, so callers can probe
 * for optional descriptions.
 */
#include "platform/engine/ResourceDescriptions.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/OutsideJson.h"
#include "platform/engine/ResourceFiles.h"

namespace engine {

std::optional<nlohmann::json> ResourceDescriptions::Read(std::string_view path, std::string_view suffix,
                                                         std::string_view who) {
    const std::string prefix = std::string(who) + ": ";
    std::string reason;
    if (!ResourceFiles::IsValidPath(path, &reason)) {
        Debug::LogError(prefix + "refused the path '" + std::string(path) + "': " + reason);
        return std::nullopt;
    }
    const auto root = ResourceFiles::Root();
    const auto file = root / (std::string(path) + std::string(suffix));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    const auto realRoot = std::filesystem::weakly_canonical(root, ec);
    // An error from either resolution leaves `relative` empty, so the check below refuses the
    // file.
    const auto realFile = ec ? std::filesystem::path() : std::filesystem::weakly_canonical(file, ec);
    const auto relative = ec ? std::filesystem::path() : realFile.lexically_relative(realRoot);
    // A root /c/resources and a file resolved to /c/other/a.json give ../other/a.json, whose first
    // part is "..".
    if (relative.empty() || *relative.begin() == "..") {
        Debug::LogError(prefix + "'" + std::string(path) + "' leads outside the resources folder; refused");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in || in.bad()) {
        Debug::LogError(prefix + "cannot read " + file.string());
        return std::nullopt;
    }
    try {
        return OutsideJson::Parse(text.str());
    } catch (const OutsideJsonError& e) {
        Debug::LogError(prefix + file.string() + " is not JSON: " + e.what());
        return std::nullopt;
    }
}

}  // namespace engine
