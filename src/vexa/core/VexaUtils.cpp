/*
 * Helpers that find and read the configuration text, fetch the Android package facts, build Java
 * and JSON values from dictionaries, and parse consent and permission texts. The configuration
 * search tries one file after another through the two asset readers, each of which answers none so
 * that the next can be tried. Calls into Java start from CurrentActivity, and the package facts
 * are read once into shared state that both getters use. Failures in the readers are caught and
 * logged, so callers test for none or null instead of catching.
 */
#include "vexa/core/VexaUtils.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/StreamingAssets.h"
#include "platform/engine/Time.h"

namespace Zintar::Plugins::Vexa {

namespace {

struct PackageFacts {
    // Marks that a read was attempted, not that it succeeded; the facts may still be none.
    bool read = false;
    std::optional<std::string> packageName;
    std::optional<std::string> versionName;
};

PackageFacts& Facts() {
    static PackageFacts facts;
    return facts;
}

std::string Lower(std::string text) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char holds for non-ASCII bytes where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool IsIphone() { return engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer; }

// Reads both facts once: each Java object obtained is released after use.
void ReadPackageFacts() {
    PackageFacts& facts = Facts();
    if (facts.read) return;
    // Set before the attempt, so a failed read is not retried and its log lines appear once.
    facts.read = true;
    std::shared_ptr<native::JavaObject> context, packageManager, packageInfo;
    try {
        auto activity = VexaUtils::CurrentActivity();
        if (!activity) throw native::JavaException("no current activity");
        context = activity->Call("getApplicationContext").AsObject();
        if (!context) throw native::JavaException("no application context");
        // This first name is needed to ask for the package info, whose own name then replaces it.
        // If that later step fails, this one stays while versionName is none.
        facts.packageName = context->Call("getPackageName").AsString();
        packageManager = context->Call("getPackageManager").AsObject();
        if (!packageManager || !facts.packageName) throw native::JavaException("no package manager");
        packageInfo = packageManager->Call("getPackageInfo", {*facts.packageName, 0}).AsObject();
        if (!packageInfo) throw native::JavaException("no package info");
        facts.packageName = packageInfo->Get("packageName").AsString();
        facts.versionName = packageInfo->Get("versionName").AsString();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("VexaUtils: reading the package facts failed: ") + e.what());
    }
    // Runs after success and failure alike. Objects the read did not reach are still null and are
    // skipped.
    for (auto& object : {packageInfo, packageManager, context}) {
        if (object) object->Dispose();
    }
    engine::Debug::Log(facts.packageName ? "VexaUtils: BundleIdentifier " + *facts.packageName
                                         : std::string("VexaUtils: BundleIdentifier missing"));
    engine::Debug::Log(facts.versionName ? "VexaUtils: bundleVersion " + *facts.versionName
                                         : std::string("VexaUtils: bundleVersion missing"));
}

}  // namespace

// The first file that can be read wins, even an empty one. On Android the order is
// vexa_google.json from the package, then vexa_google.json, vexa_amazon.json, vexa.json and
// vexa_google_.json from the streaming assets; the iPhone tries vexa_ios.json, vexa.json and
// vexa_ios_.json.
std::string VexaUtils::ReadVexaConfigFromFile() {
    std::optional<std::string> text;
    if (!IsIphone()) {
        if (engine::Application::platform() == engine::RuntimePlatform::Android) {
            text = ReadAndroidAssetsFile("vexa_google.json");
            if (text) engine::Debug::Log("Read vexa_google.json directly from android assets folder !");
        }
        if (!text) text = ReadStreamingAssetsFile("vexa_google.json");
        if (!text) text = ReadStreamingAssetsFile("vexa_amazon.json");
    } else {
        text = ReadStreamingAssetsFile("vexa_ios.json");
    }
    if (!text) text = ReadStreamingAssetsFile("vexa.json");
    if (!text) {
        // The names ending in an underscore are test configurations. They come last, so a regular
        // file takes precedence, and using one is logged as a warning.
        text = ReadStreamingAssetsFile(IsIphone() ? "vexa_ios_.json" : "vexa_google_.json");
        if (text) engine::Debug::LogWarning("VEXA - You are using test json configuration file  !!");
    }
    if (!text) {
        engine::Debug::LogError(
            "VexaMgr::ReadVexaConfigFromFile failed reading json file Assets/StreamingAssets/vexa.json !!");
        // An empty JSON object keeps the result parseable; the error line above is the only sign
        // that nothing was found.
        return "{}";
    }
    return *text;
}

// None means missing or unreadable, while an existing empty file gives an empty text; the
// configuration search moves on only for none.
std::optional<std::string> VexaUtils::ReadStreamingAssetsFile(const std::string& fileRelativePath) {
    try {
        const std::filesystem::path path = engine::StreamingAssets::Path() / fileRelativePath;
        const std::string text = path.string();
        // Tested before the disk is touched, so a packed path is logged as such and does not pass
        // for a missing file.
        if (text.find("jar:file") != std::string::npos || text.find("://") != std::string::npos) {
            // Files inside an application package are read through a web
            // request; this build's streaming assets are plain files.
            engine::Debug::Log("trying to read file: " + text);
            engine::Debug::LogError("VexaUtils: packed streaming assets cannot be read in this build: " + text);
            return std::nullopt;
        }
        if (!std::filesystem::is_regular_file(path)) return std::nullopt;
        // Binary mode keeps the bytes as stored, without line-end translation.
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("VexaUtils::ReadStreamingAssetsFile: ") + e.what());
        return std::nullopt;
    }
}

