// The hero's point queries against the room's 2D colliders: the seat under
// the finger, blocked stand spots, the play area and the safe zone.
#include "gameplay/hero/Hero.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Debug.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Physics2D.h"

namespace Zintar {

Seat* Hero::getSeatAt(engine::Vector2 point) const {
    std::vector<engine::RaycastHit2D>& hits = seatHits_;
    // The ray has no direction, so it works as a point query for whatever lies under the finger.
    engine::Physics2D::RaycastAll(point, {0, 0}, 0.01f, engine::LayerMask::GetMask({"TouchAreas", "TouchBlockers"}),
                                  hits);
    if (hits.empty()) {
        engine::Debug::Log("NO INTERSECTIONS");
        return nullptr;
    }
    const engine::RaycastHit2D* best = nullptr;
    // The smallest z counts as nearest the camera: of seats at z 2 and z 5, the one at 2 is
    // chosen.
    float nearest = 1000000.0f;
    for (const auto& hit : hits) {
        const engine::SceneObject& object = hit.collider->sceneObject();
        // One blocker among the hits cancels the whole touch, even when a seat nearer the camera
        // was already found.
        if (object.CompareTag("TouchBlocker")) {
            engine::Debug::Log("BLOCKER!");
            return nullptr;
        }
        const float z = object.transform().position().z;
        if (z < nearest) {
            nearest = z;
            best = &hit;
        }
    }
    return best ? best->collider->GetComponent<Seat>() : nullptr;
}

bool Hero::colidingWithObstacles(engine::Vector2 spot) const {
    return static_cast<bool>(engine::Physics2D::Raycast(spot, {0, 0}, 1, engine::LayerMask::GetMask({"Obstacles"})));
}

// The comparisons are strict: a spot on the edge is outside, and a box of zero size contains no
// spot.
bool Hero::insidePlayArea(engine::Vector2 spot) const {
    const engine::Vector3 lo = playAreaBounds.min();
    const engine::Vector3 hi = playAreaBounds.max();
    return spot.x > lo.x && spot.x < hi.x && spot.y > lo.y && spot.y < hi.y;
}

// Whether the hero stands inside one of the start seat's touch areas.
bool Hero::inSafeZone() const {
    const Seat* startSeat = data.startSeat.Get();
    if (!startSeat) return false;
    const engine::Vector3 at = transform().position();
    // The query covers all touch areas at the hero's position, so each result is compared with the
    // start seat's own object.
    engine::Physics2D::OverlapPointAll({at.x, at.y}, engine::LayerMask::GetMask({"TouchAreas"}), safeZoneColliders_);
    for (const engine::Collider2D* collider : safeZoneColliders_)
        if (&collider->sceneObject() == &startSeat->sceneObject()) return true;
    return false;
}

engine::Bounds Hero::PlayAreaOf(engine::SceneObject& nav) {
    auto* box = nav.GetComponent<engine::BoxCollider2D>();
    if (!box) {
        engine::Debug::LogError("Hero: the navigation map has no box collider for the play area");
        return {};
    }
    // The bounds are read while the collider is enabled, and its former setting is put back so
    // that the map is left as it was found.
    const bool wasEnabled = box->enabled();
    box->SetEnabled(true);
    const engine::Bounds bounds = box->bounds();
    box->SetEnabled(wasEnabled);
    return bounds;
}

}  // namespace Zintar
