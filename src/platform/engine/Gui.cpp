/*
 * Records immediate-mode drawing in one process-wide state. DrawPass clears that state and runs
 * the drawers, whose SetColor and SetDepth calls shape the DrawTexture records that follow;
 * draws() then exposes the list until the next pass clears it.
 */
#include "platform/engine/Gui.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"

namespace engine {

namespace {

struct GuiState {
    Color color{1, 1, 1, 1};
    int depth = 0;
    std::vector<GUI::DrawTextureCall> draws;
    int passes = 0;
};

GuiState& State() {
    static GuiState state;
    return state;
}

}  // namespace

Color GUI::color() { return State().color; }
void GUI::SetColor(Color color) { State().color = color; }
int GUI::depth() { return State().depth; }
void GUI::SetDepth(int depth) { State().depth = depth; }

void GUI::DrawTexture(Rect position, std::shared_ptr<const Texture> texture) {
    if (!texture) throw std::invalid_argument("GUI::DrawTexture: no texture");
    auto& s = State();
    // Colour and depth are copied into the record, so a later SetColor leaves earlier draws as
    // they were. Both also carry over from one drawer to the next within a pass.
    s.draws.push_back({position, std::move(texture), s.color, s.depth});
}

void GUI::DrawPass() {
    auto& s = State();
    s.draws.clear();
    s.color = Color{1, 1, 1, 1};
    s.depth = 0;
    ++s.passes;
    // Drawers are gathered first: one that destroys or creates objects does not disturb the walk.
    std::vector<Ref<Component>> drawers;
    for (auto* drawer : FindObjectsOfType<IGuiDrawer>()) drawers.emplace_back(dynamic_cast<Component*>(drawer));
    for (const auto& ref : drawers) {
        // Resolved again right before the call, because an earlier drawer's OnGUI may have
        // destroyed or disabled this one.
        Component* component = ref.Get();
        if (!component || !component->isActiveAndEnabled()) continue;
        try {
            dynamic_cast<IGuiDrawer&>(*component).OnGUI();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("GUI pass: ") + component->TypeName() + ": " + e.what());
        }
    }
}

const std::vector<GUI::DrawTextureCall>& GUI::draws() { return State().draws; }
int GUI::passCount() { return State().passes; }

void GUI::ResetForTests() { State() = GuiState{}; }

}  // namespace engine
