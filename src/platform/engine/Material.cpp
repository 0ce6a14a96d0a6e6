/*
 * Looks up material parameters by name, with floats and textures in separate maps.
 */
#include "platform/engine/Material.h"

namespace engine {

float Material::GetFloat(const std::string& name) const {
    // find, unlike operator[], adds no entry, so reading a parameter never makes HasProperty true.
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

bool Material::HasProperty(const std::string& name) const {
    return floats_.contains(name) || textures_.contains(name);
}

}  // namespace engine
