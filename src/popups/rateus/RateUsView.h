#pragma once
// The framework rate-us popup's view (opened by ShowRateUsCommand): its first
// frame stores the display time in the rate-us state row; close and later
// pass the toggle to the rate-us service; rate always asks never to be shown
// again.
#include <memory>

#include "contracts/popups/IRateUsService.h"
#include "kernel/ioc/MainView.h"
#include "platform/engine/MessageTable.h"
#include "platform/engine/Toggle.h"
#include "popups/rateus/RateUsStateModel.h"

namespace Zintar {

class RateUsView final : public engine::CopyableComponent<RateUsView, MainView> {
public:
    engine::Ref<engine::Toggle> neverShowToggle;
    std::shared_ptr<IRateUsService> rateUsService;
    std::shared_ptr<RateUsStateModel> rateUsStateModel;

    RateUsView() = default;
    RateUsView(const RateUsView& other) : CopyableComponent(other), neverShowToggle(other.neverShowToggle) {}

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnCloseClicked();
    void OnLaterClicked();
    void OnRateClicked();

protected:
    void OnStart() override;

private:
    bool Toggle() const;
};

}  // namespace Zintar
