/*
 * Bridges the provider's promise to a result signal. Execute answers false at once when no video
 * is ready; otherwise it retains the command and lets either promise handler, outcome or error,
 * call Finish. Finish sends the reward back with the result, so the listener knows what to grant.
 */
#include "vexa/ads/ShowRewardedAdsCommand.h"

#include <string>

namespace Zintar {

void ShowRewardedAdsCommand::Inject(ioc::Injector& in) {
    GameCommand::Inject(in);
    in.Into(rewardedAdResultSignal);
    in.Into(reward);
    in.Into(rewardedAds);
}

void ShowRewardedAdsCommand::Execute() {
    logger->Log(Tag(), Tag() + " Attempting to show Rewarded Ads");
    if (!rewardedAds->IsAdReady()) {
        Finish(false);
        return;
    }
    // Must precede ShowAd: a promise that is already settled could run its handler inside Then,
    // and Finish releases only a retained command.
    Retain();
    // The binder holds the retained command; the provider's promise only finds it.
    std::weak_ptr<ShowRewardedAdsCommand> weakSelf = std::static_pointer_cast<ShowRewardedAdsCommand>(shared_from_this());
    rewardedAds->ShowAd().Then(
        [weakSelf](bool watched) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->logger->Log(self->Tag(), self->Tag() + ".HandleAdResult - Ad Watched:" +
                                               (watched ? "True" : "False") +
                                               ", Reward:" + (self->reward ? self->reward->ToString() : ""));
            self->Finish(watched);
        },
        [weakSelf](const promise::Error& error) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->logger->Log(self->Tag(), self->Tag() + " failed to show ad:" + error.Message());
            self->Finish(false);
        });
}

void ShowRewardedAdsCommand::Finish(bool watched) {
    // One result per request, whatever the provider settles afterwards.
    if (answered_) return;
    // Set before the dispatch, so a repeated call during it returns at the guard. The release
    // comes last, after listeners have had the result.
    answered_ = true;
    rewardedAdResultSignal->Dispatch(watched, reward);
    if (IsRetained() && !IsFinished()) Release();
}

}  // namespace Zintar