// Answers none when there is no activity, when the asset cannot be opened or when the conversion
// fails. Android's open throws for a missing asset, so that ordinary case also ends in the catch
// below and is logged.
std::optional<std::string> VexaUtils::ReadAndroidAssetsFile(const std::string& fileRelativePath) {
    std::shared_ptr<native::JavaObject> activity, assets, stream, fileUtils;
    std::optional<std::string> text;
    try {
        activity = CurrentActivity();
        if (activity) {
            assets = activity->Call("getAssets").AsObject();
            if (assets) stream = assets->Call("open", {fileRelativePath}).AsObject();
            if (stream) {
                fileUtils = native::JavaObject::New(FileUtilsClass);
                text = fileUtils->Call("convertStreamToString", {stream}).AsString();
            }
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError("VexaUtils::ReadAndroidAssetsFile " + fileRelativePath + ": " + e.what());
        text.reset();
    }
    // Releases the Java handles on both paths, in the reverse of the order they were obtained.
    for (auto& object : {fileUtils, stream, assets}) {
        if (object) object->Dispose();
    }
    return text;
}

// A bridge failure is logged and becomes null, so each caller has to test the result before
// calling on it.
std::shared_ptr<native::JavaObject> VexaUtils::CurrentActivity() {
    try {
        native::JavaClass player(PlayerClass);
        return player.GetStatic("currentActivity").AsObject();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("VexaUtils::CurrentActivity: ") + e.what());
        return nullptr;
    }
}

std::optional<std::string> VexaUtils::BundleIdentifier() {
    ReadPackageFacts();
    return Facts().packageName;
}

std::optional<std::string> VexaUtils::bundleVersion() {
    ReadPackageFacts();
    return Facts().versionName;
}

// Prefixes the line with the seconds since start-up to one decimal: 12.34 seconds and "ready" give
// "12.3:ready".
void VexaUtils::NativeLog(const std::string& line) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(engine::Time::realtimeSinceStartup()));
    engine::Debug::Log(std::string(seconds) + ":" + line);
}

std::shared_ptr<native::JavaObject> VexaUtils::CreateJavaHashMapFromDictionary(
    const std::map<std::string, std::string>* keysDict) {
    // A null dictionary gives null, while an empty one gives an empty HashMap.
    if (keysDict == nullptr) return nullptr;
    auto map = native::JavaObject::New("java.util.HashMap");
    for (const auto& [key, value] : *keysDict) {
        auto javaKey = native::JavaObject::New("java.lang.String", {key});
        auto javaValue = native::JavaObject::New("java.lang.String", {value});
        map->Call("put", {javaKey, javaValue});
        // The Java map holds its own references after put, so both handles are released in each
        // round and do not pile up with a large dictionary.
        javaKey->Dispose();
        javaValue->Dispose();
    }
    return map;
}

std::shared_ptr<native::JavaObject> VexaUtils::CreateJavaJSONObjectFromDictionary(const nlohmann::json* keysDict) {
    if (keysDict == nullptr) return nullptr;
    // The dereference relies on the null test above, since the builder answers none only for a
    // null pointer. The JSONObject constructor parses the text and expects an object, so an array
    // or a bare value makes it throw.
    return native::JavaObject::New("org.json.JSONObject", {*BuildJsonStringFromDict(keysDict)});
}

// Entries come out in key order, with blanks around the colon: a=1 and b=2 give {"a" : "1","b" :
// "2"}. Values stay strings even when they look like numbers, and an empty map gives {}.
std::optional<std::string> VexaUtils::BuildJsonStringFromDict(const std::map<std::string, std::string>* eventParams) {
    if (eventParams == nullptr) return std::nullopt;
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : *eventParams) {
        if (!first) text += ",";
        first = false;
        // dump() of a JSON string is the quoted, escaped text.
        text += nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + " : " + nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return text + "}";
}

std::optional<std::string> VexaUtils::BuildJsonStringFromDict(const nlohmann::json* eventParams) {
    if (eventParams == nullptr) return std::nullopt;
    // The -1 selects compact output on one line. The replace handler substitutes invalid UTF-8,
    // where the default handler would throw.
    return eventParams->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Case does not matter: "NPA" is lowered to "npa" and gives NPA. None, empty and unlisted texts
// give UNKNOWN.
ConsentType VexaUtils::StringToConsentType(const std::optional<std::string>& consentTypeStr) {
    if (!consentTypeStr) return ConsentType::UNKNOWN;
    const std::string text = Lower(*consentTypeStr);
    if (text == "pa") return ConsentType::PA;
    if (text == "npa") return ConsentType::NPA;
    if (text == "ua") return ConsentType::UA;
    if (text == "ne") return ConsentType::NE;
    return ConsentType::UNKNOWN;
}

// Also clears the read mark, so the next getter asks Java again.
void VexaUtils::ResetForTests() { Facts() = PackageFacts{}; }

// Parses alternating names and flags separated by semicolons: "camera;True;mic;false" adds camera
// with true and mic with false. Results are appended without clearing the vectors, and both grow
// together, so equal indexes match if they started at the same length.
void VexaUtils::ReadPermissionResults(const std::string& text, std::vector<std::string>& names,
                                      std::vector<bool>& granted) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(';', start);
        // Empty pieces are kept, because dropping one would shift the later names and flags
        // against each other.
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // Stops before an unpaired last piece: "camera;true;" splits into three pieces and gives one
    // pair. An empty text splits into one empty piece and adds nothing.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string flag = parts[i + 1];
        std::transform(flag.begin(), flag.end(), flag.begin(), [](unsigned char ch) { return std::tolower(ch); });
        names.push_back(parts[i]);
        // Any flag other than "true", an empty one included, counts as not granted.
        granted.push_back(flag == "true");
    }
}

}  // namespace Zintar::Plugins::Vexa
