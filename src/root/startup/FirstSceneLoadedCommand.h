#pragma once
// Runs once, when the first scene has loaded: logs the scene and, except on
// the desktop player, reports the loading time to analytics.
#include <cstdint>
#include <memory>
#include <string>

#include "contracts/analytics/IAnalyticsService.h"
#include "core/services/IAppInfo.h"
#include "kernel/ioc/GameCommand.h"

namespace Zintar {

class FirstSceneLoadedCommand final : public GameCommand {
public:
    enum class PlatformType : std::int32_t {
        IOS_MOBILE = 0,
        IOS_TABLET = 1,
        ANDROID = 2,
        ANDROID_MOBILE = 3,
        ANDROID_TABLET = 4,
    };
    static const char* ToString(PlatformType platform);

    // The signal's argument.
    std::string sceneName;
    std::shared_ptr<IAnalyticsService> analyticsService;
    std::shared_ptr<IAppInfo> appInfoService;

    PlatformType Platform() const { return PlatformType::ANDROID; }

    void Inject(ioc::Injector& in) override;
    void Execute() override;

private:
    void ReportLoadingTime();
};

}  // namespace Zintar
