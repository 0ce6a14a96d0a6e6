#pragma once
// The SDK's location-manager service as the game's locations use it, under
// the class name "VexaLocationManagerService". Show answers non-zero when a
// source took the show; LocationStatus is 0 when nothing can be shown.
#include <cstdint>
#include <string>

#include "vexa/core/IVexaService.h"

namespace Zintar::Plugins::Vexa {

class IVexaLocations : public IVexaLocationManagerService {
public:
    virtual bool Setup() = 0;
    virtual std::int64_t Show(const std::string& name) = 0;
    virtual std::int64_t LocationStatus(const std::string& name) = 0;
    virtual bool IsLocationReady(const std::string& name) = 0;
    virtual bool IsViewVisible() = 0;
    virtual void ReportLocation(const std::string& name) = 0;
    bool IsSdkViewVisible() override { return IsViewVisible(); }
};

}  // namespace Zintar::Plugins::Vexa
