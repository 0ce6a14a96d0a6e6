#include "economy/views/EnergyCounterView.h"

#include <string>

#include "platform/engine/Debug.h"

namespace Zintar {

void EnergyCounterView::Inject(ioc::Injector& in) {
    MainView::Inject(in);
    in.Into(energySystemService);
    in.Into(energyChargeCompleteSignal);
    in.Into(energyConsumedCompleteSignal);
}

EnergyCounterView::EnergyCounterView(const EnergyCounterView& other)
    : engine::CopyableComponent<EnergyCounterView, MainView>(other),
      partialEnergyList(other.partialEnergyList),
      fullEnergyList(other.fullEnergyList),
      emptyEnergyList(other.emptyEnergyList),
      energyCounter(other.energyCounter),
      timerCounter(other.timerCounter) {}

void EnergyCounterView::RemapReferences(const engine::CloneMap& map) {
    MainView::RemapReferences(map);
    for (auto* list : {&partialEnergyList, &fullEnergyList, &emptyEnergyList})
        for (auto& object : *list) map.Remap(object);
    map.Remap(energyCounter);
    map.Remap(timerCounter);
}

void EnergyCounterView::OnEnable() {
    MainView::OnEnable();
    engine::Debug::Log("EnergyCounterView - OnEnable: updating the lives look and restarting the time-left counter");
    GetEnergyAndHandleUI();
    // Each enabling starts its own routine: the previous one ended when the object was deactivated.
    StartCoroutine(UpdateTimeLeftCoro(engine::Ref<EnergyCounterView>(this)));
}

void EnergyCounterView::AddListeners() {
    MainView::AddListeners();
    // Held weakly: a destroyed counter is skipped even if it never left a context.
    if (energyChargeCompleteSignal)
        energyChargeCompleteSignal->AddListener(this, &EnergyCounterView::OnEnergyChargeComplete);
    if (energyConsumedCompleteSignal)
        energyConsumedCompleteSignal->AddListener(this, &EnergyCounterView::OnEnergyConsumedComplete);
}

void EnergyCounterView::RemoveListeners() {
    if (energyChargeCompleteSignal)
        energyChargeCompleteSignal->RemoveListener(this, &EnergyCounterView::OnEnergyChargeComplete);
    if (energyConsumedCompleteSignal)
        energyConsumedCompleteSignal->RemoveListener(this, &EnergyCounterView::OnEnergyConsumedComplete);
    MainView::RemoveListeners();
}

void EnergyCounterView::OnDestroyed() {
    // A view joined to a context removes them when it leaves; one wired by hand does it here.
    RemoveListeners();
    MainView::OnDestroyed();
}

void EnergyCounterView::OnEnergyChargeComplete() { GetEnergyAndHandleUI(); }

void EnergyCounterView::OnEnergyConsumedComplete() { GetEnergyAndHandleUI(); }

void EnergyCounterView::GetEnergyAndHandleUI() {
    if (!energySystemService) {
        // Not joined to a context (yet): nothing to show.
        engine::Debug::LogWarning("EnergyCounterView - no energy system service; the lives are not shown");
        return;
    }
    const int energy = energySystemService->EnergyAmount();
    const std::string lives = std::to_string(energy);
    // Three independent tests: with a maximum of 0 the first two both apply and the full look wins.
    if (energy == 0) {
        SetText(energyCounter, lives);
        SetActive(fullEnergyList, false);
        SetActive(partialEnergyList, false);
        SetActive(emptyEnergyList, true);
    }
    if (energy == energySystemService->MaxEnergy()) {
        SetText(energyCounter, lives);
        SetText(timerCounter, "Full");
        SetActive(fullEnergyList, true);
        SetActive(partialEnergyList, false);
        SetActive(emptyEnergyList, false);
    }
    if (energySystemService->IsEnergyPartial()) {
        SetText(energyCounter, lives);
        SetActive(fullEnergyList, false);
        SetActive(partialEnergyList, true);
        SetActive(emptyEnergyList, false);
    }
}

engine::Routine EnergyCounterView::UpdateTimeLeftCoro(engine::Ref<EnergyCounterView> view) {
    while (view && view->energySystemService) {
        // The time-left query performs any recharge that is due; its charge signal refreshes the hearts.
        const std::string text = view->energySystemService->IsEnergyFull()
                                     ? std::string("Full")
                                     : view->energySystemService->TimeLeftUntilNextCharge();
        if (!view) co_return;
        view->SetText(view->timerCounter, text);
        co_yield engine::WaitForSeconds{1.0f};
    }
}

void EnergyCounterView::SetActive(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool active) {
    for (const auto& object : objects)
        if (object) object->SetActive(active);
}

void EnergyCounterView::SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

}  // namespace Zintar
