/*
 * Draws the engine's scene by recording it and replaying what differs. Draw records the world,
 * then the UI, into one of two DrawLists, compares it with the list of the frame before, and
 * replays the new list into each changed area. The lists then swap roles, so the recording must
 * come out the same for an unchanged scene. DrawUi and UiTargetAt share one walk of the UI tree,
 * VisitUi, which settles each element's pixel rectangle, opacity and clip, so clicks are tested
 * against the same layout and stacking that is drawn.
 */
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
#include "platform/engine/Mask.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/UiPointer.h"

namespace engine::window {

namespace {

// Texture pixels to one world unit at scale 1: a picture 200 pixels wide covers 2 units.
constexpr float PixelsPerUnit = 100;
// The watcher's cones: warm and see-through, over the room and its people.
constexpr Color TriggerColor{1.0f, 0.85f, 0.2f, 0.38f};
// Multiplies the red, green and blue of a held control; its alpha stays.
constexpr float PressedShade = 0.7f;

// Clamped before scaling, so a colour outside 0 to 1 saturates instead of wrapping round in the
// byte; 0.38 gives 97.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// A rectangle in one colour. Opaque, a plain fill; translucent, a copy of a
// solid picture with the colour's alpha: the software renderer blends a whole
// picture by one alpha several times faster than it blends a filled rectangle.
void FillRect(DrawList& list, ArtLibrary& art, const SDL_FRect& rect, SDL_Color c) {
    if (c.a == 0) return;
    const SDL_Rect at{static_cast<int>(std::lround(rect.x)), static_cast<int>(std::lround(rect.y)),
                      static_cast<int>(std::lround(rect.w)), static_cast<int>(std::lround(rect.h))};
    // A side shorter than half a pixel rounds to 0 and the rectangle is not recorded.
    if (at.w <= 0 || at.h <= 0) return;
    if (c.a == 255) {
        list.FillRect(at, c, SDL_BLENDMODE_NONE);
        return;
    }
    // Only the part on the screen needs a picture.
    SDL_Rect shown{};
    const SDL_Rect screen{0, 0, list.width(), list.height()};
    if (!SDL_IntersectRect(&at, &screen, &shown)) return;
    if (SDL_Texture* solid = art.SolidAt(c, shown.w, shown.h)) {
        // The picture already has the colour, so the tint is white and contributes the alpha
        // alone.
        list.Copy(solid, nullptr, shown, {255, 255, 255, c.a}, SDL_BLENDMODE_BLEND);
        return;
    }
    // Without a solid picture the blended fill gives the colour instead.
    list.FillRect(shown, c, SDL_BLENDMODE_BLEND);
}

// A polygon (convex, or a simple outline such as a star) filled in one colour,
// row by row: the software renderer's triangles blend pixel by pixel through a
// slow general path, its filled rows several times faster. A pixel is filled
// when its centre lies inside (even-odd rule).
void FillPolygon(DrawList& list, const std::vector<SDL_FPoint>& points, Color color) {
    if (points.size() < 3) return;
    const SDL_Color c = ToSdl(color);
    if (c.a == 0) return;
    const int outW = list.width(), outH = list.height();
    float top = points.front().y, bottom = top;
    for (const SDL_FPoint& p : points) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    // Rows are chosen by their centres: a top of 10.2 starts at row 10 (centre 10.5), a bottom of
    // 12.6 ends at row 12 (centre 12.5). The output's bounds limit the loop for shapes reaching
    // far outside.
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
            // Each edge includes its upper end and excludes its lower one, so a corner shared by
            // two edges running the same way is crossed once. A level edge meets neither
            // condition, which also keeps the division from a zero height.
            if ((a.y <= cy && cy < b.y) || (b.y <= cy && cy < a.y))
                crossings.push_back(a.x + (cy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(crossings.begin(), crossings.end());
        // Sorted crossings pair up as entry and exit, so a star's row can hold several separate
        // spans.
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // The first pixel is included and the end is not: crossings at 10.2 and 14.6 give 10
            // and 15, filling pixels 10 to 14. Shapes meeting at one edge therefore do not both
            // fill a pixel there.
            const int from = std::max(0, static_cast<int>(std::ceil(crossings[i] - 0.5f)));
            const int to = std::min(outW, static_cast<int>(std::ceil(crossings[i + 1] - 0.5f)));
            if (to > from) rows.push_back({from, y, to - from, 1});
        }
    }
    // The spans do not overlap, so a translucent colour is blended once per pixel.
    list.FillRects(rows, c, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void DrawLabel(DrawList& list, ArtLibrary& art, const std::string& text, SDL_FPoint centre, int pixelSize,
               Color color) {
    const auto label = art.Text(text, pixelSize, 0);
    // A text that yields no texture leaves no label.
    if (!label.texture) return;
    const SDL_FRect dst{centre.x - label.width / 2.0f, centre.y - label.height / 2.0f, static_cast<float>(label.width),
                        static_cast<float>(label.height)};
    list.CopyF(label.texture, nullptr, dst, ToSdl(color), SDL_BLENDMODE_BLEND);
}

// Where a camera shows the world: world units to SDL pixels.
struct View {
    // The camera's centre in world units, then the zoom and the output size in pixels.
    float cx, cy, pixelsPerUnit, width, height;
    // The camera's centre lands mid-output and y is turned over: at 60 pixels a unit in a 600
    // pixel high output, a point 1 unit above the centre is at y 240.
    SDL_FPoint ToScreen(Vector3 world) const {
        return {width / 2 + (world.x - cx) * pixelsPerUnit, height / 2 - (world.y - cy) * pixelsPerUnit};
    }
};

// Bit n of the culling mask stands for layer n, so a mask of 5 shows layers 0 and 2. Layers
// outside 0 to 31 are refused first, since such a shift would be undefined.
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
    // Repeated, because a copy of a copy carries the suffix twice: "Box(Clone)(Clone)" becomes
    // "Box".
    while (name.size() >= clone.size() && name.compare(name.size() - clone.size(), clone.size(), clone) == 0)
        name.resize(name.size() - clone.size());
    return name;
}

// Draws the sprite's picture if the art library has one, otherwise a turned rectangle in the
// sprite's colour with its name on it. Both use the same size and centre, so placeholder and
// picture cover the same place.
void DrawSprite(DrawList& list, ArtLibrary& art, const View& view, const SpriteRenderer& sprite) {
    const Transform& t = sprite.transform();
    const Vector3 scale = t.lossyScale();
    const std::string name = PictureName(sprite);
    static const std::shared_ptr<Texture> none;
    const auto& texture = sprite.sprite ? sprite.sprite->texture() : none;
    // Without a texture the sprite counts as one unit square.
    const float unitsW = texture ? texture->width() / PixelsPerUnit : 1.0f;
    const float unitsH = texture ? texture->height() / PixelsPerUnit : 1.0f;
    // A 200 pixel texture at scale 1.5 and 60 pixels a unit is 2 * 1.5 * 60 = 180 pixels wide. The
    // sign of the scale is dropped here and returns as a mirroring below.
    const float w = unitsW * std::abs(scale.x) * view.pixelsPerUnit;
    const float h = unitsH * std::abs(scale.y) * view.pixelsPerUnit;
    if (w <= 0 || h <= 0) return;
    const SDL_FPoint centre = view.ToScreen(t.position());
    // SDL turns clockwise on a y-down screen; the engine's z angle turns anticlockwise.
    const double angle = -t.eulerAngles().z;
    if (SDL_Texture* picture = art.Picture(name)) {
        const SDL_Color c = ToSdl(sprite.color);
        int flip = SDL_FLIP_NONE;
        // A negative scale mirrors too, so it and the sprite's own flip cancel when both are set.
        if (sprite.flipX != (scale.x < 0)) flip |= SDL_FLIP_HORIZONTAL;
        if (sprite.flipY != (scale.y < 0)) flip |= SDL_FLIP_VERTICAL;
        const SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
        // The plain copy when nothing turns: the software renderer's turning
        // path makes a scaled copy of the picture first.
        if (flip == SDL_FLIP_NONE && std::abs(angle) < 1e-3) {
            const SDL_Rect at{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                              static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
            // Asking for the picture at its exact size on screen makes the copy one pixel to one;
            // with none, the original is scaled as it is drawn.
            if (SDL_Texture* sized = art.PictureAt(name, at.w, at.h)) {
                // With full alpha and an opaque picture, blending would give the same pixels, so
                // they are overwritten.
                const bool plain = c.a == 255 && art.IsOpaque(name);
                list.Copy(sized, nullptr, at, c, plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            } else {
                list.CopyF(picture, nullptr, dst, c, SDL_BLENDMODE_BLEND);
            }
        } else
            list.CopyEx(picture, dst, angle, static_cast<SDL_RendererFlip>(flip), c, SDL_BLENDMODE_BLEND);
        return;
    }
    const double radians = angle * std::numbers::pi / 180;
    const float cs = static_cast<float>(std::cos(radians)), sn = static_cast<float>(std::sin(radians));
    std::vector<SDL_FPoint> corners;
    // The corners go round in order; a crossed order would make the outline a bow tie under the
    // even-odd rule.
    for (const auto& [dx, dy] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) {
        const float x = dx * w, y = dy * h;
        corners.push_back({centre.x + x * cs - y * sn, centre.y + x * sn + y * cs});
    }
    FillPolygon(list, corners, sprite.color);
    // A weighted brightness picks the label's colour: yellow gives 0.89 and a black label, blue
    // 0.11 and a white one.
    const float lightness = sprite.color.r * 0.3f + sprite.color.g * 0.59f + sprite.color.b * 0.11f;
    DrawLabel(list, art, name, centre, 14,
              lightness > 0.5f ? Color{0, 0, 0, 1} : Color{1, 1, 1, 1});
}

void DrawTrigger(DrawList& list, const View& view, const Collider2D& collider) {
    std::vector<Vector2> outline;
    collider.LocalOutline(outline);
    if (outline.size() < 3) return;
    const Transform& t = collider.transform();
    std::vector<SDL_FPoint> points;
    points.reserve(outline.size());
    // The offset is added before the transform, so it turns and scales with the object.
    for (const Vector2& p : outline)
        points.push_back(view.ToScreen(t.TransformPoint({p.x + collider.offset.x, p.y + collider.offset.y, 0})));
    FillPolygon(list, points, TriggerColor);
}

// The canvas's rectangle on the screen: its reference size fitted and centred.
struct CanvasPlacement {
    Vector3 origin;   // the canvas object's world position
    Rect own;         // the canvas rectangle around that origin, in canvas units
    float scale = 1;  // canvas units to pixels
    float offsetX = 0, offsetY = 0;
    float outputHeight = 0;

    // Takes an element's world position and its rectangle around that point. On an 800 by 600
    // canvas at scale 1, centred on its origin and filling the output, an element at the origin
    // with rectangle (-50, -20, 100, 40) starts 350 from the left and 280 from the bottom; its top
    // edge is at 320, so SDL's y is 600 - 320 = 280.
    SDL_FRect ToScreen(Vector3 position, Rect rect) const {
        const float lx = position.x - origin.x + rect.x - own.x;
        const float ly = position.y - origin.y + rect.y - own.y;
        return {offsetX + lx * scale, outputHeight - (offsetY + (ly + rect.height) * scale), rect.width * scale,
                rect.height * scale};
    }
};

// The smaller of the two ratios keeps the whole canvas visible: 800 by 600 units on 1600 by 900
// pixels gives min(2, 1.5) = 1.5, and the 400 pixels left over in width become a 200 pixel margin
// on each side.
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
        // Without a usable size the canvas is the output itself, one unit a pixel, with its origin
        // in the middle and no margins.
        p.own = {-width / 2, -height / 2, width, height};
        p.scale = 1;
    }
    p.offsetX = (width - p.own.width * p.scale) / 2;
    p.offsetY = (height - p.own.height * p.scale) / 2;
    return p;
}

SDL_FRect Intersect(const SDL_FRect& a, const SDL_FRect& b) {
    const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    // Rectangles that do not meet give a zero width or height, not a negative one.
    return {x, y, std::max(0.0f, std::min(a.x + a.w, b.x + b.w) - x), std::max(0.0f, std::min(a.y + a.h, b.y + b.h) - y)};
}

// The viewport (SDL pixels) of the scroll view above that moves this content, if it is one.
std::optional<SDL_FRect> ViewportOf(const SceneObject& content, const CanvasPlacement& placement) {
    const auto* rt = content.GetComponent<RectTransform>();
    for (const Transform* up = content.transform().parent(); up && rt; up = up->parent()) {
        const auto* scroll = up->sceneObject().GetComponent<ScrollRect>();
        // A scroll view that moves some other object is passed over and the search goes on
        // upwards, so an item inside the content gets no viewport of its own here; it inherits the
        // clip from the content's visit.
        if (!scroll || !scroll->enabled() || scroll->content.Get() != rt) continue;
        const RectTransform* viewport = scroll->viewport.Get();
        // A scroll view without a viewport clips to its own rectangle.
        if (!viewport) viewport = up->sceneObject().GetComponent<RectTransform>();
        if (viewport) return placement.ToScreen(viewport->transform().position(), viewport->rect());
    }
    return std::nullopt;
}

// Visits a parent before its children and siblings in order, which is the painting order: what is
// visited later lies on top. Placement, alpha and clip are handed down by value or pointer, so a
// change made for one branch does not reach its siblings.
void VisitTree(const SceneObject& object, const CanvasPlacement* placement, float alpha, const SDL_FRect& clip,
               bool clipped, float width, float height, const std::function<void(const SceneDrawer::UiElement&)>& visit) {
    // An inactive object ends the walk for everything below it.
    if (!object.activeInHierarchy()) return;
    std::optional<CanvasPlacement> own;
    // The outermost enabled canvas places the whole tree; a canvas nested in it keeps that
    // placement. The pointer refers to this call's own local, which outlives the recursion below.
    if (!placement) {
        if (const auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->enabled()) {
            own = Place(object, width, height);
            placement = &*own;
        }
    }
    // Groups multiply on the way down: 0.5 inside 0.5 gives 0.25, while a group ignoring its
    // parents starts again from its own alpha.
    if (const auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled())
        alpha = group->ignoreParentGroups ? group->alpha() : alpha * group->alpha();
    SDL_FRect shown = clip;
    bool clippedHere = clipped;
    if (placement) {
        if (const auto* rt = object.GetComponent<RectTransform>()) {
            // A scroll view's content, itself and all below it, is seen only in its viewport.
            if (const auto viewport = ViewportOf(object, *placement)) shown = Intersect(shown, *viewport), clippedHere = true;
            const SDL_FRect rect = placement->ToScreen(object.transform().position(), rt->rect());
            // Visited before its own mask narrows the clip, so a mask is limited by those above it
            // and not by itself. The const is cast away because UiTargetAt returns the object for
            // changing.
            visit({const_cast<SceneObject*>(&object), rect, alpha, placement->scale, shown, clippedHere});
            // A mask's children only inside it.
            if (const auto* mask = object.GetComponent<Mask>(); mask && mask->enabled())
                shown = Intersect(shown, rect), clippedHere = true;
        }
    }
    const Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i)
        VisitTree(t.GetChild(i)->sceneObject(), placement, alpha, shown, clippedHere, width, height, visit);
}

// A sliced picture in nine parts: the corners as they are (a picture pixel a
// canvas unit, shrunk alike where the rectangle is smaller than two borders),
// the edges stretched along, the middle both ways; edges on whole pixels, so
// the parts meet without a seam.
void DrawSliced(DrawList& list, SDL_Texture* picture, const ArtLibrary::Border& b, const SDL_FRect& rect, float scale,
                SDL_Color tint) {
    int tw = 0, th = 0;
    SDL_QueryTexture(picture, nullptr, nullptr, &tw, &th);
    // Borders are picture pixels; times the canvas scale they are screen pixels.
    float left = b.left * scale, right = b.right * scale, top = b.top * scale, bottom = b.bottom * scale;
    // Both sides shrink by one factor: borders of 30 and 30 in a width of 40 become 20 and 20,
    // leaving no middle.
    if (left + right > rect.w) {
        const float f = rect.w / (left + right);
        left *= f, right *= f;
    }
    if (top + bottom > rect.h) {
        const float f = rect.h / (top + bottom);
        top *= f, bottom *= f;
    }
    const auto at = [](float v) { return static_cast<int>(std::lround(v)); };
    // Each inner edge is rounded once and used by the parts on both sides of it.
    const int dx[] = {at(rect.x), at(rect.x + left), at(rect.x + rect.w - right), at(rect.x + rect.w)};
    const int dy[] = {at(rect.y), at(rect.y + top), at(rect.y + rect.h - bottom), at(rect.y + rect.h)};
    const int sx[] = {0, b.left, tw - b.right, tw};
    const int sy[] = {0, b.top, th - b.bottom, th};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const SDL_Rect src{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
            const SDL_Rect dst{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            // A border of 0, or a middle squeezed away, leaves empty parts, which are skipped.
            if (src.w > 0 && src.h > 0 && dst.w > 0 && dst.h > 0) list.Copy(picture, &src, dst, tint, SDL_BLENDMODE_BLEND);
        }
}

// Which way a filled image shows its part: the rectangle cut, or a fan for radial fills.
void DrawImage(DrawList& list, ArtLibrary& art, const Image& image, const SDL_FRect& rect, float scale, Color color) {
    SDL_Texture* picture = image.sprite ? art.Picture(image.sprite->name()) : nullptr;
    const SDL_Color c = ToSdl(color);
    if (picture && image.type == Image::Type::Sliced) {
        // A sliced picture without borders goes on to the plain drawing below.
        if (const auto border = art.BorderOf(image.sprite->name()); border.any()) {
            DrawSliced(list, picture, border, rect, scale, c);
            return;
        }
    }
    // The fill amount counts for filled images alone; other types are drawn whole.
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
        // A full turn would take 48 steps, so a fill of 0.25 takes 12; very small fills still get
        // 2.
        const int steps = std::max(2, static_cast<int>(std::ceil(48 * fill)));
        for (int i = 0; i <= steps; ++i) {
            // Angle 0 is the top middle, and the sign sets the direction round.
            const double a = 2 * std::numbers::pi * fill * i / steps * (image.fillClockwise ? 1 : -1);
            const float px = cx + static_cast<float>(std::sin(a)) * rect.w / 2;
            const float py = cy - static_cast<float>(std::cos(a)) * rect.h / 2;
            // Rounding could put a point just past the rectangle; clamping keeps the texture
            // coordinates within 0 to 1.
            at(std::clamp(px, rect.x, rect.x + rect.w), std::clamp(py, rect.y, rect.y + rect.h));
        }
        std::vector<int> idx;
        // Each triangle joins the centre, point 0, to two neighbouring arc points: (0,1,2),
        // (0,2,3) and so on.
        for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
        list.Geometry(picture, v, idx);
        return;
    }
    SDL_FRect dst = rect;
    SDL_Rect src{0, 0, 0, 0};
    int tw = 0, th = 0;
    if (picture) SDL_QueryTexture(picture, nullptr, nullptr, &tw, &th);
    src = {0, 0, tw, th};
    // Picture and rectangle are cut alike, so the picture is cropped and not squeezed. At fill
    // 0.25 a 200 pixel width shows 50, at the left, or for origin 1 starting 150 pixels in.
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
        // The filled part of the picture scaled once to the whole rectangle:
        // a copy of rows, never a scaled copy, which clipped to a changed
        // area could sample its edge differently from a whole draw.
        const SDL_Rect whole{static_cast<int>(std::lround(rect.x)), static_cast<int>(std::lround(rect.y)),
                             static_cast<int>(std::lround(rect.w)), static_cast<int>(std::lround(rect.h))};
        if (SDL_Texture* sized = art.PictureAt(image.sprite->name(), whole.w, whole.h)) {
            SDL_Rect part{0, 0, whole.w, whole.h};
            if (fill < 1 && image.fillMethod == Image::FillMethod::Horizontal) {
                part.w = static_cast<int>(std::lround(whole.w * fill));
                if (image.fillOrigin == 1) part.x = whole.w - part.w;
            } else if (fill < 1 && image.fillMethod == Image::FillMethod::Vertical) {
                part.h = static_cast<int>(std::lround(whole.h * fill));
                if (image.fillOrigin != 1) part.y = whole.h - part.h;  // from the bottom
            }
            const SDL_Rect at{whole.x + part.x, whole.y + part.y, part.w, part.h};
            if (part.w > 0 && part.h > 0) list.Copy(sized, &part, at, c, SDL_BLENDMODE_BLEND);
            return;
        }
        // Without a picture of the right size, the part cut from the original is scaled into
        // place.
        list.CopyF(picture, &src, dst, c, SDL_BLENDMODE_BLEND);
        return;
    }
    FillRect(list, art, dst, c);
}

void DrawText(DrawList& list, ArtLibrary& art, const TextLayout& layout, Color color) {
    const SDL_Color c = ToSdl(color);
    for (const TextLayout::Line& line : layout.lines) {
        const auto drawn = art.Text(line.text, layout.pixelSize, 0);
        if (!drawn.texture) continue;
        // The size comes from the drawn text and not from the line's rectangle, so the letters are
        // copied unscaled; the position drops its fraction to land on whole pixels.
        const SDL_Rect dst{static_cast<int>(line.rect.x), static_cast<int>(line.rect.y), drawn.width, drawn.height};
        list.Copy(drawn.texture, nullptr, dst, c, SDL_BLENDMODE_BLEND);
    }
}

}  // namespace

