#pragma once
// Shows one of several panels at a time.
#include <vector>

#include "data/records/WidgetRefs.h"
#include "platform/engine/Component.h"

namespace Zintar {

class ViewToggle : public engine::CopyableComponent<ViewToggle> {
public:
    std::vector<SceneObjectRef> views;

    // The index must lie inside `views`; an index outside fails loudly.
    void OpenView(int viewIndex);
    void OpenView(engine::SceneObject* view);
    void ToggleView(engine::SceneObject* screen);

    engine::SceneObject* ActiveView() const { return activeView_.Get(); }

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnCreate() override;

private:
    SceneObjectRef activeView_;
};

}  // namespace Zintar
