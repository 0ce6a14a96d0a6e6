#pragma once
// A list whose items carry a GoToggle: at most one item is selected, and a
// click on an item selects it (a click on the selected one selects it again).
#include <map>
#include <string>

#include "foundation/debug/Debugger.h"
#include "presentation/views/GenericViewList.h"
#include "presentation/views/GoToggle.h"

namespace Zintar {

template <class T = engine::Component, class TData = std::any, class TId = std::string>
class GoToggleViewList : public engine::CopyableComponent<GoToggleViewList<T, TData, TId>, GenericViewList<T, TData, TId>> {
    using Base = GenericViewList<T, TData, TId>;

public:
    GoToggleViewList() = default;
    // A copy starts with nothing selected, its own callbacks and no listeners.
    GoToggleViewList(const GoToggleViewList& other) : engine::CopyableComponent<GoToggleViewList<T, TData, TId>, Base>(other) {}
    GoToggleViewList& operator=(const GoToggleViewList&) = delete;

    std::function<void(T*)> ToggleSelectedEvent = [](T*) {};

    // The index must lie inside the item list; an index outside fails loudly.
    void SelectItemByIndex(int index, bool allowEventDispatch) {
        Debugger::Assert(index >= 0 && index < this->ItemCount(),
                         "GoToggleViewList.SelectItemByIndex - no item at index " + std::to_string(index));
        if (auto* previous = ToggleAt(selectedIndex_)) previous->SetIsOn(false);
        selectedIndex_ = index;
        if (auto* toggle = ToggleAt(index)) toggle->SetIsOn(true);
        if (allowEventDispatch && ToggleSelectedEvent) ToggleSelectedEvent(SelectedItem());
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
        for (int i = 0; i < this->ItemCount(); ++i)
            if (auto* toggle = ToggleAt(i)) toggle->SetIsOn(false);
    }

protected:
    void OnItemAdded(T* itemView, engine::SceneObject* itemGo) override {
        Base::OnItemAdded(itemView, itemGo);
        if (auto* toggle = itemGo->GetComponent<GoToggle>())
            listeners_[toggle] = toggle->ToggleEvent.AddListener([this](GoToggle* t) { OnToggle(t); });
    }
    void OnItemRemoved(T* itemView, engine::SceneObject* itemGo) override {
        Base::OnItemRemoved(itemView, itemGo);
        auto* toggle = itemGo->GetComponent<GoToggle>();
        auto it = listeners_.find(toggle);
        if (it == listeners_.end()) return;
        toggle->ToggleEvent.RemoveListener(it->second);
        listeners_.erase(it);
    }

    void OnToggle(GoToggle* toggle) {
        const int index = toggle ? this->IndexOfObject(&toggle->sceneObject()) : -1;
        if (index >= 0) SelectItemByIndex(index, true);
    }

    int selectedIndex_ = -1;

private:
    GoToggle* ToggleAt(int index) const {
        engine::SceneObject* itemGo = this->ItemObjectAt(index);
        return itemGo ? itemGo->GetComponent<GoToggle>() : nullptr;
    }

    std::map<const GoToggle*, engine::UIEvent<GoToggle*>::ListenerId> listeners_;
};

}  // namespace Zintar
