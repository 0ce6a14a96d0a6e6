#include "presentation/views/ViewToggle.h"

#include <string>

#include "devtools/core/Debugger.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

void ViewToggle::OnCreate() {
    for (const auto& view : views)
        if (auto* panel = view.Get()) panel->SetActive(false);
    _activeView = nullptr;
}

void ViewToggle::OpenView(int viewIndex) {
    Debugger::Assert(viewIndex >= 0 && viewIndex < static_cast<int>(views.size()),
                     "ViewToggle.OpenView(index) - no panel at index " + std::to_string(viewIndex));
    ToggleView(views[static_cast<std::size_t>(viewIndex)].Get());
}

void ViewToggle::OpenView(engine::SceneObject* view) { ToggleView(view); }

void ViewToggle::ToggleView(engine::SceneObject* screen) {
    if (auto* active = _activeView.Get()) active->SetActive(false);
    _activeView = screen;
    if (screen) screen->SetActive(true);
}

void ViewToggle::RemapReferences(const engine::CloneMap& map) {
    for (auto& view : views) view = map.Find(view.Get());
    _activeView = map.Find(_activeView.Get());
}

}  // namespace Zintar
