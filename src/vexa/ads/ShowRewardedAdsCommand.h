#pragma once
// Turns a request for a rewarded video (RequestRewardedAdsSignal with its
// reward) into exactly one RewardedAdResultSignal(watched, reward): false at
// once when no video is ready, else the show's outcome; a refused or failed
// show is false. The command only reports: the listener that asked grants.
// It holds itself (Retain) while the video plays and releases on the result.
#include <memory>

#include "contracts/economy/GameElementData.h"
#include "contracts/vexa/IRewardedAds.h"
#include "contracts/vexa/PublishingSignals.h"
#include "kernel/ioc/GameCommand.h"

namespace Zintar {

class ShowRewardedAdsCommand final : public GameCommand {
public:
    std::shared_ptr<RewardedAdResultSignal> rewardedAdResultSignal;
    std::shared_ptr<GameElementData> reward;
    std::shared_ptr<IRewardedAds> rewardedAds;

    void Inject(ioc::Injector& in) override;
    void Execute() override;

private:
    void Finish(bool watched);
    bool answered_ = false;
};

}  // namespace Zintar
