#pragma once
// Filling a component's object references from descendant names, as template
// descriptions give them ("hotSpots/left").
#include <string>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

// Sets `ref` to the descendant of `root` at `path` when `ref` is empty and the
// path is not. True when `ref` is set afterwards; a path that names nothing is
// logged as a warning with `who` and leaves `ref` empty.
bool ResolveChild(engine::SceneObject& root, const std::string& path, engine::Ref<engine::SceneObject>& ref,
                  std::string_view who);

}  // namespace Zintar
