#pragma once
// The watcher's components as template descriptions name them, each reading
// the descendant names of its references from its settings:
//   Watcher                      "watcherBeam" (default "WatcherBeam"),
//                                "elementsForHide" (a list); its animator is its object's
//   WatcherBeam                  "normalBeam", "alertBeam", "warningAnimator"
//                                (defaults "normalBeam", "alertBeam", "Watcher_warning";
//                                 no bubble: the principal's beam)
//   WatcherBeamConeAndSpotlight  "cone", "spotlight" (defaults "cone", "spotlight")
//   WatcherBeamCone              "isPrincipal"
//   WarningBubble                "mark" (default "mark"): the mark it shows
namespace Zintar {

class WatcherComponentTypes {
public:
    static void Register();
};

}  // namespace Zintar
