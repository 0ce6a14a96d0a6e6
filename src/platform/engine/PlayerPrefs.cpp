/*
 * Holds the preferences in one process-wide JSON object that lives in memory between loads and
 * saves. Getters reach it through Find and the other calls through Loaded, so whichever call comes
 * first triggers the read from disk. Setters and deletes touch only that object; Save encodes it,
 * writes a temporary file and renames this over the real one. A file that cannot be used never
 * stops the caller: the store starts empty and the problem goes to the log.
 */
#include "platform/engine/PlayerPrefs.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/OutsideJson.h"

namespace engine {

namespace {

struct Store {
    bool loaded = false;
    std::filesystem::path path;  // fixed at load, so Save writes where the values came from
    nlohmann::json values = nlohmann::json::object();
};

// Built on first use, so it is ready even when another static object's constructor asks for a
// preference.
Store& S() {
    static Store store;
    return store;
}

// Keeps an unreadable file beside the original rather than overwriting it at the next Save.
void SetAside(const std::filesystem::path& path, std::string_view why) {
    auto aside = path;
    aside += ".unreadable";
    std::error_code ec;
    // The error_code overload keeps a failed rename from throwing. The log then names the original
    // path, since the file is still there.
    std::filesystem::rename(path, aside, ec);
    Debug::LogError(fmt::format("PlayerPrefs: {} ({}); starting empty, the file was kept as {}",
                                path.string(), why, ec ? path.string() : aside.string()));
}

// The flag is set before the read, so a failed load is not retried or logged again on each access;
// the empty object simply stays in use until ResetForTests.
Store& Loaded() {
    auto& s = S();
    if (s.loaded) return s;
    s.loaded = true;
    s.path = Application::persistentDataPath() / PlayerPrefs::FileName;
    s.values = nlohmann::json::object();
    std::error_code ec;
    const auto status = std::filesystem::status(s.path, ec);
    if (!std::filesystem::exists(status)) return s;
    if (!std::filesystem::is_regular_file(status)) {
        // A folder (or anything else) in the file's place: kept aside, so Save can write the file.
        SetAside(s.path, "not a file");
        return s;
    }
    std::string text;
    {
        std::ifstream in(s.path, std::ios::binary);
        std::ostringstream buffer;
        if (in) buffer << in.rdbuf();
        // An empty file passes this check: inserting no characters sets failbit on buffer, not on
        // in, so the parser gets an empty string.
        if (!in || in.bad()) {
            Debug::LogError(fmt::format("PlayerPrefs: cannot read {}; starting empty", s.path.string()));
            return s;
        }
        text = std::move(buffer).str();
    }
    std::string error;
    auto parsed = OutsideJson::TryParse(text, &error);
    // Valid JSON is not enough: a file holding [1, 2] parses but has no keys to look up.
    if (!parsed || !parsed->is_object()) {
        SetAside(s.path, parsed ? "not a JSON object" : error);
        return s;
    }
    // Only the three stored kinds are kept; anything else in a hand-edited file is dropped.
    for (auto& [key, value] : parsed->items())
        if (value.is_number_integer() || value.is_number_float() || value.is_string()) s.values[key] = value;
    return s;
}

// The pointer aims into the store, so DeleteKey, DeleteAll or ResetForTests can leave it dangling.
// Callers here read it at once and keep nothing.
const nlohmann::json* Find(std::string_view key) {
    auto& values = Loaded().values;
    auto it = values.find(std::string(key));
    return it == values.end() ? nullptr : &*it;
}

}  // namespace

bool PlayerPrefs::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const auto* v = Find(key);
    if (!v || !v->is_number_integer()) return defaultValue;
    const auto n = v->get<std::int64_t>();
    // A hand-edited file may hold a wider integer: 3000000000 is above 2147483647, so it gives the
    // default instead of a wrapped negative number.
    if (n < INT32_MIN || n > INT32_MAX) return defaultValue;
    return static_cast<int>(n);
}

// No conversion between kinds: a key last set with SetInt holds a JSON integer and gives the
// default here.
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const auto* v = Find(key);
    if (!v || !v->is_number_float()) return defaultValue;
    return static_cast<float>(v->get<double>());
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const auto* v = Find(key);
    if (!v || !v->is_string()) return std::string(defaultValue);
    return v->get<std::string>();
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Loaded().values[std::string(key)] = value;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    // JSON has no NaN or infinity; storing one would make the file unreadable.
    if (!std::isfinite(value))
        throw std::invalid_argument(fmt::format("PlayerPrefs::SetFloat: {} is not a finite number", key));
    // Each finite float is exact as a double, so narrowing in GetFloat returns the value that was
    // set.
    Loaded().values[std::string(key)] = static_cast<double>(value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Loaded().values[std::string(key)] = std::string(value);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Loaded().values.erase(std::string(key));
}

void PlayerPrefs::DeleteAll() {
    Loaded().values = nlohmann::json::object();
}

// Going through Loaded matters when Save is the first call: the existing values are read and
// written back rather than replaced by an empty object. Encoding comes before any file is touched,
// so a failure there leaves the disk as it was.
bool PlayerPrefs::Save() {
    auto& s = Loaded();
    std::string text;
    try {
        // Strings are stored as given; bytes that are not UTF-8 are replaced rather than failing the save.
        text = OutsideJson::Dump(s.values, 2);
    } catch (const std::exception& e) {
        Debug::LogError(fmt::format("PlayerPrefs: cannot encode the values: {}", e.what()));
        return false;
    }
    std::error_code ec;
    // The result is not checked here, because a missing folder makes the open below fail and is
    // reported there.
    std::filesystem::create_directories(s.path.parent_path(), ec);
    auto temp = s.path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text << '\n';
        // Pushes out buffered bytes so that a write error, such as a full disk, shows in the
        // stream state tested next. The enclosing block then closes the file before the rename.
        out.flush();
        if (!out) {
            Debug::LogError(fmt::format("PlayerPrefs: cannot write {}", temp.string()));
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, s.path, ec);
    if (ec) {
        Debug::LogError(fmt::format("PlayerPrefs: cannot replace {}: {}", s.path.string(), ec.message()));
        // This call overwrites ec, so the rename's message has to be logged first.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

std::filesystem::path PlayerPrefs::FilePath() {
    return Loaded().path;
}

// Unsaved changes are lost, and the path is worked out afresh at the next load.
void PlayerPrefs::ResetForTests() {
    S() = Store{};
}

}  // namespace engine
