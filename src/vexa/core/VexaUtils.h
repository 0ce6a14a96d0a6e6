#pragma once
// The SDK's helpers: finding and reading the SDK configuration, the running
// Android activity and the package facts, the native log line, the
// conversions of dictionaries to Java values and to JSON text, and the
// consent text rule.
//
// Configuration search, first text found wins: the Android asset
// "vexa_google.json" (Android only: other platforms have no asset manager),
// then the streaming-assets files "vexa_google.json" and "vexa_amazon.json"
// (iPhone player: "vexa_ios.json"), then "vexa.json", then the test file
// "vexa_google_.json" (iPhone player: "vexa_ios_.json"); none: "{}".
//
// Process-wide: the package facts and the player class are read once;
// ResetForTests() forgets them.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/native/JavaBridge.h"
#include "vexa/core/VexaTypes.h"

namespace Zintar::Plugins::Vexa {

class VexaUtils {
public:
    // The engine player's Java class, whose static field "currentActivity" is the running activity.
    static constexpr const char* PlayerClass = "com.engine.player.EnginePlayer";
    static constexpr const char* FileUtilsClass = "com.zintar.vexakit.core.utils.VexaKitFileUtils";

    static std::string ReadVexaConfigFromFile();
    static std::optional<std::string> ReadStreamingAssetsFile(const std::string& fileRelativePath);
    static std::optional<std::string> ReadAndroidAssetsFile(const std::string& fileRelativePath);

    static std::shared_ptr<native::JavaObject> CurrentActivity();
    static std::optional<std::string> BundleIdentifier();
    static std::optional<std::string> bundleVersion();

    // "12.3:line": seconds since start-up with one decimal.
    static void NativeLog(const std::string& line);

    // A java.util.HashMap of java.lang.String keys and values; none for no dictionary.
    static std::shared_ptr<native::JavaObject> CreateJavaHashMapFromDictionary(
        const std::map<std::string, std::string>* keysDict);
    // An org.json.JSONObject built from the dictionary's JSON text; none for no dictionary.
    static std::shared_ptr<native::JavaObject> CreateJavaJSONObjectFromDictionary(const nlohmann::json* keysDict);
    // {"key" : "value","key2" : "value2"}; none for no dictionary.
    static std::optional<std::string> BuildJsonStringFromDict(const std::map<std::string, std::string>* eventParams);
    static std::optional<std::string> BuildJsonStringFromDict(const nlohmann::json* eventParams);

    // "pa", "npa", "ua", "ne" in any case; anything else (and none) UNKNOWN.
    static ConsentType StringToConsentType(const std::optional<std::string>& consentTypeStr);
    // A native permissions answer, "name;flag;name;flag...": each name with its flag
    // ("true" in any case is granted); a trailing name without its flag is dropped.
    static void ReadPermissionResults(const std::string& text, std::vector<std::string>& names,
                                      std::vector<bool>& granted);

    static void ResetForTests();
};

}  // namespace Zintar::Plugins::Vexa
