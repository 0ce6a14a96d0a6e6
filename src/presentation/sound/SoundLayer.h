#pragma once
// The two sound layers; operations on all layers visit them in this order.
#include <array>
#include <string>

namespace Zintar {

enum class SoundLayer { Music = 0, Main = 1 };

inline constexpr std::array<SoundLayer, 2> AllSoundLayers{SoundLayer::Music, SoundLayer::Main};

// The member's name ("Music", "Main").
inline std::string ToString(SoundLayer layer) { return layer == SoundLayer::Music ? "Music" : "Main"; }

}  // namespace Zintar
