#pragma once
// The lives counter of the map HUD: the number of lives, one of three sets of
// heart images (full, partial, empty) and the time left until the next life.
// Its once-a-second refresh is what drives the recharge of the energy system,
// so lives recharge while a counter is shown.
#include <memory>
#include <vector>

#include "economy/energy/EnergySystemService.h"
#include "contracts/economy/EnergySignals.h"
#include "kernel/ioc/MainView.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"

namespace Zintar {

class EnergyCounterView : public engine::CopyableComponent<EnergyCounterView, MainView> {
public:
    // Injected.
    std::shared_ptr<EnergySystemService> energySystemService;
    std::shared_ptr<EnergyChargeCompleteSignal> energyChargeCompleteSignal;
    std::shared_ptr<EnergyConsumedCompleteSignal> energyConsumedCompleteSignal;

    // Set in the scene: the heart images of each look and the two texts.
    std::vector<engine::Ref<engine::SceneObject>> partialEnergyList;
    std::vector<engine::Ref<engine::SceneObject>> fullEnergyList;
    std::vector<engine::Ref<engine::SceneObject>> emptyEnergyList;
    engine::Ref<engine::Text> energyCounter;
    engine::Ref<engine::Text> timerCounter;

    EnergyCounterView() = default;
    // A copy keeps the scene settings (re-pointed into the copied subtree);
    // it is a new view with no routine of its own yet.
    EnergyCounterView(const EnergyCounterView& other);

    void Inject(ioc::Injector& in) override;

    // Sets the lives text and the heart sets from the current lives.
    void GetEnergyAndHandleUI();
    void OnEnergyChargeComplete();
    void OnEnergyConsumedComplete();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnEnable() override;
    void AddListeners() override;
    void RemoveListeners() override;
    void OnDestroyed() override;

    // The once-a-second routine of the time-left text; it ends with the view's
    // object (deactivated or destroyed) or when the view has no energy service.
    static engine::Routine UpdateTimeLeftCoro(engine::Ref<EnergyCounterView> view);

private:
    static void SetActive(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool active);
    void SetText(const engine::Ref<engine::Text>& text, const std::string& value);
};

}  // namespace Zintar
