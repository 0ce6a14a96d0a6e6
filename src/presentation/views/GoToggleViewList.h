/*
 * Builds single selection on the toggle events of the items. A click first flips the item's own
 * toggle, then its event reaches OnToggle, which finds the item by its scene object and selects
 * it. SelectItemByIndex sets the toggles through SetIsOn, which raises no toggle event, so
 * selecting does not call itself again.
 */
#pragma once
// A list whose items carry a GoToggle: at most one item is selected, and a
// click on an item selects it (a click on the selected one selects it again).
#include <string>

#include "presentation/views/GoToggle.h"
#include "presentation/views/SelectableViewList.h"

namespace Zintar {

template <class T = engine::Component, class TData = std::any, class TId = std::string>
class GoToggleViewList
    : public engine::CopyableComponent<GoToggleViewList<T, TData, TId>,
                                       SelectableViewList<T, TData, TId, GoToggle, &GoToggle::ToggleEvent>> {
    using Base = SelectableViewList<T, TData, TId, GoToggle, &GoToggle::ToggleEvent>;

public:
    GoToggleViewList() = default;
    GoToggleViewList(const GoToggleViewList& other)
        : engine::CopyableComponent<GoToggleViewList<T, TData, TId>, Base>(other) {}
    GoToggleViewList& operator=(const GoToggleViewList&) = delete;

    void SelectItemByIndex(int index, bool allowEventDispatch) override {
        this->AssertIndex(index, "GoToggleViewList");
        // Off must come before on for a repeated selection. Clicking selected item 2 flips it off,
        // this line sets it off again, and the later call turns it on, so it stays selected. With
        // nothing selected the index is -1 and ToggleAt gives null.
        if (auto* previous = this->ToggleAt(this->selectedIndex_)) previous->SetIsOn(false);
        this->selectedIndex_ = index;
        if (auto* toggle = this->ToggleAt(index)) toggle->SetIsOn(true);
        if (allowEventDispatch && this->ToggleSelectedEvent) this->ToggleSelectedEvent(this->SelectedItem());
    }
    // Clears the toggles of all items, not just the selected one, and does not call
    // ToggleSelectedEvent.
    void ResetSelected() {
        this->selectedIndex_ = -1;
        for (int i = 0; i < this->ItemCount(); ++i)
            if (auto* toggle = this->ToggleAt(i)) toggle->SetIsOn(false);
    }

protected:
    void OnItemAdded(T* itemView, engine::SceneObject* itemGo) override {
        Base::OnItemAdded(itemView, itemGo);
        if (auto* toggle = itemGo->GetComponent<GoToggle>())
            this->Listen(toggle, [this](GoToggle* t) { OnToggle(t); });
    }
    void OnItemRemoved(T* itemView, engine::SceneObject* itemGo) override {
        Base::OnItemRemoved(itemView, itemGo);
        // The toggle is still alive here, because RemoveItemAt destroys the object after this
        // hook; StopListening needs that to reach its event.
        if (auto* toggle = itemGo->GetComponent<GoToggle>()) this->StopListening(toggle);
    }

    void OnToggle(GoToggle* toggle) {
        const int index = toggle ? this->IndexOfObject(&toggle->sceneObject()) : -1;
        if (index >= 0) SelectItemByIndex(index, true);
    }
};

}  // namespace Zintar
