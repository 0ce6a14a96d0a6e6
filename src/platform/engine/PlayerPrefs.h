#pragma once
// Stored preferences: small typed values under plain string keys, kept in one
// JSON file under the persistent-data folder. The file is read at the first
// access and written only by Save, so a test can restart on the same file.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    static constexpr const char* FileName = "PlayerPrefs.json";

    static bool HasKey(std::string_view key);
    // A key that is missing, or holds a value of another type, gives the default.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes every value beside the file and renames it into place, so a crash
    // never leaves half a file. False (with an error on the engine log) on failure.
    static bool Save();

    // The file these preferences load from and save to.
    static std::filesystem::path FilePath();

    // Forgets the values in memory; the next access reads the file again.
    static void ResetForTests();
};

}  // namespace engine
