#pragma once
// Whether the player's progress allows an interstitial: at least the general
// parameter "interstitialsAfterLevel" (default 0, read once in Init) levels
// of the "Default" map finished. The play-session counter is kept for the
// level loader, which clears it when it requests one; the rule ignores it.
// The level loader reaches it through IInterstitialChecker.
#include <memory>

#include "contracts/levelflow/IInterstitialChecker.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

class GeneralParameterConfigModel;
class MapStateModel;

// Bound under its class and under IInterstitialChecker, the level loader's view of it.
class InterstitialChecker final : public IInterstitialChecker {
public:
    std::shared_ptr<GeneralParameterConfigModel> generalParameters;
    std::shared_ptr<MapStateModel> mapStateModel;

    void Inject(ioc::Injector& in);
    void PostConstruct() { Init(); }
    void Init();

    bool ShouldDisplayInterstitial() const;
    bool ShouldDisplayInterstitial() override { return std::as_const(*this).ShouldDisplayInterstitial(); }
    void IncreasePlaySessionCount() override { ++count_; }
    void ResetPlaySessionCount() override { count_ = 0; }
    int PlaySessionCount() const { return count_; }

private:
    int levelRequirements_ = 0;
    int count_ = 0;
};

}  // namespace Zintar
