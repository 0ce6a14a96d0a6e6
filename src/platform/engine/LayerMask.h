#pragma once
// Layers by name (32 of them, indexes 0..31) and masks of layers as bit sets.
// The engine's own layers: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water", 5 "UI"; the game names others.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    static constexpr int LayerCount = 32;

    std::int32_t value = 0;

    // The layer's index, or -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // The layer's name; empty for an unnamed layer or an index outside 0..31.
    static std::string LayerToName(int layer);
    // The mask of the named layers; names no layer has are skipped.
    static std::int32_t GetMask(std::initializer_list<std::string_view> names);
    // Names (or, with an empty name, unnames) a layer. Throws
    // std::out_of_range outside 0..31 and std::invalid_argument for a name
    // another layer has.
    static void SetLayerName(int layer, std::string name);

    bool Contains(int layer) const { return layer >= 0 && layer < LayerCount && ((value >> layer) & 1) != 0; }

    // The engine's own layers only.
    static void ResetForTests();
};

}  // namespace engine
