#pragma once
// The map scene's component types for scene and template descriptions:
// "MapUI", "LevelStation", "MapPrefabElement", "MapScrollRect",
// "MapModelScrollCopier", "MapNativeBackHandler", "TutorialMapUI",
// "MapImagesHolder", "GateListElement", the relay "MapUIAnimEvents" (the
// tutorial layer's animation events) and the HUD's lives counter
// "EnergyCounterView" (its texts and heart sets by path below it). References
// are given as paths below the map's root object (hills find their stations
// by child order and the stations their parts by child name); the map's
// buttons name their handlers in "clicks". Registering twice replaces the
// factories with the same ones.
namespace Zintar {

class MapComponentTypes {
public:
    static void Register();
};

}  // namespace Zintar
