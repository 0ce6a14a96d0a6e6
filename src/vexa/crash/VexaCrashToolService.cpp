/*
 * Sends breadcrumbs to the variant that the facade chose for the running platform. The Android
 * variant asks its service object for the Java side on each call and turns a missing object or a
 * failed call into log lines, so callers get no error back. The facade's start event resets the
 * crumbs through the same two methods the game uses.
 */
#include "vexa/crash/VexaCrashToolService.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "vexa/core/VexaSerializedData.h"

namespace Zintar::Plugins::Vexa {

void EditorVexaCrashTool::AddBreadCrumb(const std::string& crumb) {
    engine::Debug::Log("EditorVexaCrashTool::AddBreadCrumb: " + crumb);
}

void EditorVexaCrashTool::ClearAllBreradCrumbs() { engine::Debug::Log("EditorVexaCrashTool::ClearAllBreradCrumbs"); }

AndroidVexaCrashTool::AndroidVexaCrashTool(IVexaServiceManager* platform)
    : object_(platform, "getCrashMonitoringToolService", "AndroidVexaCrashTool") {}

void AndroidVexaCrashTool::AddBreadCrumb(const std::string& crumb) {
    auto object = object_.Get();
    if (!object) {
        engine::Debug::LogWarning("Not calling android vexa CrashTool::addBreadCrumb !, cause object is null");
        // The crumb is not queued for later; its text survives only in this log line.
        engine::Debug::Log("Crumb was not sent: " + crumb);
        return;
    }
    try {
        object->Call("addBreadCrumb", {crumb});
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AndroidVexaCrashTool::AddBreadCrumb: ") + e.what());
    }
}

void AndroidVexaCrashTool::ClearAllBreradCrumbs() {
    auto object = object_.Get();
    if (!object) {
        engine::Debug::LogWarning("Not calling android vexa CrashTool::clearAllBreadCrumbs !, cause object is null");
        return;
    }
    try {
        object->Call("clearAllBreadCrumbs");
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AndroidVexaCrashTool::ClearAllBreradCrumbs: ") + e.what());
    }
}

VexaCrashToolService::VexaCrashToolService(IVexaServiceManager& manager) {
    // Other platforms, a Linux desktop player among them, end in the throw, so a constructed
    // facade has a variant to forward to.
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::EditorLinux: impl_ = std::make_unique<EditorVexaCrashTool>(); break;
        case engine::RuntimePlatform::IPhonePlayer: impl_ = std::make_unique<IphoneVexaCrashTool>(); break;
        case engine::RuntimePlatform::Android:
            impl_ = std::make_unique<AndroidVexaCrashTool>(manager.GetImplementation());
            break;
        default: throw std::runtime_error("Platform not supported for CrashTool.");
    }
}

void VexaCrashToolService::vexaStartedEvent() {
    // Clearing must come first, or it would wipe the build summary added next. If Load gives
    // nothing, the crumb reads "LogVexaVersions:: null". Both calls fetch the Java object
    // themselves on Android, so they need not wait for the variant's own start event.
    ClearAllBreradCrumbs();
    AddBreadCrumb(VexaSerializedData::Load().value_or("LogVexaVersions:: null"));
    impl_->vexaStartedEvent();
}

}  // namespace Zintar::Plugins::Vexa
