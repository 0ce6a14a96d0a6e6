#pragma once
// Textures as data: a `Texture2D` holds its pixels, a `RenderTexture` records
// what was drawn into it (nothing is rasterised). Both are shared objects:
// hold them as std::shared_ptr.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Color.h"

namespace engine {

class Material;

class Texture {
public:
    virtual ~Texture() = default;
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

protected:
    // Throws std::invalid_argument unless both sizes are positive.
    Texture(int width, int height);

private:
    int width_;
    int height_;
    std::string name_;
};

class Texture2D final : public Texture {
public:
    // Every pixel starts transparent black.
    Texture2D(int width, int height);

    // Throw std::out_of_range outside the texture.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    // Uploads the pixels set since the last upload.
    void Apply();
    // Pixels changed and not yet uploaded.
    bool hasPendingChanges() const { return pending_; }
    int applyCount() const { return applyCount_; }

private:
    std::size_t Index(int x, int y) const;
    std::vector<Color> pixels_;
    bool pending_ = false;
    int applyCount_ = 0;
};

class RenderTexture final : public Texture {
public:
    // One drawing into the texture: a camera's rendered image, or a copy of
    // another texture (through a material or plainly).
    struct Draw {
        std::string camera;                        // the camera that rendered; empty for a copy
        std::shared_ptr<const Texture> source;     // the copied image; none for a camera render
        std::shared_ptr<const Material> material;  // the material of the copy; may be none
    };

    RenderTexture(int width, int height, int depth);
    int depth() const { return depth_; }

    void Record(Draw draw) { draws_.push_back(std::move(draw)); }
    const std::vector<Draw>& draws() const { return draws_; }

private:
    int depth_;
    std::vector<Draw> draws_;
};

}  // namespace engine
