#pragma once
// The settings button for vibration, kept in the settings row.
#include <memory>

#include "kernel/ioc/MainView.h"
#include "platform/engine/Component.h"
#include "platform/engine/Image.h"
#include "platform/engine/MessageTable.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "presentation/settings/SettingsStateModel.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

class VibrationToggleButtonView final : public engine::CopyableComponent<VibrationToggleButtonView, MainView> {
public:
    // Set in the scene; the label is required.
    engine::Ref<engine::Text> label_;
    engine::Ref<engine::Image> OnIcon_;
    engine::Ref<engine::Image> OffIcon_;
    // Injected.
    std::shared_ptr<SoundManager> soundManager;
    std::shared_ptr<SettingsStateModel> settingsStateModel;

    void Inject(ioc::Injector& in) override;
    void Init();
    // Throws std::logic_error without a label.
    void UpdateLabel();
    void OnClick();

    const engine::MessageTable* Messages() const override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnRegister() override;
};

}  // namespace Zintar
