#pragma once
// The popup that asks once which of the two heroes to play. A choice sets
// the selected hero and makes that hero's classic costume the one of the two
// in use (adding it when not owned); the back button closes without a choice.
#include <memory>

#include "analytics/catalogue/DeltaDNAEventsService.h"
#include "contracts/popups/ShopSignals.h"
#include "economy/state/InventoryStateModel.h"
#include "platform/engine/Animator.h"
#include "presentation/modals/BaseModalView.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

class ModalSelectHeroPopup final : public engine::CopyableComponent<ModalSelectHeroPopup, BaseModalView> {
public:
    static constexpr const char* DuskoClassic = "CostumeClassicDusko";
    static constexpr const char* QuilloClassic = "CostumeQuilloClassic";

    engine::Ref<engine::Animator> animator;

    std::shared_ptr<InventoryStateModel> inventoryStateModel;
    std::shared_ptr<SoundManager> soundManager;                    // optional
    std::shared_ptr<DeltaDNAEventsService> deltaDNAEventsService;  // optional
    std::shared_ptr<ModalSelectHeroPopupStarted> modalSelectHeroPopupStarted;
    std::shared_ptr<ModalSelectHeroPopupAnimationOutFinished> modalSelectHeroPopupAnimationOutFinished;

    ModalSelectHeroPopup() = default;
    ModalSelectHeroPopup(const ModalSelectHeroPopup& other) : CopyableComponent(other), animator(other.animator) {}

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnClickHandlerDusko();
    void OnClickHandlerVossa();
    bool HandleBackButtonPress() override;
    void Close();

protected:
    void OnStart() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void OnStarted();
    void Choose(bool dusko);
    void OnOutFinished();
    bool frameListeners_ = false;
};

}  // namespace Zintar
