/*
 * Sends purchase revenue and named events to the AppsFlyer variant that fits the running platform.
 * The facade's constructor chooses one variant and keeps it for life, so later calls go through
 * impl_ without another platform check. The iPhone variant hands over to the native library. The
 * Android variant asks object_ for its Java object on each call and turns a missing object or a
 * caught exception into a log line, plus false for events.
 */
#include "vexa/attribution/VexaAppsFlyerService.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/native/IosVexaLibrary.h"
#include "vexa/core/VexaUtils.h"

namespace Zintar::Plugins::Vexa {

void EditorVexaAppsFlyer::ReportPurchase(const std::string& price, const std::string& currency) {
    engine::Debug::Log("Reporting purchase of " + price + " " + currency + " to AppsFlyer");
}

void IphoneVexaAppsFlyer::ReportPurchase(const std::string& price, const std::string& currency) {
    native::ios::vexaAppsFlyerReportPurchase(price, currency);
}

bool IphoneVexaAppsFlyer::LogEvent(const std::string& eventName, const nlohmann::json& eventParams) {
    return native::ios::vexaAppsFlyerLogEvent(eventName, *VexaUtils::BuildJsonStringFromDict(&eventParams));
}

AndroidVexaAppsFlyer::AndroidVexaAppsFlyer(IVexaServiceManager* platform)
    : object_(platform, "getAppsFlyer", "AndroidVexaAppsFlyer") {}

void AndroidVexaAppsFlyer::ReportPurchase(const std::string& price, const std::string& currency) {
    auto object = object_.Get();
    if (!object) {
        engine::Debug::LogWarning("Not calling android ReportPurchase !, cause object is null");
        return;
    }
    try {
        object->Call("reportPurchase", {price, currency});
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AndroidVexaAppsFlyer::ReportPurchase: ") + e.what());
    }
}

bool AndroidVexaAppsFlyer::LogEvent(const std::string& eventName, const nlohmann::json& eventParams) {
    auto object = object_.Get();
    if (!object) {
        engine::Debug::LogWarning("Not calling android vexa appsflyer LogEvent !, cause object is null");
        return false;
    }
    // Declared outside the try block so that the Java object can be disposed of after a failed
    // call as well as a successful one.
    std::shared_ptr<native::JavaObject> params;
    bool accepted = false;
    try {
        params = VexaUtils::CreateJavaJSONObjectFromDictionary(&eventParams);
        accepted = object->Call("logEvent", {eventName, params}).AsBool();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AndroidVexaAppsFlyer::LogEvent: ") + e.what());
    }
    // params is still null if building the JSON object threw.
    if (params) params->Dispose();
    return accepted;
}

VexaAppsFlyerService::VexaAppsFlyerService(IVexaServiceManager& manager) {
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::EditorLinux: impl_ = std::make_unique<EditorVexaAppsFlyer>(); break;
        case engine::RuntimePlatform::IPhonePlayer: impl_ = std::make_unique<IphoneVexaAppsFlyer>(); break;
        case engine::RuntimePlatform::Android:
            impl_ = std::make_unique<AndroidVexaAppsFlyer>(manager.GetImplementation());
            break;
        // Throwing here means that no facade can exist with an empty impl_, which its methods use
        // without a check.
        default: throw std::runtime_error("Platform not supported for AppsFlyer.");
    }
}

}  // namespace Zintar::Plugins::Vexa
