#pragma once
// What the sound and music toggle buttons share: a label and two icons
// showing whether their sound layer is muted, and a click that flips it.
#include <memory>
#include <string>

#include "kernel/ioc/MainView.h"
#include "platform/engine/Image.h"
#include "platform/engine/MessageTable.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

class LayerToggleButtonView : public MainView {
public:
    // Set in the scene.
    engine::Ref<engine::Text> label_;
    engine::Ref<engine::Image> OnIcon_;
    engine::Ref<engine::Image> OffIcon_;
    // Injected.
    std::shared_ptr<SoundManager> soundManager;

    void Inject(ioc::Injector& in) override;
    void Init();
    void UpdateLabel();
    // Unmuting plays the click on the layer itself, so it is heard; muting is silent.
    void OnClick();

    const engine::MessageTable* Messages() const override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    LayerToggleButtonView(SoundLayer layer, std::string onText, std::string offText)
        : layer_(layer), onText_(std::move(onText)), offText_(std::move(offText)) {}
    LayerToggleButtonView(const LayerToggleButtonView&) = default;
    void OnRegister() override;

private:
    SoundLayer layer_;
    std::string onText_;
    std::string offText_;
};

}  // namespace Zintar
