#pragma once
// Sprites and the component that shows one in the scene. Renderers are
// plain state (nothing is drawn): a test reads what would be shown, its
// colour, facing and sorting order; a disabled renderer shows nothing.
#include <memory>
#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Texture.h"

namespace engine {

// A named picture taken from a texture.
class Sprite {
public:
    Sprite(std::string name, std::shared_ptr<Texture> texture)
        : name_(std::move(name)), texture_(std::move(texture)) {}
    const std::string& name() const { return name_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }

private:
    std::string name_;
    std::shared_ptr<Texture> texture_;
};

// What every renderer has: a higher sorting order is drawn over a lower one.
class Renderer : public Component {
public:
    int sortingOrder = 0;

protected:
    Renderer() = default;
    Renderer(const Renderer&) = default;
};

class SpriteRenderer final : public CopyableComponent<SpriteRenderer, Renderer> {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    // Mirrors the picture across its vertical / horizontal axis (the
    // transform is not changed).
    bool flipX = false;
    bool flipY = false;
};

}  // namespace engine
