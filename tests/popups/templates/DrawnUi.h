#pragma once
// What an open popup looks like to the player: the window's own drawer lays
// the UI out on a 1080x1920 software canvas (no display needed) and this
// reports what a player would see wrong with the elements below one object:
//   - nothing drawn: the object has no rectangle on the canvas, or no image
//     of it as large as a frame (a twentieth of the window): a popup that
//     blocks input while showing nothing;
//   - a drawn element outside the window, or outside the nearest image
//     above it (its frame), in what its scroll views and masks let be seen;
//   - a text under 24 px on the 1080-wide canvas (24 units of its canvas, the
//     size its best fit chooses where set), a word wider than its box (the
//     drawer keeps words whole, so it would stick out), or lines that
//     overflow the box.
// Texts() lists the visible texts in drawing order, as a player reads them.
// HasPicture() tells whether a sprite name has a picture in the art folder.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Image.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "platform/window/ArtLibrary.h"
#include "platform/window/SceneDrawer.h"

namespace Zintar::testing {

class DrawnUi {
public:
    static constexpr int Width = 1080, Height = 1920;
    static constexpr float MinTextPixels = 24;

    DrawnUi() {
        TTF_Init();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        const char* content = std::getenv("ZINTAR_CONTENT_DIR");
        art_ = std::make_unique<engine::window::ArtLibrary>(
            renderer_, content ? std::filesystem::path(content) / "art" : std::filesystem::path());
        drawer_ = std::make_unique<engine::window::SceneDrawer>(renderer_, *art_);
    }
    ~DrawnUi() {
        drawer_.reset();
        art_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        TTF_Quit();
    }
    DrawnUi(const DrawnUi&) = delete;
    DrawnUi& operator=(const DrawnUi&) = delete;

    bool ready() const { return renderer_ && art_->hasFont(); }

    // What Faults() looks at beyond the texts.
    struct Checks {
        bool frame;      // a frame of the root is drawn
        bool placement;  // parts inside the window and their frames
    };

    std::vector<std::string> Faults(const engine::SceneObject& root) const { return Faults(root, Checks{true, true}); }
    std::vector<std::string> Faults(const engine::SceneObject& root, Checks checks) const {
        std::vector<std::string> faults;
        const auto elements = Elements(root);
        bool drawn = false;
        for (const auto& e : elements) {
            const auto* image = e.object->GetComponent<engine::Image>();
            const auto* text = e.object->GetComponent<engine::Text>();
            const bool showsImage = image && image->enabled() && image->color.a > 0 && e.alpha > 0;
            const bool showsText = text && text->enabled() && !text->text.empty() && text->color.a > 0 && e.alpha > 0;
            if (!showsImage && !showsText) continue;
            if (showsImage && e.rect.w * e.rect.h >= Width * Height / 20.0f) drawn = true;
            SDL_FRect shown = e.rect;
            if (showsText) {
                const std::string where = Path(*e.object, root) + " \"" + text->text + "\"";
                // The size rule is in canvas units (a pixel of the 1080-wide popup canvas, the best fit's
                // choice where set); the fit is measured in the pixels the drawer lays the lines out in.
                const auto layout = drawer_->LayOutText(e);
                if (layout.size < MinTextPixels)
                    faults.push_back(where + ": " + Number(layout.size) + " px, under " + Number(MinTextPixels));
                float bottom = e.rect.y;
                bool first = true;
                for (const auto& line : layout.lines) {
                    if (line.rect.w > e.rect.w + 1)
                        faults.push_back(where + ": the line \"" + line.text + "\" (" + Number(line.rect.w) +
                                         " px) is wider than its " + Number(e.rect.w) + " px box");
                    bottom = line.rect.y + line.rect.h;
                    shown = first ? line.rect : Union(shown, line.rect);
                    first = false;
                }
                if (bottom > e.rect.y + e.rect.h + 1 || (!layout.lines.empty() && layout.lines.front().rect.y < e.rect.y - 1))
                    faults.push_back(where + ": its " + std::to_string(layout.lines.size()) + " lines (" +
                                     std::to_string(layout.lineHeight) + " px each) overflow its " + Number(e.rect.w) +
                                     "x" + Number(e.rect.h) + " px box");
            }
            if (!checks.placement) continue;
            // What a scroll view or mask above it hides is not seen.
            if (e.clipped) {
                shown = Intersect(shown, e.clip);
                if (shown.w <= 0 || shown.h <= 0) continue;
            }
            const std::string name = Path(*e.object, root);
            if (!Inside(shown, SDL_FRect{0, 0, Width, Height}))
                faults.push_back(name + ": drawn outside the window at " + Describe(shown));
            if (const auto* frame = FrameOf(*e.object, elements); frame && !Inside(shown, frame->rect))
                faults.push_back(name + ": drawn at " + Describe(shown) + ", outside its frame " +
                                 Path(*frame->object, root) + " at " + Describe(frame->rect));
        }
        if (checks.frame && !drawn) faults.push_back(root.name() + ": no frame of it is drawn");
        return faults;
    }

