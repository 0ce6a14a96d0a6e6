#pragma once
// A leftover pulse component of the feed bar: a view that only writes debug
// lines (one marker each frame, and one when asked to start pulsing). Its
// fields are kept for the scenes that set them; nothing reads them.
#include <memory>

#include "contracts/gameplay/ActorSignals.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/AnimationClip.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

class Patron;

class PulseOnce final : public engine::CopyableComponent<PulseOnce, GameView> {
public:
    PulseOnce() = default;
    PulseOnce(const PulseOnce& other)
        : CopyableComponent(other), patron(other.patron), pulseAnimation(other.pulseAnimation), pulsing(other.pulsing) {}

    std::weak_ptr<Patron> patron;
    std::shared_ptr<engine::AnimationClip> pulseAnimation;
    bool pulsing = false;
    // Injected; never listened to.
    std::shared_ptr<FeedingEnded> feedingEnded;

    void Inject(ioc::Injector& in) override;

    // Writes "<color=yellow>START PULSING</color>" to the engine console.
    void StartPulsing();

protected:
    // Writes "<color=yellow>*</color>" each frame.
    void OnUpdate() override;
};

}  // namespace Zintar
