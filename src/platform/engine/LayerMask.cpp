/*
 * Maps layer names to indexes through one process-wide table of 32 strings, in which an empty
 * string marks an unnamed layer. Lookups scan the table, and SetLayerName keeps non-empty names
 * unique so that a scan has one possible answer.
 */
#include "platform/engine/LayerMask.h"

#include <array>
#include <stdexcept>

namespace engine {

namespace {

using Names = std::array<std::string, LayerMask::LayerCount>;

Names BuiltIn() {
    Names names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

Names& Layers() {
    static Names names = BuiltIn();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Without this an empty name would match the first unnamed layer, which is 3 in the built-in
    // table.
    if (name.empty()) return -1;
    const auto& names = Layers();
    for (int i = 0; i < LayerCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= LayerCount) return {};
    return Layers()[static_cast<std::size_t>(layer)];
}

std::int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        // "Default" and "UI" give 1 | 32 = 33. The shift is unsigned so that layer 31 can use the
        // top bit.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<std::int32_t>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= LayerCount)
        throw std::out_of_range("there is no layer " + std::to_string(layer));
    // An empty name finds no holder, so several layers can be unnamed; giving a layer its own name
    // again also passes.
    const int holder = NameToLayer(name);
    if (holder >= 0 && holder != layer)
        throw std::invalid_argument("layer " + std::to_string(holder) + " is already named '" + name + "'");
    Layers()[static_cast<std::size_t>(layer)] = std::move(name);
}

void LayerMask::ResetForTests() {
    Layers() = BuiltIn();
}

}  // namespace engine
