#pragma once
// The SDK's external configuration: the experiment group the native side
// reports for the player. The facade picks its platform variant at
// construction (editor, iPhone, Android; any other platform throws
// "Platform not supported for External Configuration.").
//
// Variants: the editor answers none; the iPhone variant "what?"; Android sets
// a new com.zintar.vexakit.engine.EngineConfigurationDelegate with the static
// ServiceManager.setConfigurationDelegate, and reads getExperimentGroup() of
// the service manager object's getExtConfiguration() (fetched on first need
// and kept; a failure is logged and asked again later).
#include <memory>

#include "vexa/core/AndroidServiceObject.h"
#include "vexa/core/IVexaService.h"

namespace Zintar::Plugins::Vexa {

class EditorVexaExternalConfiguration final : public IVexaExternalConfiguration {
public:
    bool Setup() override { return true; }
    std::optional<std::string> GetExperimentGroup() override { return std::nullopt; }
    IVexaExternalConfiguration* GetImplementation() override { return this; }
    void vexaStartedEvent() override {}
};

class IphoneVexaExternalConfiguration final : public IVexaExternalConfiguration {
public:
    bool Setup() override { return true; }
    std::optional<std::string> GetExperimentGroup() override { return "what?"; }
    IVexaExternalConfiguration* GetImplementation() override { return this; }
    void vexaStartedEvent() override {}
};

class AndroidVexaExternalConfiguration final : public IVexaExternalConfiguration {
public:
    static constexpr const char* DelegateClass = "com.zintar.vexakit.engine.EngineConfigurationDelegate";

    explicit AndroidVexaExternalConfiguration(IVexaServiceManager* platform);
    bool Setup() override;
    std::optional<std::string> GetExperimentGroup() override;
    IVexaExternalConfiguration* GetImplementation() override { return this; }
    void vexaStartedEvent() override { object_.Get(); }

private:
    AndroidServiceObject object_;
};

class VexaExternalConfiguration final : public IVexaExternalConfiguration {
public:
    explicit VexaExternalConfiguration(IVexaServiceManager& manager);
    bool Setup() override { return impl_->Setup(); }
    std::optional<std::string> GetExperimentGroup() override { return impl_->GetExperimentGroup(); }
    IVexaExternalConfiguration* GetImplementation() override { return impl_.get(); }
    void vexaStartedEvent() override { impl_->vexaStartedEvent(); }

private:
    std::unique_ptr<IVexaExternalConfiguration> impl_;
};

}  // namespace Zintar::Plugins::Vexa
