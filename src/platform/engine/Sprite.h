#pragma once
// Sprites and the component that shows one in the scene.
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

class SpriteRenderer final : public CopyableComponent<SpriteRenderer> {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    int sortingOrder = 0;
};

}  // namespace engine
