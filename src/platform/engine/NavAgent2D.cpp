/*
 * Moves an object along the corners planned by a NavMap2D and reports the end of the walk through
 * a callback. SetDestination stores the path, and OnUpdate uses up its corners from the front
 * until Finish. walking_ gates the update, while failing_ carries a failed search over to the next
 * one, so that failure is not reported inside the request.
 */
#include "platform/engine/NavAgent2D.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace engine {

NavAgent2D::NavAgent2D(const NavAgent2D& other)
    : CopyableComponent<NavAgent2D>(other),
      speed(other.speed),
      stoppingDistance(other.stoppingDistance),
      map(other.map) {}

NavMap2D* NavAgent2D::MapNow() const {
    if (NavMap2D* m = map.Get()) return m;
    return FindObjectOfType<NavMap2D>();
}

Vector2 NavAgent2D::position() const { return Vector2(transform().position()); }

Vector2 NavAgent2D::movingDirection() const {
    const float m = velocity_.magnitude();
    return m > 0 ? velocity_ / m : Vector2{};
}

float NavAgent2D::remainingDistance() const {
    if (!walking_) return 0;
    float total = 0;
    Vector2 at = position();
    // From (0, 0) with corners (3, 0) and (3, 4) left, this sums 3 + 4 = 7.
    for (const Vector2& corner : path_) {
        total += Vector2::Distance(at, corner);
        at = corner;
    }
    return total;
}

void NavAgent2D::Stop() {
    walking_ = false;
    failing_ = false;
    path_.clear();
    velocity_ = {};
    callback_ = nullptr;
    walkingOn_ = nullptr;
}

bool NavAgent2D::SetDestination(Vector2 goal, ArrivalCallback callback) {
    if (!IsAlive()) return false;
    NavMap2D* m = MapNow();
    if (!m) return false;
    if (!m->generated() && !m->Regenerate()) return false;
    if (!m->InArea(goal)) return false;
    // Comes after the last check that can refuse, so a refused request leaves the current walk
    // untouched.
    Stop();
    goal_ = goal;
    const Vector2 from = position();
    if (Vector2::Distance(from, goal) <= stoppingDistance) {
        if (callback) callback(true);
        return true;
    }
    walking_ = true;
    callback_ = std::move(callback);
    walkingOn_ = Ref<NavMap2D>(m);
    mapVersion_ = m->version();
    failing_ = !m->FindPath(from, goal, path_);
    return true;
}

void NavAgent2D::Finish(bool arrived) {
    // Taken out first because Stop clears callback_. Calling it last keeps Stop from wiping a walk
    // the callback starts.
    ArrivalCallback callback = std::move(callback_);
    Stop();
    if (callback) callback(arrived);
}

// The path and callback stay, so the walk can continue with the next update.
void NavAgent2D::OnDisable() { velocity_ = {}; }

void NavAgent2D::OnUpdate() {
    if (!walking_) return;
    if (failing_) {
        Finish(false);
        return;
    }
    NavMap2D* m = walkingOn_.Get();
    if (!m) {
        Finish(false);
        return;
    }
    if (m->version() != mapVersion_) {
        mapVersion_ = m->version();
        if (!m->FindPath(position(), goal_, path_)) {
            Finish(false);
            return;
        }
    }
    const float dt = Time::deltaTime();
    Vector3 world = transform().position();
    Vector2 at(world);
    const Vector2 before = at;
    // The distance left for this update carries over corners: at speed 3.5 and dt 0.1 it is 0.35,
    // so a corner 0.2 away is reached and 0.15 goes into the next leg.
    float step = speed * dt;
    while (step > 0 && !path_.empty()) {
        const Vector2 corner = path_.front();
        const float d = Vector2::Distance(at, corner);
        // Also takes a corner at distance 0, so the division below never has a zero d.
        if (d <= step) {
            at = corner;
            step -= d;
            path_.erase(path_.begin());
        } else {
            at += (corner - at) * (step / d);
            step = 0;
        }
    }
    velocity_ = dt > 0 ? (at - before) / dt : Vector2{};
    if (at != before) transform().SetPosition({at.x, at.y, world.z});
    // Being near the goal counts only on the last leg, so passing close to it on an earlier leg,
    // perhaps behind a wall, does not end the walk.
    if (path_.size() <= 1 && Vector2::Distance(at, goal_) <= stoppingDistance) Finish(true);
}

}  // namespace engine
