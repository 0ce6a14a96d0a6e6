/*
 * Turns trigger contacts into list state. An anchor hands the entering object to a wheel above it
 * and keeps it for easing in later frames, while the centre trigger keeps nothing and just passes
 * the name on.
 */
#include "popups/characters/WheelTriggers.h"

namespace Zintar {

void AnchorTriger::OnTriggerEnter2D(engine::Collider2D& other) {
    auto* entry = &other.sceneObject();
    // The climb starts at the parent, so a wheel on the anchor's own object is not considered.
    // With no wheel found, the entry is still kept and eased.
    for (auto* t = transform().parent(); t; t = t->parent()) {
        bool stored = false;
        for (auto* component : t->sceneObject().GetComponents<engine::Component>())
            if (auto* wheel = dynamic_cast<IAnchorWheel*>(component)) {
                Store(*wheel, entry);
                stored = true;
                break;
            }
        if (stored) break;
    }
    // Taken over: the anchor that held the entry before stops easing it.
    if (auto* parent = transform().parent())
        for (int i = 0; i < parent->childCount(); ++i)
            for (auto* anchor : parent->GetChild(i)->sceneObject().GetComponents<AnchorTriger>())
                if (anchor != this && anchor->obj.Get() == entry) anchor->obj = nullptr;
    obj = entry;
}

void AnchorTriger::OnUpdate() {
    auto* entry = obj.Get();
    if (!entry) return;
    const auto target = TargetScale();
    const auto s = entry->transform().localScale();
    if (s.x == target.x && s.y == target.y && s.z == target.z) return;
    // The step is per frame: from 0.45 towards 1, x becomes 0.5875, then about 0.69.
    constexpr float t = 0.25f;
    entry->transform().SetLocalScale(
        {s.x + (target.x - s.x) * t, s.y + (target.y - s.y) * t, s.z + (target.z - s.z) * t});
}

void CenterTriger::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(characterSelectionNewElementInCenter);
}

void CenterTriger::OnTriggerEnter2D(engine::Collider2D& other) {
    if (characterSelectionNewElementInCenter) characterSelectionNewElementInCenter->Dispatch(other.sceneObject().name());
}

}  // namespace Zintar
