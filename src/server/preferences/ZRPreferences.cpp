/*
 * Forwards typed reads and writes to the engine's preferences and turns exceptions from them into
 * log entries. The int, float and string overloads each guard their own store call, and the bool
 * overloads go through the int ones. A setter returns nothing, so its caller learns of a failure
 * only from the log.
 */
#include "server/preferences/ZRPreferences.h"

#include <exception>

#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"

namespace Zintar {

namespace {

void LogFailure(const char* operation, const std::string& key, const std::exception& e) {
    engine::Debug::LogError(std::string("ZRPreferences: ") + operation + "(" + key + ") failed: " + e.what());
}

}  // namespace

// This query and the two deletions below have no guard of their own, so an exception from the
// store would reach the caller.
bool ZRPreferences::HasKey(const std::string& key) { return engine::PlayerPrefs::HasKey(key); }

void ZRPreferences::DeleteKey(const std::string& key) { engine::PlayerPrefs::DeleteKey(key); }

void ZRPreferences::DeleteAll() { engine::PlayerPrefs::DeleteAll(); }

void ZRPreferences::Save() {
    try {
        engine::PlayerPrefs::Save();
    } catch (const std::exception& e) {
        // Saving concerns no single key, so the log shows an empty pair of brackets.
        LogFailure("Save", "", e);
    }
}

void ZRPreferences::SetValue(const std::string& key, int value) {
    try {
        engine::PlayerPrefs::SetInt(key, value);
    } catch (const std::exception& e) {
        LogFailure("SetValue", key, e);
    }
}

int ZRPreferences::GetValue(const std::string& key, int defaultv) {
    try {
        return engine::PlayerPrefs::GetInt(key, defaultv);
    } catch (const std::exception& e) {
        LogFailure("GetValue", key, e);
        // The caller cannot tell a failed read from an absent key, since both give the default.
        return defaultv;
    }
}

// The conditional yields an int, which selects the int overload; passing the bool on directly
// would call this method again without end.
void ZRPreferences::SetValue(const std::string& key, bool value) { SetValue(key, value ? 1 : 0); }

// Only 1 counts as true, so a stored 2 reads as false. The default makes the round trip too: true
// becomes 1, comes back as 1 when the key is absent or the read fails, and compares equal.
bool ZRPreferences::GetValue(const std::string& key, bool defaultv) { return GetValue(key, defaultv ? 1 : 0) == 1; }

void ZRPreferences::SetValue(const std::string& key, float value) {
    try {
        engine::PlayerPrefs::SetFloat(key, value);
    } catch (const std::exception& e) {
        LogFailure("SetValue", key, e);
    }
}

float ZRPreferences::GetValue(const std::string& key, float defaultv) {
    try {
        return engine::PlayerPrefs::GetFloat(key, defaultv);
    } catch (const std::exception& e) {
        LogFailure("GetValue", key, e);
        return defaultv;
    }
}

void ZRPreferences::SetValue(const std::string& key, const std::string& value) {
    try {
        engine::PlayerPrefs::SetString(key, value);
    } catch (const std::exception& e) {
        LogFailure("SetValue", key, e);
    }
}

std::string ZRPreferences::GetValue(const std::string& key, const std::string& defaultv) {
    try {
        return engine::PlayerPrefs::GetString(key, defaultv);
    } catch (const std::exception& e) {
        LogFailure("GetValue", key, e);
        return defaultv;
    }
}

}  // namespace Zintar
