#include "platform/window/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/UiPointer.h"

namespace engine::window {

namespace {

constexpr float PixelsPerUnit = 100;
// The watcher's cones: warm and see-through, over the room and its people.
constexpr Color TriggerColor{1.0f, 0.85f, 0.2f, 0.38f};
constexpr float PressedShade = 0.7f;

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// A rectangle in one colour. Opaque, a plain fill; translucent, a copy of a
// solid picture with the colour's alpha: the software renderer blends a whole
// picture by one alpha several times faster than it blends a filled rectangle.
void FillRect(SDL_Renderer* renderer, ArtLibrary& art, const SDL_FRect& rect, SDL_Color c) {
    if (c.a == 0) return;
    const SDL_Rect at{static_cast<int>(std::lround(rect.x)), static_cast<int>(std::lround(rect.y)),
                      static_cast<int>(std::lround(rect.w)), static_cast<int>(std::lround(rect.h))};
    if (at.w <= 0 || at.h <= 0) return;
    if (c.a == 255) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
        SDL_RenderFillRect(renderer, &at);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        return;
    }
    // Only the part on the screen needs a picture.
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    SDL_Rect shown{};
    const SDL_Rect screen{0, 0, outW, outH};
    if (!SDL_IntersectRect(&at, &screen, &shown)) return;
    if (SDL_Texture* solid = art.SolidAt(c, shown.w, shown.h)) {
        SDL_SetTextureAlphaMod(solid, c.a);
        SDL_RenderCopy(renderer, solid, nullptr, &shown);
        return;
    }
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer, &shown);
}

