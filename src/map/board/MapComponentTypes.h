#pragma once
// The map scene's component types for scene and template descriptions:
// "MapUI", "LevelStation", "MapPrefabElement", "MapScrollRect",
// "MapModelScrollCopier", "MapNativeBackHandler", "TutorialMapUI",
// "MapImagesHolder" and "GateListElement". References are given as paths
// below the map's root object (hills find their stations by child order and
// the stations their parts by child name). Registering twice replaces the
// factories with the same ones.
namespace Zintar {

class MapComponentTypes {
public:
    static void Register();
};

}  // namespace Zintar