// Asked of the renderer on each call, so a resize shows at once; a failed query leaves 0.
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

// Returns the areas it redrew, empty when the frame equals the last. The reference is to a member
// that the next Draw overwrites.
const std::vector<SDL_Rect>& SceneDrawer::Draw(const SceneObject* pressed) {
    DrawList& now = frames_[current_];
    const DrawList& before = frames_[1 - current_];
    now.Reset(OutputWidth(), OutputHeight());
    DrawWorld(now);
    DrawUi(now, pressed);
    // Replaying just the differences relies on the target still holding the previous frame; when
    // that no longer holds, the comparison is skipped and the whole output is one area.
    if (whole_) {
        changed_.clear();
        if (now.width() > 0 && now.height() > 0) changed_.push_back({0, 0, now.width(), now.height()});
        whole_ = false;
    } else {
        changed_ = now.Changes(before);
    }
    // The whole list is replayed for each area, since anything in it may overlap there.
    for (const SDL_Rect& area : changed_) now.Replay(renderer_, area);
    // The list just drawn becomes the one compared with next time, and the older one is recorded
    // over.
    current_ = 1 - current_;
    // After the replay: what it frees was drawn in neither frame.
    art_->EndFrame();
    texts_.EndFrame();
    return changed_;
}

// Collects cameras, sprites and polygon triggers in one pass over the active objects, sorts them,
// then draws the full set once per camera, lower depths first.
void SceneDrawer::DrawWorld(DrawList& list) {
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
    // Stable, so equal depths keep the engine's order; a changing order would show up as a
    // difference between equal frames. The sprites' sort keeps ties the same way.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    std::stable_sort(sprites.begin(), sprites.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // Within one sorting order the higher sprite is drawn first, so one standing lower on the
        // screen covers it.
        return a->transform().position().y > b->transform().position().y;
    });
    const float width = static_cast<float>(OutputWidth()), height = static_cast<float>(OutputHeight());
    // The lowest camera's background clears the output once; later cameras draw over what is
    // there. Without a camera it is black.
    const SDL_Color clear = cameras.empty() ? SDL_Color{0, 0, 0, 255} : ToSdl(cameras.front()->backgroundColor);
    list.Clear(clear);
    for (const Camera* camera : cameras) {
        // A size of 0 would divide by zero in the next step.
        if (camera->orthographicSize <= 0 || height <= 0) continue;
        const Vector3 at = camera->transform().position();
        // The orthographic size is half the visible height: 5 in a 600 pixel high output gives 600
        // / 10 = 60 pixels a unit.
        const View view{at.x, at.y, height / (2 * camera->orthographicSize), width, height};
        for (const SpriteRenderer* sprite : sprites)
            if (Shows(*camera, sprite->sceneObject())) DrawSprite(list, *art_, view, *sprite);
        for (const Collider2D* trigger : triggers)
            if (Shows(*camera, trigger->sceneObject())) DrawTrigger(list, view, *trigger);
    }
}

