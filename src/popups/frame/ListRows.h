#pragma once
// Steps the list views share when they rebuild their rows: show or hide an
// optional object, empty a parent of its rows, and put a copied row last
// under its parent (rotation zero, z 0 with x and y kept, scale 1), where the
// list then lays it out. Absent objects are left alone.
#include "platform/engine/Object.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector3.h"

namespace Zintar::ListRows {

inline void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

inline void DestroyChildren(const engine::Ref<engine::SceneObject>& parent) {
    auto* p = parent.Get();
    if (!p) return;
    auto& t = p->transform();
    for (int i = t.childCount() - 1; i >= 0; --i) engine::Destroy(&t.GetChild(i)->sceneObject());
}

inline void Place(engine::SceneObject& row, engine::SceneObject& parent) {
    auto& t = row.transform();
    t.SetParent(&parent.transform(), false);
    t.SetLocalRotation(engine::Quaternion::identity());
    auto position = t.localPosition();
    position.z = 0;
    t.SetLocalPosition(position);
    t.SetLocalScale(engine::Vector3::one());
    t.SetAsLastSibling();
}

}  // namespace Zintar::ListRows