    // Whether an image whose sprite has this name is drawn as a picture (not a plain colour).
    bool HasPicture(const std::string& sprite) const { return art_->Picture(sprite) != nullptr; }

    std::vector<std::string> Texts(const engine::SceneObject& root) const {
        std::vector<std::string> texts;
        for (const auto& e : Elements(root)) {
            const auto* text = e.object->GetComponent<engine::Text>();
            if (text && text->enabled() && !text->text.empty() && e.alpha > 0) texts.push_back(text->text);
        }
        return texts;
    }

private:
    std::vector<engine::window::SceneDrawer::UiElement> Elements(const engine::SceneObject& root) const {
        std::vector<engine::window::SceneDrawer::UiElement> found;
        drawer_->VisitUi([&](const engine::window::SceneDrawer::UiElement& e) {
            if (e.object == &root || e.object->transform().IsChildOf(root.transform())) found.push_back(e);
        });
        return found;
    }
    // The nearest object above that is drawn as an image, among the laid-out elements.
    static const engine::window::SceneDrawer::UiElement* FrameOf(
        const engine::SceneObject& object, const std::vector<engine::window::SceneDrawer::UiElement>& elements) {
        for (const auto* up = object.transform().parent(); up; up = up->parent())
            for (const auto& e : elements)
                if (&e.object->transform() == up) {
                    const auto* image = e.object->GetComponent<engine::Image>();
                    if (image && image->enabled() && image->color.a > 0) return &e;
                }
        return nullptr;
    }
    static SDL_FRect Intersect(const SDL_FRect& a, const SDL_FRect& b) {
        const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
        return {x, y, std::min(a.x + a.w, b.x + b.w) - x, std::min(a.y + a.h, b.y + b.h) - y};
    }
    static SDL_FRect Union(const SDL_FRect& a, const SDL_FRect& b) {
        const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
        return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
    }
    static bool Inside(const SDL_FRect& a, const SDL_FRect& b) {
        return a.x >= b.x - 1 && a.y >= b.y - 1 && a.x + a.w <= b.x + b.w + 1 && a.y + a.h <= b.y + b.h + 1;
    }
    static std::string Number(float v) { return std::to_string(static_cast<int>(std::lround(v))); }
    static std::string Describe(const SDL_FRect& r) {
        return "(" + Number(r.x) + "," + Number(r.y) + " " + Number(r.w) + "x" + Number(r.h) + ")";
    }
    static std::string Path(const engine::SceneObject& object, const engine::SceneObject& root) {
        std::string path = object.name();
        for (const auto* up = object.transform().parent(); up && &up->sceneObject() != &root; up = up->parent())
            path = up->sceneObject().name() + "/" + path;
        return path;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<engine::window::ArtLibrary> art_;
    std::unique_ptr<engine::window::SceneDrawer> drawer_;
};

}  // namespace Zintar::testing
