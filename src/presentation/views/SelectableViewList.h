#pragma once
// What the toggle lists share: a list whose items each carry a toggle of type
// TToggle, at most one of them selected, and the selection's callback. The
// list listens to each item's toggle event (`Event`, a member of TToggle)
// from the item's addition to its removal; how a selection is made is the
// derived list's.
#include <map>
#include <string>

#include "foundation/debug/Debugger.h"
#include "presentation/views/GenericViewList.h"

namespace Zintar {

template <class T, class TData, class TId, class TToggle, auto Event>
class SelectableViewList : public GenericViewList<T, TData, TId> {
    using Base = GenericViewList<T, TData, TId>;
    using ListenerId =
        typename std::remove_reference_t<decltype(std::declval<TToggle&>().*Event)>::ListenerId;

public:
    SelectableViewList() = default;
    // A copy starts with nothing selected, its own callbacks and no listeners.
    SelectableViewList(const SelectableViewList& other) : Base(other) {}
    SelectableViewList& operator=(const SelectableViewList&) = delete;

    std::function<void(T*)> ToggleSelectedEvent = [](T*) {};

    // The index must lie inside the item list; an index outside fails loudly.
    virtual void SelectItemByIndex(int index, bool allowEventDispatch) = 0;
    void SelectItemById(TId id, bool allowEventDispatch) {
        const int index = this->GetItemIndexById(std::move(id));
        if (index >= 0) SelectItemByIndex(index, allowEventDispatch);
    }
    T* SelectedItem() const {
        if (selectedIndex_ < 0 || selectedIndex_ >= this->ItemCount()) return nullptr;
        return this->ItemList()[static_cast<std::size_t>(selectedIndex_)];
    }
    int SelectedIndex() const { return selectedIndex_; }

protected:
    // Fails loudly for an index outside the item list; `list` names the list in the message.
    void AssertIndex(int index, const char* list) const {
        Debugger::Assert(
            index >= 0 && index < this->ItemCount(),
            std::string(list) + ".SelectItemByIndex - no item at index " + std::to_string(index));
    }
    TToggle* ToggleAt(int index) const {
        engine::SceneObject* itemGo = this->ItemObjectAt(index);
        return itemGo ? itemGo->template GetComponent<TToggle>() : nullptr;
    }
    template <class Handler>
    void Listen(TToggle* toggle, Handler handler) {
        listeners_[toggle] = (toggle->*Event).AddListener(std::move(handler));
    }
    void StopListening(TToggle* toggle) {
        auto it = listeners_.find(toggle);
        if (it == listeners_.end()) return;
        (toggle->*Event).RemoveListener(it->second);
        listeners_.erase(it);
    }

    int selectedIndex_ = -1;

private:
    std::map<const TToggle*, ListenerId> listeners_;
};

}  // namespace Zintar
