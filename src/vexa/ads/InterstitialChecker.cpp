/*
 * Compares the index of the last finished level with a threshold cached by Init; each side falls
 * back to 0 when its model is null, so a checker without models allows the interstitial.
 */
#include "vexa/ads/InterstitialChecker.h"

#include "data/models/GeneralParameterConfigModel.h"
#include "economy/levels/MapStateModel.h"

namespace Zintar {

void InterstitialChecker::Inject(ioc::Injector& in) {
    in.Into(generalParameters);
    in.Into(mapStateModel);
}

void InterstitialChecker::Init() {
    levelRequirements_ = generalParameters ? generalParameters->GetInt("interstitialsAfterLevel", 0) : 0;
}

bool InterstitialChecker::ShouldDisplayInterstitial() {
    const int finished = mapStateModel ? mapStateModel->IndexOfLastLevelFinish() : 0;
    return finished >= levelRequirements_;
}

}  // namespace Zintar
