#pragma once
// The SDK's location-manager service as the game's locations use it, under
// the class name "VexaLocationManagerService". Show answers non-zero when a
// source took the show; LocationStatus is 0 when nothing can be shown.
#include <cstdint>
#include <optional>
#include <string>

#include "vexa/core/IVexaService.h"

namespace Zintar::Plugins::Vexa {

class IVexaLocations : public IVexaLocationManagerService, public IVexaSetupService {
public:
    static constexpr const char* ClassName = "VexaLocationManagerService";
    bool Setup() override = 0;
    virtual std::int64_t Show(const std::string& name) = 0;
    virtual std::int64_t LocationStatus(const std::string& name) = 0;
    virtual bool IsLocationReady(const std::string& name) = 0;
    virtual bool IsViewVisible() = 0;
    virtual void ReportLocation(const std::string& name) = 0;
    bool IsSdkViewVisible() override { return IsViewVisible(); }
    // The platform implementation (the service itself for a plain one).
    virtual IVexaLocations* GetImplementation() { return this; }
    // Not asked by the game.
    virtual std::optional<std::string> GetLocations() { return std::nullopt; }
    virtual void LevelOfFirstPopupStatus(bool /*enabled*/) {}
};

}  // namespace Zintar::Plugins::Vexa
