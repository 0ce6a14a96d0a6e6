#pragma once
// A path-finding agent: walks its object over a NavMap2D at `speed` units per
// second of game time (so it stands still while the time scale is 0), in the
// Update phase, along straight legs between the path's corners. z is kept.
//
// SetDestination(goal, callback):
//   - false, and nothing changes, when no path can be asked for: no live
//     map (the one set, else the first found in the scene), a map that cannot
//     be generated, or a goal outside the map's box;
//   - otherwise the agent drops its walk (Stop) and takes the new one, and
//     returns true. When it is already within `stoppingDistance` of the goal
//     the callback gets true at once, inside the request. When no way
//     reaches the goal, the callback gets false in the agent's next update.
//     On arrival (within `stoppingDistance` on the last leg) the walk ends
//     and the callback gets true. A map regenerated during a walk makes the
//     agent plan again from where it is; no way left reports false.
// The walk is over before its callback runs, so a callback may ask for the
// next one. Stop() ends a walk without calling its callback.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/NavMap2D.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector2.h"

namespace engine {

class NavAgent2D final : public CopyableComponent<NavAgent2D> {
public:
    using ArrivalCallback = std::function<void(bool hasArrived)>;

    NavAgent2D() = default;
    // A copy takes the settings and the map, not the walk.
    NavAgent2D(const NavAgent2D& other);

    float speed = 3.5f;
    float stoppingDistance = 0.1f;
    // None: the first NavMap2D in the scene at each request.
    Ref<NavMap2D> map;

    bool SetDestination(Vector2 goal, ArrivalCallback callback = {});
    void Stop();

    Vector2 position() const;
    bool hasPath() const { return walking_; }
    // The goal of the walk (the last one asked for when none goes on).
    Vector2 primeGoal() const { return goal_; }
    // Along the rest of the path; 0 without a walk.
    float remainingDistance() const;
    // The corners still ahead, the goal last.
    const std::vector<Vector2>& activePath() const { return path_; }
    // The last update's movement per second, and its direction (zero while still).
    Vector2 velocity() const { return velocity_; }
    Vector2 movingDirection() const;

protected:
    void OnUpdate() override;
    void OnDisable() override;

private:
    NavMap2D* MapNow() const;
    void Finish(bool arrived);

    bool walking_ = false;
    bool failing_ = false;
    Vector2 goal_;
    std::vector<Vector2> path_;
    Vector2 velocity_;
    ArrivalCallback callback_;
    std::uint64_t mapVersion_ = 0;
    Ref<NavMap2D> walkingOn_;
};

}  // namespace engine
