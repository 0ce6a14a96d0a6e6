#pragma once
// The SDK's audience service: passes the player's birth year to the native
// side and answers the player's age and audience mode. The facade picks its
// platform variant at construction (editor, iPhone, Android; any other
// platform throws).
//
// Variants: the editor answers age 0 and CHILDREN; the iPhone variant age 19
// and MIXED_UNKNOWN; Android asks the Java audience object (the service
// manager object's getAudience(), fetched at the native start and kept) and
// answers -1 and NON_CHILDREN without it.
#include <memory>

#include "vexa/core/AndroidServiceObject.h"
#include "vexa/core/IVexaService.h"

namespace Zintar::Plugins::Vexa {

class EditorVexaAudience final : public IVexaAudience {
public:
    IVexaAudience* GetImplementation() override { return this; }
    bool Setup() override { return true; }
    void SetBirthYear(int) override {}
    int GetAge() override { return 0; }
    VexaAudienceMode GetAudienceMode() override { return VexaAudienceMode::CHILDREN; }
    void vexaStartedEvent() override {}
};

class IphoneVexaAudience final : public IVexaAudience {
public:
    IVexaAudience* GetImplementation() override { return this; }
    bool Setup() override { return true; }
    void SetBirthYear(int) override {}
    int GetAge() override { return 19; }
    VexaAudienceMode GetAudienceMode() override { return VexaAudienceMode::MIXED_UNKNOWN; }
    void vexaStartedEvent() override {}
};

class AndroidVexaAudience final : public IVexaAudience {
public:
    explicit AndroidVexaAudience(IVexaServiceManager* platform);
    IVexaAudience* GetImplementation() override { return this; }
    bool Setup() override;
    void SetBirthYear(int year) override;
    int GetAge() override;
    VexaAudienceMode GetAudienceMode() override;
    void vexaStartedEvent() override { object_.Get(); }

private:
    AndroidServiceObject object_;
};

class VexaAudience final : public IVexaAudience {
public:
    explicit VexaAudience(IVexaServiceManager& manager);
    IVexaAudience* GetImplementation() override { return impl_.get(); }
    bool Setup() override { return impl_->Setup(); }
    void SetBirthYear(int year) override { impl_->SetBirthYear(year); }
    int GetAge() override { return impl_->GetAge(); }
    VexaAudienceMode GetAudienceMode() override { return impl_->GetAudienceMode(); }
    void vexaStartedEvent() override { impl_->vexaStartedEvent(); }

private:
    std::unique_ptr<IVexaAudience> impl_;
};

}  // namespace Zintar::Plugins::Vexa
