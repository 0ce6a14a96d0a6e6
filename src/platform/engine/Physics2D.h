#pragma once
// Queries over the 2D colliders (Collider2D.h) and the trigger contacts
// between them. No bodies are simulated: shapes stay where their transforms
// put them; Box2D's collision routines do the geometry.
//
// Queries see the colliders that take part now (enabled, on an object active
// in the hierarchy, with area) on the layers of the mask; triggers included.
//   - A ray starts at `origin` and runs `distance` along `direction`
//     (normalised). A zero direction, or a distance of 0, makes it a point
//     query: every collider containing the origin is hit at distance 0. A
//     ray that starts inside a collider hits it at distance 0.
//   - Several hits come nearest first; equal distances in the order the
//     colliders were made (Collider2D::sequence). Raycast returns the first.
//   - Non-finite inputs hit nothing.
//   - The forms that fill a caller's vector (cleared first) allocate nothing
//     once it has held that many: a query made every frame keeps one.
//
// Trigger contacts, once per fixed step (the engine's FixedStep hook, after
// OnFixedUpdate), so none while the time scale is 0: every pair of colliders
// on different objects of which at least one is a trigger and which overlap
// is a contact. A new contact is an enter, one that goes on a stay (each step,
// the enter's step excluded), one that ends an exit — also when a collider
// stops taking part; a destroyed collider's contacts end without an exit.
// Pairs are visited in the order of their colliders; for each, the listeners
// (TriggerListener2D components, enabled or not) of the first collider's
// object hear about the second, then those of the second about the first.
// Enters and stays of this step come before its exits. Listeners on objects
// inactive in the hierarchy hear nothing; a listener's exception is logged
// and goes no further.
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/engine/Collider2D.h"
#include "platform/engine/Vector2.h"

namespace engine {

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    // The outward normal of the surface hit; against the ray's direction for
    // a start inside; zero for a point query.
    Vector2 normal;
    float distance = 0;
    // Of the ray's length (0 for a point query).
    float fraction = 0;

    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr int AllLayers = -1;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                                int layerMask = AllLayers);
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Infinity,
                                                int layerMask = AllLayers);
    static void RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask,
                           std::vector<RaycastHit2D>& hits);
    // The first (in the order made) / every collider containing the point.
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = AllLayers);
    static void OverlapPointAll(Vector2 point, int layerMask, std::vector<Collider2D*>& colliders);
    // Every collider overlapping the given one (itself excluded), in the order made.
    static std::vector<Collider2D*> OverlapCollider(const Collider2D& collider, int layerMask = AllLayers);

    // Colliders that take part now, in the order made.
    static std::vector<Collider2D*> ActiveColliders(int layerMask = AllLayers);
    // Contacts found by the last trigger pass.
    static std::size_t contactCount();

    // One trigger pass, as the fixed step runs it.
    static void StepContacts();

private:
    friend class Collider2D;
    static void Register(Collider2D& collider);
    static void Unregister(Collider2D& collider);
};

}  // namespace engine
