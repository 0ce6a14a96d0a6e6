/*
 * Logs the name of the loaded scene and sends one analytics event with the client version, loading
 * time and platform. Injection must fill the fields before Execute runs, since it uses the
 * services without a null check. On a standalone platform Execute returns after the log line.
 */
#include "root/startup/FirstSceneLoadedCommand.h"

#include "foundation/scene/RuntimePlatformExtensions.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"

namespace Zintar {

const char* FirstSceneLoadedCommand::ToString(PlatformType platform) {
    switch (platform) {
        case PlatformType::IOS_MOBILE: return "IOS_MOBILE";
        case PlatformType::IOS_TABLET: return "IOS_TABLET";
        case PlatformType::ANDROID: return "ANDROID";
        case PlatformType::ANDROID_MOBILE: return "ANDROID_MOBILE";
        case PlatformType::ANDROID_TABLET: return "ANDROID_TABLET";
    }
    // Reached only by a value outside the enumerators, for instance one cast from a number.
    return "ANDROID";
}

void FirstSceneLoadedCommand::Inject(ioc::Injector& in) {
    GameCommand::Inject(in);
    in.Into(sceneName);
    in.Into(analyticsService);
    in.Into(appInfoService);
}

void FirstSceneLoadedCommand::Execute() {
    logger->Log(Tag(), [&] { return "FirstSceneLoadedCommand - Scene name :" + sceneName; });
    if (ApplicationExtensions::IsStandalone(engine::Application::platform())) return;
    ReportLoadingTime();
}

void FirstSceneLoadedCommand::ReportLoadingTime() {
    // The cast drops the fraction, so 12.9 seconds is logged and reported as 12.
    const auto seconds = static_cast<std::int64_t>(engine::Time::realtimeSinceStartup());
    logger->Log(Tag(), [&] { return "ReportLoadingTime - " + std::to_string(seconds) + "s"; });
    const AnalyticsParameters parameters{{"clientVersion", appInfoService->BundleVersion()},
                                         {"loadingTime", seconds},
                                         {"platform", std::string(ToString(Platform()))}};
    analyticsService->LogEvent(IAnalyticsService::ANALYTICS_TARGET_DELTA_DNA, "loadingTime", parameters, false);
}

}  // namespace Zintar
