#pragma once
// A sound as the headless engine knows it: a name and a length in seconds.
// Clips are shared, immutable assets (AudioResources.h loads them by path).
#include <string>

namespace engine {

class AudioClip {
public:
    // Throws std::invalid_argument for a negative or non-finite length.
    AudioClip(std::string name, float length);

    const std::string& name() const { return name_; }
    float length() const { return length_; }

private:
    std::string name_;
    float length_;
};

}  // namespace engine
