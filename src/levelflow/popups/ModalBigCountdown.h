#pragma once
// The resume countdown after the pause popup: 3, 2, 1 on real time (it runs
// while the level's time scale is 0), then LevelTogglePause(false) resumes the
// level and the popup closes. Digit k shows while the seconds left, rounded
// to the nearest (halves to even), equal k; no digit shows in the last half
// second. The back button ends the count on the next frame.
#include <functional>
#include <memory>

#include "contracts/gameplay/LevelSignals.h"
#include "contracts/levelflow/LevelPopupSignals.h"
#include "platform/engine/SceneObject.h"
#include "presentation/modals/BaseModalView.h"

namespace Zintar {

class ModalBigCountdown final : public engine::CopyableComponent<ModalBigCountdown, BaseModalView> {
public:
    std::shared_ptr<BigCountdownModalStarted> bigCountdownModalStarted;
    std::shared_ptr<LevelTogglePause> levelTogglePause;

    engine::Ref<engine::SceneObject> countdownOne, countdownTwo, countdownThree;

    float timerf = 3;
    float timerfLeft = 3;
    int timer = 3;

    ModalBigCountdown() = default;
    ModalBigCountdown(const ModalBigCountdown& other);

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;

    void OnBigCountdownModalStarted(int);
    bool IsCounting() const { return counting_; }

    // Ends the count on the next frame; handled.
    bool HandleBackButtonPress() override;
    void SubscribeToBackButtonEvent() override {}
    void UnSubscribeFromBackButtonEvent() override {}

protected:
    void OnUpdate() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void Count();

    bool counting_ = false;
    bool listening_ = false;
};

}  // namespace Zintar
