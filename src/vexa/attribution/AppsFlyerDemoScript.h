#pragma once
// A developer scene component for trying attribution by hand: at start it
// sets the SDK up (no configuration text, no language) and, when that
// succeeds, reports a purchase of "555" "USD" through the SDK's attribution
// service. Development builds only: elsewhere it does nothing.
#include "platform/engine/Component.h"

namespace Zintar::Plugins::Vexa {

class AppsFlyerDemoScript final : public engine::CopyableComponent<AppsFlyerDemoScript> {
public:
    static constexpr const char* Price = "555";
    static constexpr const char* Currency = "USD";

protected:
    void OnStart() override;
};

}  // namespace Zintar::Plugins::Vexa