// Each root starts without a placement, at full alpha and with the whole output as its clip. A
// null placement keeps objects outside a canvas from being visited, though the walk still searches
// their children.
void SceneDrawer::VisitUi(const std::function<void(const UiElement&)>& visit) const {
    const float width = static_cast<float>(OutputWidth()), height = static_cast<float>(OutputHeight());
    // The scenes' canvases first, then those of the objects that outlive scene loads (the app's popups and
    // overlays), so a popup is drawn over, and takes the clicks before, any scene's HUD.
    const auto roots = Engine::Instance().RootObjects();
    for (const bool persistent : {false, true})
        for (const SceneObject* root : roots)
            if (root->isPersistent() == persistent)
                VisitTree(*root, nullptr, 1, SDL_FRect{0, 0, width, height}, false, width, height, visit);
}

void SceneDrawer::DrawUi(DrawList& list, const SceneObject* pressed) {
    VisitUi([&](const UiElement& e) {
        const SceneObject& o = *e.object;
        const auto* selectable = o.GetComponent<Selectable>();
        float shade = 1, fade = 1;
        if (selectable && selectable->enabled()) {
            // A control that cannot be used is faded even while held; the pressed shade is for
            // usable ones.
            if (!selectable->IsInteractable()) fade = 0.5f;
            else if (pressed == &o) shade = PressedShade;
        }
        // The alphas multiply: a colour at 0.8 in a group at 0.5 on an unusable control ends at
        // 0.2.
        auto tone = [&](Color c) { return Color{c.r * shade, c.g * shade, c.b * shade, c.a * e.alpha * fade}; };
        // The edges are whole pixels, so neighbouring views share none.
        const SDL_Rect clip{static_cast<int>(std::lround(e.clip.x)), static_cast<int>(std::lround(e.clip.y)),
                            static_cast<int>(std::lround(e.clip.x + e.clip.w)) - static_cast<int>(std::lround(e.clip.x)),
                            static_cast<int>(std::lround(e.clip.y + e.clip.h)) - static_cast<int>(std::lround(e.clip.y))};
        if (e.clipped && (clip.w <= 0 || clip.h <= 0)) return;
        // Set for each element, also to none, because the list keeps the clip of the element
        // before.
        list.SetClip(e.clipped ? &clip : nullptr);
        const auto* mask = o.GetComponent<Mask>();
        // A hidden mask graphic is left out of the picture, yet the mask still clips its children
        // in VisitTree.
        const bool maskHidden = mask && mask->enabled() && !mask->showMaskGraphic;
        if (const auto* image = o.GetComponent<Image>(); image && image->enabled() && !maskHidden)
            DrawImage(list, *art_, *image, e.rect, e.scale, tone(image->color));
        // After the image, so a text on the same object lies over its background.
        if (const auto* text = o.GetComponent<Text>(); text && text->enabled())
            DrawText(list, *art_, texts_.LayOut(*text, e.rect, e.scale), tone(text->color));
    });
    // Leaves no element's clip in force for whatever is recorded next.
    list.SetClip(nullptr);
}

