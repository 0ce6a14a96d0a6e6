#pragma once
// A developer demo of the SDK's rate-us service (in no game scene): at start
// it sets the SDK up (configuration from file, no language); its buttons ask
// the service and log the answers, show the store page and set never-show.
// Each button does nothing while the service is missing.
#include "platform/engine/Component.h"
#include "platform/engine/MessageTable.h"

namespace Zintar::Plugins::Vexa {

class RateUsDemo final : public engine::CopyableComponent<RateUsDemo> {
public:
    void onAddSatisfactionPointClick();
    void onAddLargeSatClick();
    void onShouldShowClick();
    void onShowClick();
    void onNeverShowClick();
    const engine::MessageTable* Messages() const override;

protected:
    void OnStart() override;
};

}  // namespace Zintar::Plugins::Vexa
