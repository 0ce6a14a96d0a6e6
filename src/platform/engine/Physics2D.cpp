#include "platform/engine/Physics2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <span>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ShapeGeometry2D.h"

namespace engine {

namespace {

// A ray without a bound still needs an end for Box2D.
constexpr float LongestRay = 1e5f;

// A pair by its colliders' sequences; the pointers are used only while the
// registry still lists them (a collider leaves it before its memory goes).
struct Contact {
    std::uint64_t first;
    std::uint64_t second;
    Collider2D* a;
    Collider2D* b;
};

struct Placed {
    Collider2D* collider;
    const shapes::WorldShape* shape;
    const SceneObject* object;
    b2AABB box;
    bool trigger;
};

struct Registry {
    // Every created collider, by sequence.
    std::vector<Collider2D*> colliders;
    // Bumped whenever a collider leaves: while it stands still every pointer
    // a pass took is still listed.
    std::uint64_t departures = 0;
    // The value when the running pass began.
    std::uint64_t passDepartures = 0;
    Engine::HookId hook = 0;
    std::vector<Contact> contacts;
    // Kept across steps so a pass allocates little (a pass started by a
    // listener during another takes fresh ones).
    std::vector<Placed> placed;
    std::vector<std::uint32_t> sweep;
    std::vector<Contact> current;
    std::vector<Contact> previous;
    std::vector<Contact> found;
    std::vector<const Contact*> ended;
};

// Never destroyed: colliders may go away during the program's exit.
Registry& TheRegistry() {
    static Registry* registry = new Registry();
    return *registry;
}

bool InMask(const Collider2D& c, int mask) {
    return LayerMask{mask}.Contains(c.sceneObject().layer());
}

bool Taking(const Collider2D& c, int mask) { return c.IsAlive() && c.isActiveAndEnabled() && InMask(c, mask); }

bool Before(const Contact& x, const Contact& y) {
    return x.first != y.first ? x.first < y.first : x.second < y.second;
}

template <class F>
void ForEachPlaced(int mask, F&& f) {
    for (Collider2D* c : TheRegistry().colliders) {
        if (!Taking(*c, mask)) continue;
        const shapes::WorldShape& shape = c->worldShape();
        if (!shape.empty) f(*c, shape);
    }
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

std::vector<RaycastHit2D> Cast(Vector2 origin, Vector2 direction, float distance, int mask, bool firstOnly) {
    std::vector<RaycastHit2D> hits;
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) return hits;
    const float length = direction.magnitude();
    const bool point = length == 0 || distance <= 0;
    const Vector2 dir = point ? Vector2{} : direction / length;
    const float reach = point ? 0 : std::min(distance, LongestRay);
    const b2Vec2 p1 = shapes::ToB2(origin);
    const b2Vec2 p2 = shapes::ToB2(origin + dir * reach);
    ForEachPlaced(mask, [&](Collider2D& c, const shapes::WorldShape& shape) {
        RaycastHit2D hit;
        if (point) {
            if (!shapes::Contains(shape, p1)) return;
            hit.point = origin;
        } else {
            float fraction = 0;
            b2Vec2 normal;
            if (!shapes::RayCast(shape, p1, p2, fraction, normal)) return;
            hit.fraction = fraction;
            hit.distance = fraction * reach;
            hit.point = origin + dir * hit.distance;
            hit.normal = shapes::FromB2(normal);
        }
        hit.collider = &c;
        hits.push_back(hit);
    });
    // Stable: equal distances keep the order the colliders were made in.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& x, const RaycastHit2D& y) { return x.distance < y.distance; });
    if (firstOnly && hits.size() > 1) hits.resize(1);
    return hits;
}

template <class F>
void Tell(Collider2D& listenerSide, Collider2D& other, const char* step, F&& call) {
    if (!listenerSide.IsAlive() || !other.IsAlive()) return;
    // A copy of the listeners first: a listener may add or remove components.
    const auto& cached = listenerSide.triggerListeners();
    if (cached.empty()) return;  // most sides of a contact have none
    SceneObject& object = listenerSide.sceneObject();
    if (!object.activeInHierarchy()) return;
    std::array<Collider2D::Listener, 8> few;
    std::vector<Collider2D::Listener> many;
    std::span<const Collider2D::Listener> listeners;
    if (cached.size() <= few.size()) {
        std::copy(cached.begin(), cached.end(), few.begin());
        listeners = std::span<const Collider2D::Listener>(few.data(), cached.size());
    } else {
        many = cached;
        listeners = many;
    }
    for (const Collider2D::Listener& entry : listeners) {
        if (!other.IsAlive() || !object.IsAlive() || !object.activeInHierarchy()) return;
        if (!entry.component->IsAlive()) continue;
        TriggerListener2D* listener = entry.listener;
        try {
            call(*listener);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("exception in ") + step + " on '" + object.name() + "': " + e.what());
        } catch (...) {
            Debug::LogError(std::string("exception in ") + step + " on '" + object.name() + "'");
        }
    }
}

// The collider of that sequence while it is registered and alive, else null.
Collider2D* Listed(std::uint64_t sequence, Collider2D* expected) {
    const Registry& r = TheRegistry();
    if (r.departures == r.passDepartures) return expected->IsAlive() ? expected : nullptr;
    const auto& all = r.colliders;
    auto at = std::lower_bound(all.begin(), all.end(), sequence,
                               [](const Collider2D* c, std::uint64_t s) { return c->sequence() < s; });
    if (at == all.end() || *at != expected || (*at)->sequence() != sequence) return nullptr;
    return expected->IsAlive() ? expected : nullptr;
}

void Report(const Contact& contact, int kind) {
    Collider2D* a = Listed(contact.first, contact.a);
    Collider2D* b = Listed(contact.second, contact.b);
    if (!a || !b) return;
    auto deliver = [&](Collider2D& self, Collider2D& other) {
        switch (kind) {
            case 0:
                Tell(self, other, "OnTriggerEnter2D", [&](TriggerListener2D& l) { l.OnTriggerEnter2D(other); });
                break;
            case 1:
                Tell(self, other, "OnTriggerStay2D", [&](TriggerListener2D& l) { l.OnTriggerStay2D(other); });
                break;
            default:
                Tell(self, other, "OnTriggerExit2D", [&](TriggerListener2D& l) { l.OnTriggerExit2D(other); });
                break;
        }
    };
    deliver(*a, *b);
    if (Listed(contact.first, contact.a) && Listed(contact.second, contact.b)) deliver(*b, *a);
}

}  // namespace

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    auto hits = Cast(origin, direction, distance, layerMask, true);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    return Cast(origin, direction, distance, layerMask, false);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    auto all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    std::vector<Collider2D*> out;
    if (!Finite(point)) return out;
    ForEachPlaced(layerMask, [&](Collider2D& c, const shapes::WorldShape& shape) {
        if (shapes::Contains(shape, shapes::ToB2(point))) out.push_back(&c);
    });
    return out;
}

