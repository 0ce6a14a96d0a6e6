#pragma once
// The SDK's banners service, under the class name "VexaBannersService".
// GetAdHeight answers in the SDK's units (density-independent points).
#include "vexa/core/IVexaService.h"

namespace Zintar::Plugins::Vexa {

class IVexaBanners : public IVexaService {
public:
    static constexpr const char* ClassName = "VexaBannersService";
    virtual bool Hide() = 0;
    virtual bool Show() = 0;
    virtual float GetAdHeight() = 0;
    virtual bool IsBlockingViewNeeded() = 0;
    virtual bool IsActive() = 0;
    virtual bool IsAlignedToTop() = 0;
    virtual bool Setup() = 0;  // not called by the manager: banners set themselves up
    virtual IVexaBanners* GetImplementation() = 0;
};

}  // namespace Zintar::Plugins::Vexa
