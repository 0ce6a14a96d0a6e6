#pragma once
// What the intervention reads and changes of the level controller without
// including it (it is built above this folder). The live controller makes
// itself current at its creation and clears itself when destroyed; with no
// current host the intervention never acts.
#include <functional>
#include <string>

namespace Zintar {

class LevelConfigData;
class WatcherBeam;
class PowerupManager;

class InterventionHost {
public:
    virtual ~InterventionHost() = default;

    static InterventionHost* current();
    static void SetCurrent(InterventionHost* host);
    // Clears it only when it is still `host`.
    static void ClearCurrent(InterventionHost* host);

    virtual float levelTimeLeft() const = 0;
    virtual float levelTotalTime() const = 0;
    virtual int mealsEaten() const = 0;
    // The level's row; none before the level is loaded.
    virtual const LevelConfigData* levelConfig() const = 0;
    // None in a level without them: that lever then changes nothing.
    virtual WatcherBeam* watcherBeam() const = 0;
    virtual PowerupManager* powerupManager() const = 0;
    // The controller's per-frame list, by name (present at most once).
    virtual void AddUpdater(const std::string& name, std::function<void()> callback) = 0;
    virtual void RemoveUpdater(const std::string& name) = 0;
    // Game.interventionOne, Two, Three for index 0, 1, 2.
    virtual void SetInterventionText(int index, const std::string& text) = 0;
};

}  // namespace Zintar