// A polygon (convex, or a simple outline such as a star) filled in one colour,
// row by row: the software renderer's triangles blend pixel by pixel through a
// slow general path, its filled rows several times faster. A pixel is filled
// when its centre lies inside (even-odd rule).
void FillPolygon(SDL_Renderer* renderer, const std::vector<SDL_FPoint>& points, Color color) {
    if (points.size() < 3) return;
    const SDL_Color c = ToSdl(color);
    if (c.a == 0) return;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    float top = points.front().y, bottom = top;
    for (const SDL_FPoint& p : points) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    const int firstRow = std::max(0, static_cast<int>(std::ceil(top - 0.5f)));
    const int lastRow = std::min(outH - 1, static_cast<int>(std::floor(bottom - 0.5f)));
    std::vector<SDL_Rect> rows;
    std::vector<float> crossings;
    for (int y = firstRow; y <= lastRow; ++y) {
        const float cy = static_cast<float>(y) + 0.5f;
        crossings.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const SDL_FPoint& a = points[i];
            const SDL_FPoint& b = points[(i + 1) % points.size()];
            if ((a.y <= cy && cy < b.y) || (b.y <= cy && cy < a.y))
                crossings.push_back(a.x + (cy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const int from = std::max(0, static_cast<int>(std::ceil(crossings[i] - 0.5f)));
            const int to = std::min(outW, static_cast<int>(std::ceil(crossings[i + 1] - 0.5f)));
            if (to > from) rows.push_back({from, y, to - from, 1});
        }
    }
    if (rows.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRects(renderer, rows.data(), static_cast<int>(rows.size()));
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

void DrawLabel(SDL_Renderer* renderer, ArtLibrary& art, const std::string& text, SDL_FPoint centre, int pixelSize,
               Color color) {
    const auto label = art.Text(text, pixelSize, 0);
    if (!label.texture) return;
    const SDL_Color c = ToSdl(color);
    SDL_SetTextureColorMod(label.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(label.texture, c.a);
    const SDL_FRect dst{centre.x - label.width / 2.0f, centre.y - label.height / 2.0f, static_cast<float>(label.width),
                        static_cast<float>(label.height)};
    SDL_RenderCopyF(renderer, label.texture, nullptr, &dst);
}

// Where a camera shows the world: world units to SDL pixels.
struct View {
    float cx, cy, pixelsPerUnit, width, height;
    SDL_FPoint ToScreen(Vector3 world) const {
        return {width / 2 + (world.x - cx) * pixelsPerUnit, height / 2 - (world.y - cy) * pixelsPerUnit};
    }
};

bool Shows(const Camera& camera, const SceneObject& object) {
    const int layer = object.layer();
    if (layer < 0 || layer > 31) return false;
    return (static_cast<std::uint32_t>(camera.cullingMask) >> layer) & 1u;
}

// The sprite's name; a renderer without a sprite goes by its object's name
// (without the "(Clone)" of copies), so placeholder art can stand in for it.
std::string PictureName(const SpriteRenderer& sprite) {
    if (sprite.sprite) return sprite.sprite->name();
    std::string name = sprite.sceneObject().name();
    constexpr std::string_view clone = "(Clone)";
    while (name.size() >= clone.size() && name.compare(name.size() - clone.size(), clone.size(), clone) == 0)
        name.resize(name.size() - clone.size());
    return name;
}

void DrawSprite(SDL_Renderer* renderer, ArtLibrary& art, const View& view, const SpriteRenderer& sprite) {
    const Transform& t = sprite.transform();
    const Vector3 scale = t.lossyScale();
    const std::string name = PictureName(sprite);
    static const std::shared_ptr<Texture> none;
    const auto& texture = sprite.sprite ? sprite.sprite->texture() : none;
    const float unitsW = texture ? texture->width() / PixelsPerUnit : 1.0f;
    const float unitsH = texture ? texture->height() / PixelsPerUnit : 1.0f;
    const float w = unitsW * std::abs(scale.x) * view.pixelsPerUnit;
    const float h = unitsH * std::abs(scale.y) * view.pixelsPerUnit;
    if (w <= 0 || h <= 0) return;
    const SDL_FPoint centre = view.ToScreen(t.position());
    // SDL turns clockwise on a y-down screen; the engine's z angle turns anticlockwise.
    const double angle = -t.eulerAngles().z;
    if (SDL_Texture* picture = art.Picture(name)) {
        const SDL_Color c = ToSdl(sprite.color);
        SDL_SetTextureColorMod(picture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(picture, c.a);
        int flip = SDL_FLIP_NONE;
        if (sprite.flipX != (scale.x < 0)) flip |= SDL_FLIP_HORIZONTAL;
        if (sprite.flipY != (scale.y < 0)) flip |= SDL_FLIP_VERTICAL;
        const SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
        // The plain copy when nothing turns: the software renderer's turning
        // path makes a scaled copy of the picture first.
        if (flip == SDL_FLIP_NONE && std::abs(angle) < 1e-3) {
            const SDL_Rect at{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                              static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
            if (SDL_Texture* sized = art.PictureAt(name, at.w, at.h)) {
                SDL_SetTextureColorMod(sized, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(sized, c.a);
                const bool plain = c.a == 255 && art.IsOpaque(name);
                SDL_SetTextureBlendMode(sized, plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_RenderCopy(renderer, sized, nullptr, &at);
            } else {
                SDL_RenderCopyF(renderer, picture, nullptr, &dst);
            }
        } else
            SDL_RenderCopyExF(renderer, picture, nullptr, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    const double radians = angle * std::numbers::pi / 180;
    const float cs = static_cast<float>(std::cos(radians)), sn = static_cast<float>(std::sin(radians));
    std::vector<SDL_FPoint> corners;
    for (const auto& [dx, dy] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) {
        const float x = dx * w, y = dy * h;
        corners.push_back({centre.x + x * cs - y * sn, centre.y + x * sn + y * cs});
    }
    FillPolygon(renderer, corners, sprite.color);
    const float lightness = sprite.color.r * 0.3f + sprite.color.g * 0.59f + sprite.color.b * 0.11f;
    DrawLabel(renderer, art, name, centre, 14,
              lightness > 0.5f ? Color{0, 0, 0, 1} : Color{1, 1, 1, 1});
}

void DrawTrigger(SDL_Renderer* renderer, const View& view, const Collider2D& collider) {
    std::vector<Vector2> outline;
    collider.LocalOutline(outline);
    if (outline.size() < 3) return;
    const Transform& t = collider.transform();
    std::vector<SDL_FPoint> points;
    points.reserve(outline.size());
    for (const Vector2& p : outline)
        points.push_back(view.ToScreen(t.TransformPoint({p.x + collider.offset.x, p.y + collider.offset.y, 0})));
    FillPolygon(renderer, points, TriggerColor);
}

// The canvas's rectangle on the screen: its reference size fitted and centred.
struct CanvasPlacement {
    Vector3 origin;   // the canvas object's world position
    Rect own;         // the canvas rectangle around that origin, in canvas units
    float scale = 1;  // canvas units to pixels
    float offsetX = 0, offsetY = 0;
    float outputHeight = 0;

    SDL_FRect ToScreen(Vector3 position, Rect rect) const {
        const float lx = position.x - origin.x + rect.x - own.x;
        const float ly = position.y - origin.y + rect.y - own.y;
        return {offsetX + lx * scale, outputHeight - (offsetY + (ly + rect.height) * scale), rect.width * scale,
                rect.height * scale};
    }
};

CanvasPlacement Place(const SceneObject& canvas, float width, float height) {
    CanvasPlacement p;
    p.origin = canvas.transform().position();
    p.outputHeight = height;
    const auto* rt = canvas.GetComponent<RectTransform>();
    const Rect own = rt ? rt->rect() : Rect{};
    if (own.width > 0 && own.height > 0) {
        p.own = own;
        p.scale = std::min(width / own.width, height / own.height);
    } else {
        p.own = {-width / 2, -height / 2, width, height};
        p.scale = 1;
    }
    p.offsetX = (width - p.own.width * p.scale) / 2;
    p.offsetY = (height - p.own.height * p.scale) / 2;
    return p;
}

void VisitTree(const SceneObject& object, const CanvasPlacement* placement, float alpha, float width, float height,
               const std::function<void(const SceneDrawer::UiElement&)>& visit) {
    if (!object.activeInHierarchy()) return;
    std::optional<CanvasPlacement> own;
    if (!placement) {
        if (const auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->enabled()) {
            own = Place(object, width, height);
            placement = &*own;
        }
    }
    if (const auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled())
        alpha = group->ignoreParentGroups ? group->alpha() : alpha * group->alpha();
    if (placement) {
        if (const auto* rt = object.GetComponent<RectTransform>())
            visit({const_cast<SceneObject*>(&object), placement->ToScreen(object.transform().position(), rt->rect()),
                   alpha, placement->scale});
    }
    const Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i)
        VisitTree(t.GetChild(i)->sceneObject(), placement, alpha, width, height, visit);
}

// Which way a filled image shows its part: the rectangle cut, or a fan for radial fills.
void DrawImage(SDL_Renderer* renderer, ArtLibrary& art, const Image& image, const SDL_FRect& rect, Color color) {
    SDL_Texture* picture = image.sprite ? art.Picture(image.sprite->name()) : nullptr;
    const SDL_Color c = ToSdl(color);
    const float fill = image.type == Image::Type::Filled ? image.fillAmount() : 1.0f;
    if (fill <= 0) return;
    const bool radial = image.type == Image::Type::Filled && image.fillMethod != Image::FillMethod::Horizontal &&
                        image.fillMethod != Image::FillMethod::Vertical;
    if (radial && fill < 1) {
        // From the top, round the middle: the points of the covered arc on the rectangle's circle.
        const float cx = rect.x + rect.w / 2, cy = rect.y + rect.h / 2;
        std::vector<SDL_Vertex> v;
        auto at = [&](float px, float py) {
            const float u = (px - rect.x) / rect.w, w = (py - rect.y) / rect.h;
            v.push_back({{px, py}, c, {u, w}});
        };
        at(cx, cy);
        const int steps = std::max(2, static_cast<int>(std::ceil(48 * fill)));
        for (int i = 0; i <= steps; ++i) {
            const double a = 2 * std::numbers::pi * fill * i / steps * (image.fillClockwise ? 1 : -1);
            const float px = cx + static_cast<float>(std::sin(a)) * rect.w / 2;
            const float py = cy - static_cast<float>(std::cos(a)) * rect.h / 2;
            at(std::clamp(px, rect.x, rect.x + rect.w), std::clamp(py, rect.y, rect.y + rect.h));
        }
        std::vector<int> idx;
        for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
        SDL_RenderGeometry(renderer, picture, v.data(), static_cast<int>(v.size()), idx.data(),
                           static_cast<int>(idx.size()));
        return;
    }
    SDL_FRect dst = rect;
    SDL_Rect src{0, 0, 0, 0};
    int tw = 0, th = 0;
    if (picture) SDL_QueryTexture(picture, nullptr, nullptr, &tw, &th);
    src = {0, 0, tw, th};
    if (fill < 1 && image.fillMethod == Image::FillMethod::Horizontal) {
        dst.w = rect.w * fill;
        if (image.fillOrigin == 1) dst.x = rect.x + rect.w - dst.w;
        src.w = static_cast<int>(tw * fill);
        if (image.fillOrigin == 1) src.x = tw - src.w;
    } else if (fill < 1 && image.fillMethod == Image::FillMethod::Vertical) {
        dst.h = rect.h * fill;
        if (image.fillOrigin != 1) dst.y = rect.y + rect.h - dst.h;  // from the bottom
        src.h = static_cast<int>(th * fill);
        if (image.fillOrigin != 1) src.y = th - src.h;
    }
    if (picture) {
        if (fill >= 1) {
            const SDL_Rect at{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                              static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h))};
            if (SDL_Texture* sized = art.PictureAt(image.sprite->name(), at.w, at.h)) picture = sized, src = {0, 0, at.w, at.h};
        }
        SDL_SetTextureColorMod(picture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(picture, c.a);
        SDL_RenderCopyF(renderer, picture, &src, &dst);
        return;
    }
    FillRect(renderer, art, dst, c);
}

void DrawText(SDL_Renderer* renderer, ArtLibrary& art, const TextLayout& layout, Color color) {
    const SDL_Color c = ToSdl(color);
    for (const TextLayout::Line& line : layout.lines) {
        const auto drawn = art.Text(line.text, layout.pixelSize, 0);
        if (!drawn.texture) continue;
        SDL_SetTextureColorMod(drawn.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(drawn.texture, c.a);
        const SDL_Rect dst{static_cast<int>(line.rect.x), static_cast<int>(line.rect.y), drawn.width, drawn.height};
        SDL_RenderCopy(renderer, drawn.texture, nullptr, &dst);
    }
}

}  // namespace

int SceneDrawer::OutputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SceneDrawer::OutputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SceneDrawer::Draw(const SceneObject* pressed) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    DrawWorld();
    DrawUi(pressed);
    art_->EndFrame();
    texts_.EndFrame();
}

void SceneDrawer::DrawWorld() {
    const auto objects = Engine::Instance().Objects();
    std::vector<const Camera*> cameras;
    std::vector<const SpriteRenderer*> sprites;
    std::vector<const Collider2D*> triggers;
    for (const SceneObject* o : objects) {
        if (!o->activeInHierarchy()) continue;
        for (const Component* c : o->GetAllComponents()) {
            if (!c->enabled()) continue;
            if (const auto* camera = dynamic_cast<const Camera*>(c))
                cameras.push_back(camera);
            else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(c))
                sprites.push_back(sprite);
            else if (const auto* polygon = dynamic_cast<const PolygonCollider2D*>(c);
                     polygon && polygon->isTrigger && polygon->takesPart())
                triggers.push_back(polygon);
        }
    }
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    std::stable_sort(sprites.begin(), sprites.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->transform().position().y > b->transform().position().y;
    });
    const float width = static_cast<float>(OutputWidth()), height = static_cast<float>(OutputHeight());
    const SDL_Color clear = cameras.empty() ? SDL_Color{0, 0, 0, 255} : ToSdl(cameras.front()->backgroundColor);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);
    for (const Camera* camera : cameras) {
        if (camera->orthographicSize <= 0 || height <= 0) continue;
        const Vector3 at = camera->transform().position();
        const View view{at.x, at.y, height / (2 * camera->orthographicSize), width, height};
        for (const SpriteRenderer* sprite : sprites)
            if (Shows(*camera, sprite->sceneObject())) DrawSprite(renderer_, *art_, view, *sprite);
        for (const Collider2D* trigger : triggers)
            if (Shows(*camera, trigger->sceneObject())) DrawTrigger(renderer_, view, *trigger);
    }
}

void SceneDrawer::VisitUi(const std::function<void(const UiElement&)>& visit) const {
    const float width = static_cast<float>(OutputWidth()), height = static_cast<float>(OutputHeight());
    // The scenes' canvases first, then those of the objects that outlive scene loads (the app's popups and
    // overlays), so a popup is drawn over, and takes the clicks before, any scene's HUD.
    const auto roots = Engine::Instance().RootObjects();
    for (const bool persistent : {false, true})
        for (const SceneObject* root : roots)
            if (root->isPersistent() == persistent) VisitTree(*root, nullptr, 1, width, height, visit);
}

void SceneDrawer::DrawUi(const SceneObject* pressed) {
    VisitUi([&](const UiElement& e) {
        const SceneObject& o = *e.object;
        const auto* selectable = o.GetComponent<Selectable>();
        float shade = 1, fade = 1;
        if (selectable && selectable->enabled()) {
            if (!selectable->IsInteractable()) fade = 0.5f;
            else if (pressed == &o) shade = PressedShade;
        }
        auto tone = [&](Color c) { return Color{c.r * shade, c.g * shade, c.b * shade, c.a * e.alpha * fade}; };
        if (const auto* image = o.GetComponent<Image>(); image && image->enabled())
            DrawImage(renderer_, *art_, *image, e.rect, tone(image->color));
        if (const auto* text = o.GetComponent<Text>(); text && text->enabled())
            DrawText(renderer_, *art_, texts_.LayOut(*text, e.rect, e.scale), tone(text->color));
    });
}

TextLayout SceneDrawer::LayOutText(const UiElement& element) const {
    const auto* text = element.object->GetComponent<Text>();
    if (!text || text->text.empty()) return {};
    return texts_.LayOut(*text, element.rect, element.scale);
}

SceneObject* SceneDrawer::UiTargetAt(Vector2 screenPoint, float* scale) const {
    const float height = static_cast<float>(OutputHeight());
    const SDL_FPoint p{screenPoint.x, height - screenPoint.y};
    SceneObject* top = nullptr;
    VisitUi([&](const UiElement& e) {
        const auto* image = e.object->GetComponent<Image>();
        const auto* text = e.object->GetComponent<Text>();
        const bool graphic = (image && image->enabled() && image->raycastTarget) || (text && text->enabled());
        if (!graphic) return;
        if (p.x < e.rect.x || p.x > e.rect.x + e.rect.w || p.y < e.rect.y || p.y > e.rect.y + e.rect.h) return;
        if (UiPointer::IsReachable(*e.object)) {
            top = e.object;
            if (scale) *scale = e.scale;
        }
    });
    return top;
}

}  // namespace engine::window
