#pragma once
// A shader material: the shader's name and named parameters (floats and
// textures). Shared: hold it as std::shared_ptr.
#include <map>
#include <memory>
#include <string>

namespace engine {

class Texture;

class Material {
public:
    explicit Material(std::string shaderName) : shaderName_(std::move(shaderName)) {}

    const std::string& shaderName() const { return shaderName_; }

    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    // 0 for a parameter never set.
    float GetFloat(const std::string& name) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
        textures_[name] = std::move(texture);
    }
    // None for a parameter never set.
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    // Whether a float or texture parameter of that name has been set.
    bool HasProperty(const std::string& name) const;

private:
    std::string shaderName_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace engine