std::vector<Collider2D*> Physics2D::OverlapCollider(const Collider2D& collider, int layerMask) {
    std::vector<Collider2D*> out;
    if (!collider.IsAlive() || !collider.isActiveAndEnabled()) return out;
    const shapes::WorldShape& self = collider.worldShape();
    if (self.empty) return out;
    ForEachPlaced(layerMask, [&](Collider2D& c, const shapes::WorldShape& shape) {
        if (&c != &collider && shapes::Overlap(self, shape)) out.push_back(&c);
    });
    return out;
}

std::vector<Collider2D*> Physics2D::ActiveColliders(int layerMask) {
    std::vector<Collider2D*> out;
    ForEachPlaced(layerMask, [&](Collider2D& c, const shapes::WorldShape&) { out.push_back(&c); });
    return out;
}

std::size_t Physics2D::contactCount() { return TheRegistry().contacts.size(); }

void Physics2D::StepContacts() {
    Registry& r = TheRegistry();
    // The pass's buffers, handed back at its end.
    std::vector<Placed> placed = std::move(r.placed);
    std::vector<std::uint32_t> sweep = std::move(r.sweep);
    std::vector<Contact> previous = std::move(r.previous);
    std::vector<Contact> found = std::move(r.found);
    std::vector<const Contact*> ended = std::move(r.ended);
    struct GiveBack {
        Registry& r;
        std::vector<Placed>& placed;
        std::vector<std::uint32_t>& sweep;
        std::vector<Contact>& previous;
        std::vector<Contact>& found;
        std::vector<const Contact*>& ended;
        ~GiveBack() {
            placed.clear();
            previous.clear();
            found.clear();
            ended.clear();
            r.placed = std::move(placed);
            r.sweep = std::move(sweep);
            r.previous = std::move(previous);
            r.found = std::move(found);
            r.ended = std::move(ended);
        }
    } giveBack{r, placed, sweep, previous, found, ended};

    // A pass started by a listener: the outer one checks its pointers again afterwards.
    const std::uint64_t outerDepartures = r.passDepartures;
    r.passDepartures = r.departures;
    struct Restore {
        Registry& r;
        std::uint64_t outer;
        ~Restore() { r.passDepartures = outer; }
    } restore{r, outerDepartures};

    // Place every collider that takes part, once for the pass.
    placed.clear();
    for (Collider2D* c : r.colliders) {
        if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
        const shapes::WorldShape& shape = c->worldShape();
        if (!shape.empty) placed.push_back({c, &shape, &c->sceneObject(), shape.box, c->isTrigger});
    }
    // Pairs whose boxes meet, found by a sweep along x; each pair with a
    // trigger in it, on two objects, once (the earlier collider first).
    sweep.resize(placed.size());
    for (std::size_t i = 0; i < placed.size(); ++i) sweep[i] = static_cast<std::uint32_t>(i);
    std::sort(sweep.begin(), sweep.end(), [&](std::uint32_t x, std::uint32_t y) {
        return placed[x].box.lowerBound.x < placed[y].box.lowerBound.x ||
               (placed[x].box.lowerBound.x == placed[y].box.lowerBound.x && x < y);
    });
    std::vector<Contact>& current = r.current;
    current.clear();
    for (std::size_t m = 0; m < sweep.size(); ++m) {
        const Placed& p = placed[sweep[m]];
        for (std::size_t n = m + 1; n < sweep.size(); ++n) {
            const Placed& q = placed[sweep[n]];
            if (q.box.lowerBound.x > p.box.upperBound.x) break;
            if (!p.trigger && !q.trigger) continue;
            if (p.object == q.object) continue;
            if (q.box.lowerBound.y > p.box.upperBound.y || p.box.lowerBound.y > q.box.upperBound.y) continue;
            if (!shapes::Overlap(*p.shape, *q.shape)) continue;
            const bool pFirst = sweep[m] < sweep[n];
            const Placed& a = pFirst ? p : q;
            const Placed& b = pFirst ? q : p;
            current.push_back({a.collider->sequence(), b.collider->sequence(), a.collider, b.collider});
        }
    }
    std::sort(current.begin(), current.end(), Before);
    // Listeners may make or destroy colliders: walk copies of both lists,
    // which are sorted by pair.
    previous.swap(r.contacts);
    r.contacts = current;
    found.swap(current);
    current.clear();
    std::size_t k = 0;
    for (const Contact& now : found) {
        while (k < previous.size() && Before(previous[k], now)) ended.push_back(&previous[k++]);
        const bool goesOn = k < previous.size() && !Before(now, previous[k]);
        if (goesOn) ++k;
        Report(now, goesOn ? 1 : 0);
    }
    while (k < previous.size()) ended.push_back(&previous[k++]);
    for (const Contact* gone : ended) Report(*gone, 2);
}

void Physics2D::Register(Collider2D& collider) {
    Registry& r = TheRegistry();
    auto at = std::lower_bound(r.colliders.begin(), r.colliders.end(), collider.sequence(),
                               [](const Collider2D* c, std::uint64_t s) { return c->sequence() < s; });
    r.colliders.insert(at, &collider);
    Engine& engine = Engine::Instance();
    if (r.hook == 0 || !engine.HasHook(r.hook)) r.hook = engine.AddHook(FrameHook::FixedStep, [] { StepContacts(); });
}

void Physics2D::Unregister(Collider2D& collider) {
    Registry& r = TheRegistry();
    std::erase(r.colliders, &collider);
    ++r.departures;
    const std::uint64_t s = collider.sequence();
    std::erase_if(r.contacts, [s](const Contact& c) { return c.first == s || c.second == s; });
    std::erase_if(r.current, [s](const Contact& c) { return c.first == s || c.second == s; });
    std::erase_if(r.placed, [&](const Placed& p) { return p.collider == &collider; });
}

}  // namespace engine
