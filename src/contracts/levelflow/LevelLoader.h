#pragma once
// What the layers below the level flow read of the persistent level loader
// (LevelLoaderBase): the one live loader, the id of the level last
// initialised and the flags the corridor, map, level and end screen hand to
// one another across scene loads. The real loader, `LevelLoader` of
// levelflow/loader, derives from it and makes itself current when created.
//
// Rules: the first base made current stays current until it is released (a
// second loader never takes over); releasing clears it only when it is current.
#include <string>

namespace Zintar {

class LevelLoaderBase {
public:
    LevelLoaderBase() = default;
    LevelLoaderBase(const LevelLoaderBase&) = default;
    LevelLoaderBase& operator=(const LevelLoaderBase&) = delete;
    virtual ~LevelLoaderBase() { Release(); }

    // The live loader; nullptr before one is created or after it is gone.
    static LevelLoaderBase* Loader();
    static void ResetForTests();

    // Id of the level most recently initialised; the level controller sets
    // it, a completed model sync clears it. Class-wide.
    static std::string& levelName();

    // The scene switches the level, map and corridor ask for, done by the
    // live loader: the map (after an interstitial when one is due), the level
    // scene (counting one play) or the corridor. Without a live loader, or
    // with one that has no sequences, the scene "Corridor", "Map" or "Game"
    // is loaded singly at once. False, logged, when nothing could be loaded.
    static bool LoadCorridor();
    static bool LoadMap();
    static bool LoadLevel();

    // False when the loader starts; the end screen of a won level sets it
    // when it closes. Cross-promotion is offered only while it is true.
    bool allowCrossPromotion = false;
    // Set when a won level's end screen is left by its close button, cleared
    // by its next button; the map opens the next pre-level popup only while false.
    bool isClickedOnCloseButtonOnEndScreen = false;
    // Mirror of the stored preference "neverShowRateUs".
    int neverShowRateUs = 0;

    // True when the first level of the current door's map already has stars;
    // the base knows no map and answers false.
    virtual bool LoadMapAfterFirstLevel() { return false; }

    // The age gate's steps, done with the live loader's services: the gate
    // shown, the player's birth year, the gate answered with the age, and the
    // platform game service started once social features are allowed. The
    // base has no services and skips each; so does a loader missing one.
    virtual void ParentalGateStarted() {}
    virtual void SetBirthYear(int /*year*/) {}
    virtual void ParentalGateCompleted(int /*age*/) {}
    virtual void RunSocialService() {}

    // True when this became the live loader (none was live).
    bool MakeCurrent();
    void Release();

protected:
    enum class Switch { Corridor, Map, Level };
    // The live loader's own switch; the base loads the one scene directly.
    virtual bool SwitchTo(Switch target);
};

}  // namespace Zintar
