#pragma once
// A list whose items carry UI toggles in the toggle group of the list's own
// object: the group keeps at most one on, and the list reports which item
// became selected (and, when the group allows all off, which one ended).
#include <string>

#include "platform/engine/Toggle.h"
#include "platform/engine/ToggleGroup.h"
#include "presentation/views/SelectableViewList.h"

namespace Zintar {

template <class T = engine::Component, class TData = std::any, class TId = std::string>
class ToggleViewList
    : public engine::CopyableComponent<
          ToggleViewList<T, TData, TId>,
          SelectableViewList<T, TData, TId, engine::Toggle, &engine::Toggle::onValueChanged>> {
    using Base = SelectableViewList<T, TData, TId, engine::Toggle, &engine::Toggle::onValueChanged>;

public:
    ToggleViewList() = default;
    ToggleViewList(const ToggleViewList& other)
        : engine::CopyableComponent<ToggleViewList<T, TData, TId>, Base>(other) {}
    ToggleViewList& operator=(const ToggleViewList&) = delete;

    std::function<void(T*)> ToggleUnSelectedEvent = [](T*) {};

    void SelectItemByIndex(int index, bool allowEventDispatch) override {
        this->AssertIndex(index, "ToggleViewList");
        this->selectedIndex_ = index;
        engine::Toggle* toggle = this->ToggleAt(index);
        if (!toggle || toggle->isOn()) return;
        if (allowEventDispatch) {
            toggle->SetIsOn(true);
            return;
        }
        this->StopListening(toggle);
        toggle->SetIsOn(true);
        Listen(toggle);
    }
    void ResetSelected() {
        this->selectedIndex_ = -1;
        if (auto* group = toggleGroup_.Get()) group->SetAllTogglesOff();
    }

protected:
    void OnCreate() override {
        Base::OnCreate();
        toggleGroup_ = this->sceneObject().template GetComponent<engine::ToggleGroup>();
    }

    void OnItemAdded(T* itemView, engine::SceneObject* itemGo) override {
        Base::OnItemAdded(itemView, itemGo);
        auto* toggle = itemGo->GetComponent<engine::Toggle>();
        if (!toggle) {
            CoreLogger::LogError("ToggleViewList", "ImplementToggle missing Toggle component");
            return;
        }
        toggle->SetGroup(toggleGroup_.Get());
        toggle->SetIsOn(false);
        Listen(toggle);
    }
    void OnItemRemoved(T* itemView, engine::SceneObject* itemGo) override {
        Base::OnItemRemoved(itemView, itemGo);
        if (auto* toggle = itemGo->GetComponent<engine::Toggle>()) this->StopListening(toggle);
    }

    void OnToggleValueChanged(engine::Toggle* changed, bool isSelected) {
        engine::ToggleGroup* group = toggleGroup_.Get();
        if (!group) return;
        if (isSelected) {
            engine::Toggle* on = group->GetFirstActiveToggle();
            const int index = on ? this->IndexOfObject(&on->sceneObject()) : -1;
            if (index < 0) return;
            this->selectedIndex_ = index;
            if (this->ToggleSelectedEvent) this->ToggleSelectedEvent(this->SelectedItem());
            return;
        }
        // Only the selected item's own toggle going off ends the selection: the
        // other toggles the group switches off on the way to a new selection
        // must not report the new item as unselected.
        if (!group->allowSwitchOff || this->selectedIndex_ < 0 ||
            this->ToggleAt(this->selectedIndex_) != changed)
            return;
        if (ToggleUnSelectedEvent) ToggleUnSelectedEvent(this->SelectedItem());
        this->selectedIndex_ = -1;
    }

    engine::Ref<engine::ToggleGroup> toggleGroup_;

private:
    void Listen(engine::Toggle* toggle) {
        Base::Listen(toggle, [this, toggle](bool isSelected) { OnToggleValueChanged(toggle, isSelected); });
    }
};

}  // namespace Zintar
