#pragma once
// Typed access to the engine's stored preferences. A bool is kept as the
// integer 1 or 0, so a bool key also reads as an integer and the other way
// round. A failing store is logged and the getter answers its default.
#include <string>

namespace Zintar {

class ZRPreferences {
public:
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the preferences to storage now.
    static void Save();

    static void SetValue(const std::string& key, int value);
    static int GetValue(const std::string& key, int defaultv);
    // Stored as 1 or 0; reads the integer (the default as 1 or 0) and answers whether it equals 1.
    static void SetValue(const std::string& key, bool value);
    static bool GetValue(const std::string& key, bool defaultv);
    static void SetValue(const std::string& key, float value);
    static float GetValue(const std::string& key, float defaultv);
    static void SetValue(const std::string& key, const std::string& value);
    static std::string GetValue(const std::string& key, const std::string& defaultv);
    // Without these a string literal would pick the bool overloads.
    static void SetValue(const std::string& key, const char* value) { SetValue(key, std::string(value)); }
    static std::string GetValue(const std::string& key, const char* defaultv) {
        return GetValue(key, std::string(defaultv));
    }
};

}  // namespace Zintar