// Goes through the same text layouts as DrawUi with the same inputs. An element without text gives
// an empty layout.
TextLayout SceneDrawer::LayOutText(const UiElement& element) const {
    const auto* text = element.object->GetComponent<Text>();
    if (!text || text->text.empty()) return {};
    return texts_.LayOut(*text, element.rect, element.scale);
}

// Takes a point in engine coordinates, y up from the bottom. Every hit replaces the one before,
// and the walk follows the painting order, so the last one standing is the topmost.
SceneObject* SceneDrawer::UiTargetAt(Vector2 screenPoint, float* scale) const {
    const float height = static_cast<float>(OutputHeight());
    const SDL_FPoint p{screenPoint.x, height - screenPoint.y};
    SceneObject* top = nullptr;
    VisitUi([&](const UiElement& e) {
        const auto* image = e.object->GetComponent<Image>();
        const auto* text = e.object->GetComponent<Text>();
        // An image takes hits if it is marked as a raycast target; an enabled text takes them
        // without such a mark.
        const bool graphic = (image && image->enabled() && image->raycastTarget) || (text && text->enabled());
        if (!graphic) return;
        if (p.x < e.rect.x || p.x > e.rect.x + e.rect.w || p.y < e.rect.y || p.y > e.rect.y + e.rect.h) return;
        // Unclipped elements carry the whole output as their clip, so a point outside the window
        // hits nothing.
        if (p.x < e.clip.x || p.x > e.clip.x + e.clip.w || p.y < e.clip.y || p.y > e.clip.y + e.clip.h) return;
        // An unreachable element does not replace the hit found below it.
        if (UiPointer::IsReachable(*e.object)) {
            top = e.object;
            // Written on a hit alone, so without one the caller's starting value stays.
            if (scale) *scale = e.scale;
        }
    });
    return top;
}

}  // namespace engine::window
