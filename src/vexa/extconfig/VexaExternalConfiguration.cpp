/*
 * Reads the player's experiment group and registers the configuration delegate, through a variant
 * picked by platform. On Android the two jobs take separate paths: Setup works on the static
 * service manager class, while GetExperimentGroup goes through the fetched configuration object.
 * Failures are logged and come back as false or no value.
 */
#include "vexa/extconfig/VexaExternalConfiguration.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "vexa/core/VexaPlatformManagers.h"

namespace Zintar::Plugins::Vexa {

AndroidVexaExternalConfiguration::AndroidVexaExternalConfiguration(IVexaServiceManager* platform)
    : object_(platform, "getExtConfiguration", "AndroidVexaExternalConfiguration") {}

// True means the static call finished without an exception. Each earlier step ends in false: no
// service manager, no delegate, or a failed registration.
bool AndroidVexaExternalConfiguration::Setup() {
    if (!object_.HasServiceManager()) {
        engine::Debug::LogError("AndroidVexaExternalConfiguration:: Setup no Android service manager");
        return false;
    }
    std::shared_ptr<native::JavaObject> delegate;
    try {
        delegate = native::JavaObject::New(DelegateClass);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AndroidVexaExternalConfiguration:: Setup: ") + e.what());
    }
    // Reached after a caught exception too, so a failed construction logs its cause first and then
    // this line.
    if (!delegate) {
        engine::Debug::LogError("AndroidVexaExternalConfiguration:: Setup NULL configuration delegate ");
        return false;
    }
    try {
        native::JavaClass(AndroidVexaServiceMgr::ServiceManagerClass).CallStatic("setConfigurationDelegate", {delegate});
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AndroidVexaExternalConfiguration:: setConfigurationDelegate: ") + e.what());
        return false;
    }
    return true;
}

// No value covers both a missing Java object and a failed call; only the failed call is logged
// here.
std::optional<std::string> AndroidVexaExternalConfiguration::GetExperimentGroup() {
    auto object = object_.Get();
    if (!object) return std::nullopt;
    try {
        return object->Call("getExperimentGroup").AsString();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AndroidVexaExternalConfiguration::GetExperimentGroup: ") + e.what());
        return std::nullopt;
    }
}

// Only the Android variant needs the manager, and it takes the platform implementation behind the
// facade.
VexaExternalConfiguration::VexaExternalConfiguration(IVexaServiceManager& manager) {
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::EditorLinux: impl_ = std::make_unique<EditorVexaExternalConfiguration>(); break;
        case engine::RuntimePlatform::IPhonePlayer:
            impl_ = std::make_unique<IphoneVexaExternalConfiguration>();
            break;
        case engine::RuntimePlatform::Android:
            impl_ = std::make_unique<AndroidVexaExternalConfiguration>(manager.GetImplementation());
            break;
        default: throw std::runtime_error("Platform not supported for External Configuration.");
    }
}

}  // namespace Zintar::Plugins::Vexa
