/*
 * Keeps one panel showing by remembering it: creation hides every listed panel, and each opening
 * hides the remembered one before showing the next.
 */
#include "presentation/views/ViewToggle.h"

#include <string>

#include "foundation/debug/Debugger.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

void ViewToggle::OnCreate() {
    for (const auto& view : views)
        if (auto* panel = view.Get()) panel->SetActive(false);
    activeView_ = nullptr;
}

void ViewToggle::OpenView(int viewIndex) {
    Debugger::Assert(viewIndex >= 0 && viewIndex < static_cast<int>(views.size()),
                     "ViewToggle.OpenView(index) - no panel at index " + std::to_string(viewIndex));
    ToggleView(views[static_cast<std::size_t>(viewIndex)].Get());
}

void ViewToggle::OpenView(engine::SceneObject* view) { ToggleView(view); }

// Hiding comes first, so reopening the active panel leaves it on. Null just closes the current
// panel.
void ViewToggle::ToggleView(engine::SceneObject* screen) {
    if (auto* active = activeView_.Get()) active->SetActive(false);
    activeView_ = screen;
    if (screen) screen->SetActive(true);
}

// Points a clone at its own copied panels, so it doesn't switch the original's.
void ViewToggle::RemapReferences(const engine::CloneMap& map) {
    for (auto& view : views) view = map.Find(view.Get());
    activeView_ = map.Find(activeView_.Get());
}

}  // namespace Zintar
