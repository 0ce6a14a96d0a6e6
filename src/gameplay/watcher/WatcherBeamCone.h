#pragma once
// The light cone of a watcher beam: a 2D trigger on its object. When the
// hero's collider enters it, and on every fixed step while it stays, the cone
// asks the hero's capture test (WatcherBeamHost::ReactToBeamHit) while
// `beamActive` is set. Whether that is a capture is the hero's to decide.
//
// `WatcherBeamConeAndSpotlight` is one visual beam: the cone and the lit
// spot at its tip, found by descendant name ("cone", "spotlight") when not
// set in code.
#include <string>

#include "platform/engine/Collider2D.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Zintar {

class WatcherBeamCone final : public engine::CopyableComponent<WatcherBeamCone>, public engine::TriggerListener2D {
public:
    // Set only by the beam.
    bool beamActive = false;
    // Template: true on the principal's cones.
    bool isPrincipal = false;

    void OnTriggerEnter2D(engine::Collider2D& other) override { Hit(other); }
    void OnTriggerStay2D(engine::Collider2D& other) override { Hit(other); }

private:
    void Hit(engine::Collider2D& other);
};

class WatcherBeamConeAndSpotlight final : public engine::CopyableComponent<WatcherBeamConeAndSpotlight> {
public:
    engine::Ref<WatcherBeamCone> cone;
    engine::Ref<engine::SceneObject> spotlight;

    std::string conePath = "cone";
    std::string spotlightPath = "spotlight";

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnCreate() override { Resolve(); }
    void OnStart() override { Resolve(); }

private:
    void Resolve();
};

}  // namespace Zintar
