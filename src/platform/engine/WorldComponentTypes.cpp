/*
 * Builds world components from template settings: colliders, camera, navigation, sprites and
 * particles. Register ties each type name to a factory; a factory creates the component,
 * overwrites the fields whose keys are present and returns it, so an absent key leaves the
 * component's own default. Lists of the wrong length, unknown layer names and empty sprite names
 * raise TemplateError, and the half-built component is then released with its shared pointer.
 */
#include "platform/engine/WorldComponentTypes.h"

#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/NavAgent2D.h"
#include "platform/engine/NavMap2D.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/Sprite.h"

namespace engine {

namespace {

// Returns false and leaves `out` untouched when the key is absent; a list of any length other than
// two throws rather than being cut or padded.
bool ReadPoint(const ComponentSettings& s, const char* key, Vector2& out) {
    std::vector<float> v;
    if (!s.Read(key, v)) return false;
    if (v.size() != 2)
        throw TemplateError(s.TypeName() + ": \"" + key + "\" takes two numbers, got " + std::to_string(v.size()));
    out = {v[0], v[1]};
    return true;
}

void ReadCommon(const ComponentSettings& s, Collider2D& c) {
    ReadPoint(s, "offset", c.offset);
    s.Read("isTrigger", c.isTrigger);
}

std::shared_ptr<Component> MakeBox(const ComponentSettings& s) {
    auto c = std::make_shared<BoxCollider2D>();
    Vector2 size;
    // Set only when given: the zero size of the local variable must not replace the collider's
    // own.
    if (ReadPoint(s, "size", size)) c->SetSize(size);
    ReadCommon(s, *c);
    return c;
}

std::shared_ptr<Component> MakeCircle(const ComponentSettings& s) {
    auto c = std::make_shared<CircleCollider2D>();
    float radius = 0;
    if (s.Read("radius", radius)) c->SetRadius(radius);
    ReadCommon(s, *c);
    return c;
}

std::shared_ptr<Component> MakePolygon(const ComponentSettings& s) {
    auto c = std::make_shared<PolygonCollider2D>();
    std::vector<std::vector<float>> points;
    if (s.Read("points", points)) {
        std::vector<Vector2> outline;
        // One malformed point rejects the whole outline; SetPoints is reached only with a complete
        // one, in the order listed.
        for (const auto& p : points) {
            if (p.size() != 2) throw TemplateError("PolygonCollider2D: each of \"points\" takes two numbers");
            outline.push_back({p[0], p[1]});
        }
        c->SetPoints(std::move(outline));
    }
    ReadCommon(s, *c);
    return c;
}

std::shared_ptr<Component> MakeCamera(const ComponentSettings& s) {
    auto c = std::make_shared<Camera>();
    s.Read("orthographic", c->orthographic);
    s.Read("orthographicSize", c->orthographicSize);
    s.Read("depth", c->depth);
    std::vector<float> colour;
    if (s.Read("backgroundColor", colour)) {
        if (colour.size() != 3 && colour.size() != 4)
            throw TemplateError("Camera: \"backgroundColor\" takes three or four numbers, got " +
                                std::to_string(colour.size()));
        // Three numbers leave alpha at 0, unlike the sprite colour below, where it becomes 1: [1,
        // 0, 0] gives (1, 0, 0, 0).
        c->backgroundColor = Color(colour[0], colour[1], colour[2], colour.size() == 4 ? colour[3] : 0.0f);
    }
    return c;
}

std::shared_ptr<Component> MakeNavMap(const ComponentSettings& s) {
    auto m = std::make_shared<NavMap2D>();
    s.Read("cellSize", m->cellSize);
    s.Read("inflateRadius", m->inflateRadius);
    std::vector<std::string> layers;
    if (s.Read("obstacleLayers", layers)) {
        // A given list replaces the default mask instead of adding to it, so an empty list leaves
        // no obstacle layers.
        m->obstacleMask = 0;
        for (const auto& name : layers) {
            const int layer = LayerMask::NameToLayer(name);
            // Checked before the shift, since shifting by a negative count is undefined.
            if (layer < 0) throw TemplateError("NavMap2D: no layer is named '" + name + "'");
            // Layers 3 and 5 give 8 | 32 = 40.
            m->obstacleMask |= 1 << layer;
        }
    }
    return m;
}

std::shared_ptr<Component> MakeNavAgent(const ComponentSettings& s) {
    auto a = std::make_shared<NavAgent2D>();
    s.Read("speed", a->speed);
    s.Read("stoppingDistance", a->stoppingDistance);
    return a;
}

std::shared_ptr<Component> MakeSpriteRenderer(const ComponentSettings& s) {
    auto r = std::make_shared<SpriteRenderer>();
    std::vector<float> color;
    if (s.Read("color", color)) {
        if (color.size() != 3 && color.size() != 4)
            throw TemplateError("SpriteRenderer: \"color\" takes three or four numbers, got " +
                                std::to_string(color.size()));
        // Alpha defaults to 1, so three numbers give an opaque sprite.
        r->color = Color(color[0], color[1], color[2], color.size() == 4 ? color[3] : 1.0f);
    }
    std::string sprite;
    if (s.Read("sprite", sprite)) {
        if (sprite.empty()) throw TemplateError("SpriteRenderer: \"sprite\" names no sprite");
        // The name is not looked up in this function: it goes into a new Sprite as given, with
        // null as the second argument.
        r->sprite = std::make_shared<Sprite>(sprite, nullptr);
    }
    s.Read("sortingOrder", r->sortingOrder);
    s.Read("flipX", r->flipX);
    s.Read("flipY", r->flipY);
    return r;
}

std::shared_ptr<Component> MakeParticleSystem(const ComponentSettings& s) {
    auto p = std::make_shared<ParticleSystem>();
    s.Read("duration", p->duration);
    s.Read("loop", p->loop);
    s.Read("playOnAwake", p->playOnAwake);
    s.Read("startLifetime", p->startLifetime);
    // The settings are flat: "rateOverTime" and "emission" are separate keys, though both fill the
    // emission member, the second being its on/off switch.
    s.Read("rateOverTime", p->emission.rateOverTime);
    s.Read("emission", p->emission.enabled);
    return p;
}

}  // namespace

// These strings are the type names the factories are registered under; a new factory above has no
// effect until it is listed here.
void WorldComponentTypes::Register() {
    ComponentTypes::Register("BoxCollider2D", MakeBox);
    ComponentTypes::Register("CircleCollider2D", MakeCircle);
    ComponentTypes::Register("PolygonCollider2D", MakePolygon);
    ComponentTypes::Register("Camera", MakeCamera);
    ComponentTypes::Register("NavMap2D", MakeNavMap);
    ComponentTypes::Register("NavAgent2D", MakeNavAgent);
    ComponentTypes::Register("SpriteRenderer", MakeSpriteRenderer);
    ComponentTypes::Register("ParticleSystem", MakeParticleSystem);
}

}  // namespace engine
