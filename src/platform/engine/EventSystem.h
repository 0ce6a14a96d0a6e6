#pragma once
// The UI event system: which pointers are over a UI element. Tests set it per
// pointer; the default pointer (the mouse) has the id DefaultPointer.
#include <set>

#include "platform/engine/Component.h"

namespace engine {

class EventSystem final : public CopyableComponent<EventSystem> {
public:
    static constexpr int DefaultPointer = -1;

    // The first enabled event system on an object active in the hierarchy; none when there is none.
    static EventSystem* current();

    bool IsPointerOverGameObject() const { return IsPointerOverGameObject(DefaultPointer); }
    // For a touch, the pointer id is the finger id.
    bool IsPointerOverGameObject(int pointerId) const { return over_.contains(pointerId); }

    void SetPointerOverGameObject(int pointerId, bool over);

private:
    std::set<int> over_;
};

}  // namespace engine
