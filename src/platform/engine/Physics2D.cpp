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

// The grid cells a box covers: columns x0..x1, rows y0..y1.
struct Span {
    std::uint32_t x0, x1, y0, y1;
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
    // The broad phase's grid (see Candidates).
    std::vector<float> sizes;
    std::vector<Span> spans;
    std::vector<std::uint32_t> cellStart;
    std::vector<std::uint32_t> cellItems;
    std::vector<std::uint32_t> large;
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

// Calls `f` with each hit, in the order the colliders were made.
template <class F>
void Cast(Vector2 origin, Vector2 direction, float distance, int mask, F&& f) {
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) return;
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
        f(hit);
    });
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

// The broad phase: calls `pair(i, j)` (i < j) once for every two placed
// colliders whose boxes meet (edges touching count), in no particular order.
// The boxes go into a grid of square cells about as wide as the median box,
// each into every cell it covers; two boxes are tried in the first cell they
// share. A box that would cover more than kMaxCells cells is tried against
// every other instead. With boxes of a like size spread over the room, the
// work grows with the number of colliders (a sweep along one axis grows with
// the colliders in each column as well).
template <class Pair>
void Candidates(const std::vector<Placed>& placed, Registry& r, Pair&& pair) {
    constexpr std::uint32_t kMaxCells = 16;
    const std::size_t n = placed.size();
    r.large.clear();
    r.cellItems.clear();
    if (n < 2) return;
    b2AABB world = placed[0].box;
    r.sizes.clear();
    for (const Placed& p : placed) {
        world.Combine(p.box);
        r.sizes.push_back(std::max(p.box.upperBound.x - p.box.lowerBound.x, p.box.upperBound.y - p.box.lowerBound.y));
    }
    auto middle = r.sizes.begin() + static_cast<std::ptrdiff_t>(n / 2);
    std::nth_element(r.sizes.begin(), middle, r.sizes.end());
    const float width = world.upperBound.x - world.lowerBound.x, height = world.upperBound.y - world.lowerBound.y;
    // No more cells than colliders: a few far-flung boxes make the cells larger, not the grid.
    float cell = std::max(*middle, std::sqrt(width * height / static_cast<float>(n)));
    if (!(cell > 0) || !std::isfinite(cell)) cell = std::max({width, height, 1.0f});
    const float scale = 1 / cell;
    const auto limit = static_cast<float>(n);
    const auto columns = static_cast<std::uint32_t>(std::min(width * scale, limit)) + 1;
    const auto rows = static_cast<std::uint32_t>(std::min(height * scale, limit)) + 1;
    auto column = [&](float x) {
        return std::min(static_cast<std::uint32_t>(std::max((x - world.lowerBound.x) * scale, 0.0f)), columns - 1);
    };
    auto row = [&](float y) {
        return std::min(static_cast<std::uint32_t>(std::max((y - world.lowerBound.y) * scale, 0.0f)), rows - 1);
    };
    // Each box's cells, once; a large box is marked by an empty range.
    r.spans.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const b2AABB& b = placed[i].box;
        Span& s = r.spans[i];
        s = {column(b.lowerBound.x), column(b.upperBound.x), row(b.lowerBound.y), row(b.upperBound.y)};
        if ((s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1) > kMaxCells) {
            r.large.push_back(i);
            s.x1 = s.x0 - 1;  // no cells
        }
    }
    // Counted, then filled: the items of cell c are cellItems[cellStart[c] .. cellStart[c + 1]).
    const std::size_t cells = static_cast<std::size_t>(columns) * rows;
    r.cellStart.assign(cells + 1, 0);
    for (const Span& s : r.spans)
        for (std::uint32_t y = s.y0; s.x1 + 1 > s.x0 && y <= s.y1; ++y)
            for (std::uint32_t x = s.x0; x <= s.x1; ++x) ++r.cellStart[static_cast<std::size_t>(y) * columns + x + 1];
    for (std::size_t c = 0; c < cells; ++c) r.cellStart[c + 1] += r.cellStart[c];
    r.cellItems.resize(r.cellStart[cells]);
    // cellStart[c] walks to the end of cell c's items while filling; each is set back after.
    for (std::uint32_t i = 0; i < n; ++i) {
        const Span& s = r.spans[i];
        for (std::uint32_t y = s.y0; s.x1 + 1 > s.x0 && y <= s.y1; ++y)
            for (std::uint32_t x = s.x0; x <= s.x1; ++x) r.cellItems[r.cellStart[static_cast<std::size_t>(y) * columns + x]++] = i;
    }
    for (std::size_t c = cells; c > 0; --c) r.cellStart[c] = r.cellStart[c - 1];
    r.cellStart[0] = 0;
    auto meet = [](const b2AABB& a, const b2AABB& b) {
        return !(b.lowerBound.x > a.upperBound.x || a.lowerBound.x > b.upperBound.x ||
                 b.lowerBound.y > a.upperBound.y || a.lowerBound.y > b.upperBound.y);
    };
    for (std::size_t c = 0; c < cells; ++c) {
        const std::uint32_t begin = r.cellStart[c], end = r.cellStart[c + 1];
        if (end - begin < 2) continue;
        const auto cx = static_cast<std::uint32_t>(c % columns), cy = static_cast<std::uint32_t>(c / columns);
        for (std::uint32_t u = begin; u < end; ++u)
            for (std::uint32_t v = u + 1; v < end; ++v) {
                const std::uint32_t i = r.cellItems[u], j = r.cellItems[v];
                const Span& a = r.spans[i];
                const Span& b = r.spans[j];
                // The first cell both cover: their larger first column and row.
                if (std::max(a.x0, b.x0) != cx || std::max(a.y0, b.y0) != cy) continue;
                if (meet(placed[i].box, placed[j].box)) pair(std::min(i, j), std::max(i, j));
            }
    }
    for (std::size_t k = 0; k < r.large.size(); ++k) {
        const std::uint32_t i = r.large[k];
        for (std::uint32_t j = 0; j < n; ++j) {
            // Two large ones once: from the earlier.
            const bool jLarge = r.spans[j].x1 + 1 == r.spans[j].x0;
            if (j == i || (jLarge && j < i)) continue;
            if (meet(placed[i].box, placed[j].box)) pair(std::min(i, j), std::max(i, j));
        }
    }
}

}  // namespace

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    // The nearest; of equal ones the first made (the hits come in that order).
    RaycastHit2D nearest;
    Cast(origin, direction, distance, layerMask, [&](const RaycastHit2D& hit) {
        if (!nearest || hit.distance < nearest.distance) nearest = hit;
    });
    return nearest;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    std::vector<RaycastHit2D> hits;
    RaycastAll(origin, direction, distance, layerMask, hits);
    return hits;
}

void Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask,
                           std::vector<RaycastHit2D>& hits) {
    hits.clear();
    Cast(origin, direction, distance, layerMask, [&](const RaycastHit2D& hit) { hits.push_back(hit); });
    // Equal distances keep the order the colliders were made in (an unstable
    // sort on both keys: a stable one takes a buffer of its own).
    std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
        return x.distance != y.distance ? x.distance < y.distance
                                        : x.collider->sequence() < y.collider->sequence();
    });
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    Collider2D* first = nullptr;
    if (!Finite(point)) return first;
    ForEachPlaced(layerMask, [&](Collider2D& c, const shapes::WorldShape& shape) {
        if (!first && shapes::Contains(shape, shapes::ToB2(point))) first = &c;
    });
    return first;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    std::vector<Collider2D*> out;
    OverlapPointAll(point, layerMask, out);
    return out;
}

void Physics2D::OverlapPointAll(Vector2 point, int layerMask, std::vector<Collider2D*>& out) {
    out.clear();
    if (!Finite(point)) return;
    ForEachPlaced(layerMask, [&](Collider2D& c, const shapes::WorldShape& shape) {
        if (shapes::Contains(shape, shapes::ToB2(point))) out.push_back(&c);
    });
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
    std::vector<Contact> previous = std::move(r.previous);
    std::vector<Contact> found = std::move(r.found);
    std::vector<const Contact*> ended = std::move(r.ended);
    struct GiveBack {
        Registry& r;
        std::vector<Placed>& placed;
        std::vector<Contact>& previous;
        std::vector<Contact>& found;
        std::vector<const Contact*>& ended;
        ~GiveBack() {
            placed.clear();
            previous.clear();
            found.clear();
            ended.clear();
            r.placed = std::move(placed);
            r.previous = std::move(previous);
            r.found = std::move(found);
            r.ended = std::move(ended);
        }
    } giveBack{r, placed, previous, found, ended};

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
    // Pairs whose boxes meet; each pair with a trigger in it, on two
    // objects, once (the earlier collider first).
    std::vector<Contact>& current = r.current;
    current.clear();
    Candidates(placed, r, [&](std::uint32_t i, std::uint32_t j) {
        const Placed& a = placed[i];
        const Placed& b = placed[j];
        if (!a.trigger && !b.trigger) return;
        if (a.object == b.object) return;
        if (!shapes::Overlap(*a.shape, *b.shape)) return;
        current.push_back({a.collider->sequence(), b.collider->sequence(), a.collider, b.collider});
    });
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
