#include "vexa/privacy/VexaAudienceProvider.h"

#include "vexa/core/VexaMgr.h"

namespace Zintar {

void VexaAudienceProvider::PostConstruct() { Audience(); }

Plugins::Vexa::IVexaAudience* VexaAudienceProvider::Audience() {
    // Before the SDK is set up (or on a player without it) there is no audience
    // service yet; a provider made that early asks again on its next use.
    if (!audience_) {
        Plugins::Vexa::VexaMgr* mgr = Plugins::Vexa::VexaMgr::Existing();
        if (mgr != nullptr && mgr->IsSetUp()) audience_ = mgr->GetAudience();
    }
    return audience_.get();
}

void VexaAudienceProvider::SetBirthYear(int birthYear) {
    if (auto* audience = Audience()) audience->SetBirthYear(birthYear);
}

int VexaAudienceProvider::GetAge() {
    auto* audience = Audience();
    return audience ? audience->GetAge() : -1;
}

Plugins::Vexa::VexaAudienceMode VexaAudienceProvider::GetAudienceMode() {
    auto* audience = Audience();
    return audience ? audience->GetAudienceMode() : Plugins::Vexa::VexaAudienceMode::NON_CHILDREN;
}

}  // namespace Zintar
