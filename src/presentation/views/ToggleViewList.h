#pragma once
// A list whose items carry UI toggles in the toggle group of the list's own
// object: the group keeps at most one on, and the list reports which item
// became selected (and, when the group allows all off, which one ended).
#include <map>
#include <string>

#include "foundation/debug/Debugger.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/ToggleGroup.h"
#include "presentation/views/GenericViewList.h"

namespace Zintar {

template <class T = engine::Component, class TData = std::any, class TId = std::string>
class ToggleViewList : public engine::CopyableComponent<ToggleViewList<T, TData, TId>, GenericViewList<T, TData, TId>> {
    using Base = GenericViewList<T, TData, TId>;

public:
    ToggleViewList() = default;
    // A copy starts with nothing selected, its own callbacks and no listeners.
    ToggleViewList(const ToggleViewList& other) : engine::CopyableComponent<ToggleViewList<T, TData, TId>, Base>(other) {}
    ToggleViewList& operator=(const ToggleViewList&) = delete;

    std::function<void(T*)> ToggleSelectedEvent = [](T*) {};
    std::function<void(T*)> ToggleUnSelectedEvent = [](T*) {};

    // The index must lie inside the item list; an index outside fails loudly.
    void SelectItemByIndex(int index, bool allowEventDispatch) {
        Debugger::Assert(index >= 0 && index < this->ItemCount(),
                         "ToggleViewList.SelectItemByIndex - no item at index " + std::to_string(index));
        selectedIndex_ = index;
        engine::Toggle* toggle = ToggleAt(index);
        if (!toggle || toggle->isOn()) return;
        if (allowEventDispatch) {
            toggle->SetIsOn(true);
            return;
        }
        StopListening(toggle);
        toggle->SetIsOn(true);
        Listen(toggle);
    }
    void SelectItemById(TId id, bool allowEventDispatch) {
        const int index = this->GetItemIndexById(std::move(id));
        if (index >= 0) SelectItemByIndex(index, allowEventDispatch);
    }
    T* SelectedItem() const {
        if (selectedIndex_ < 0 || selectedIndex_ >= this->ItemCount()) return nullptr;
        return this->ItemList()[static_cast<std::size_t>(selectedIndex_)];
    }
    int SelectedIndex() const { return selectedIndex_; }
    void ResetSelected() {
        selectedIndex_ = -1;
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
        if (auto* toggle = itemGo->GetComponent<engine::Toggle>()) StopListening(toggle);
    }

    void OnToggleValueChanged(engine::Toggle* changed, bool isSelected) {
        engine::ToggleGroup* group = toggleGroup_.Get();
        if (!group) return;
        if (isSelected) {
            engine::Toggle* on = group->GetFirstActiveToggle();
            const int index = on ? this->IndexOfObject(&on->sceneObject()) : -1;
            if (index < 0) return;
            selectedIndex_ = index;
            if (ToggleSelectedEvent) ToggleSelectedEvent(SelectedItem());
            return;
        }
        // Only the selected item's own toggle going off ends the selection: the
        // other toggles the group switches off on the way to a new selection
        // must not report the new item as unselected.
        if (!group->allowSwitchOff || selectedIndex_ < 0 || ToggleAt(selectedIndex_) != changed) return;
        if (ToggleUnSelectedEvent) ToggleUnSelectedEvent(SelectedItem());
        selectedIndex_ = -1;
    }

    int selectedIndex_ = -1;
    engine::Ref<engine::ToggleGroup> toggleGroup_;

private:
    engine::Toggle* ToggleAt(int index) const {
        engine::SceneObject* itemGo = this->ItemObjectAt(index);
        return itemGo ? itemGo->GetComponent<engine::Toggle>() : nullptr;
    }
    void Listen(engine::Toggle* toggle) {
        listeners_[toggle] = toggle->onValueChanged.AddListener(
            [this, toggle](bool isSelected) { OnToggleValueChanged(toggle, isSelected); });
    }
    void StopListening(engine::Toggle* toggle) {
        auto it = listeners_.find(toggle);
        if (it == listeners_.end()) return;
        toggle->onValueChanged.RemoveListener(it->second);
        listeners_.erase(it);
    }

    std::map<const engine::Toggle*, engine::UIEvent<bool>::ListenerId> listeners_;
};

}  // namespace Zintar
