/*
 * Registers a factory for each component name that a template can use. A factory creates the
 * component and reads its settings straight into the public fields, which already hold their
 * defaults. References are stored as descendant names only, and no object is looked up here.
 */
#include "gameplay/watcher/WatcherComponentTypes.h"

#include <memory>

#include "gameplay/watcher/WarningBubble.h"
#include "gameplay/watcher/Watcher.h"
#include "gameplay/watcher/WatcherBeam.h"
#include "gameplay/watcher/WatcherBeamCone.h"
#include "platform/engine/ResourceFiles.h"

namespace Zintar {

void WatcherComponentTypes::Register() {
    using engine::ComponentSettings;
    using engine::ComponentTypes;
    // The string is the key under which templates ask for the component, so changing it breaks the
    // templates that use it.
    ComponentTypes::Register("Watcher", [](const ComponentSettings& s) {
        auto w = std::make_shared<Watcher>();
        s.Read("watcherBeam", w->watcherBeamPath);
        s.Read("elementsForHide", w->elementsForHidePaths);
        return w;
    });
    ComponentTypes::Register("WatcherBeam", [](const ComponentSettings& s) {
        auto b = std::make_shared<WatcherBeam>();
        s.Read("normalBeam", b->normalBeamPath);
        s.Read("alertBeam", b->alertBeamPath);
        s.Read("warningAnimator", b->warningAnimatorPath);
        return b;
    });
    ComponentTypes::Register("WatcherBeamConeAndSpotlight", [](const ComponentSettings& s) {
        auto pair = std::make_shared<WatcherBeamConeAndSpotlight>();
        s.Read("cone", pair->conePath);
        s.Read("spotlight", pair->spotlightPath);
        return pair;
    });
    ComponentTypes::Register("WarningBubble", [](const ComponentSettings& s) {
        auto bubble = std::make_shared<WarningBubble>();
        s.Read("mark", bubble->markPath);
        return bubble;
    });
    ComponentTypes::Register("WatcherBeamCone", [](const ComponentSettings& s) {
        auto cone = std::make_shared<WatcherBeamCone>();
        // The cone passes this flag to the hero's capture test with each hit, so it decides
        // whether a hit counts as the principal's.
        s.Read("isPrincipal", cone->isPrincipal);
        return cone;
    });
}

}  // namespace Zintar
