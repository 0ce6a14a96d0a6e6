#pragma once
// Sits on the rewarded-video button: whenever the application comes back from
// the background it asks the game clock for a fresh server time, so that
// time-based rewards use it.
#include <memory>

#include "kernel/ioc/GameView.h"
#include "server/time/ServerTime.h"

namespace Zintar {

class RewardButtonView : public engine::CopyableComponent<RewardButtonView, GameView> {
public:
    // Injected.
    std::shared_ptr<ServerTime> serverTime;

    RewardButtonView() = default;
    // A copy is a new view: nothing injected.
    RewardButtonView(const RewardButtonView& other) : engine::CopyableComponent<RewardButtonView, GameView>(other) {}

    void Inject(ioc::Injector& in) override;

protected:
    // Nothing on pause; a refresh on resume.
    void OnApplicationPause(bool paused) override;
};

}  // namespace Zintar
