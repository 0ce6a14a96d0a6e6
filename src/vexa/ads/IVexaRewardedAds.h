#pragma once
// The SDK's rewarded-ads service, as the manager hands it out under the
// class name "VexaRewardedAds". ShowAd answers whether a video started.
#include "vexa/core/IVexaService.h"

namespace Zintar::Plugins::Vexa {

class IVexaRewardedAds : public IVexaService, public IVexaSetupService {
public:
    static constexpr const char* ClassName = "VexaRewardedAds";
    bool Setup() override = 0;
    virtual bool ShowAd() = 0;
    virtual bool IsAdReady() = 0;
    virtual bool IsAdPlaying() = 0;
    virtual IVexaRewardedAds* GetImplementation() = 0;
};

}  // namespace Zintar::Plugins::Vexa
