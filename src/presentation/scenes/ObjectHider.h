#pragma once
// Hides scene objects found by name or tag when it starts, and can show them
// again when it is destroyed.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

namespace Zintar::SceneManager {

class ObjectHider : public engine::CopyableComponent<ObjectHider> {
public:
    // --- settings; the name and tag lists may be absent ---
    std::optional<std::vector<std::string>> deactivateByName;
    std::optional<std::vector<std::string>> deactivateByTag;
    bool deactivate = true;
    bool reactivate = false;

    ObjectHider() = default;
    // A copy carries the settings and has hidden nothing.
    ObjectHider(const ObjectHider& other);

    // For each name in order, the active object of that name (names without
    // one are skipped); then, tag by tag, the objects of each tag (a tag whose
    // lookup fails, such as one never defined, gives nothing).
    std::vector<engine::SceneObject*> GetDeactivations() const;
    // When `deactivate`: takes GetDeactivations once and hides each ("SceneLoader deactivating {0}").
    void Deactivate();
    // When `reactivate` and something was hidden: shows each hidden object that
    // still exists ("SceneLoader reactivating {0}").
    void Reactivate();

    // The objects Deactivate hid; none before it ran.
    const std::optional<std::vector<engine::Ref<engine::SceneObject>>>& deactivations() const {
        return deactivations_;
    }

protected:
    void OnStart() override { Deactivate(); }
    void OnDestroyed() override { Reactivate(); }

    std::optional<std::vector<engine::Ref<engine::SceneObject>>> deactivations_;
};

}  // namespace Zintar::SceneManager
