/*
 * Cuts an effect's value to an int within range and converts effects to and from JSON.
 */
#include "economy/outfits/OutfitEffect.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace Zintar {

int OutfitEffect::WholeValue() const {
    // Must come first: NaN fails both range comparisons below and would reach the cast.
    if (std::isnan(value)) return 0;
    // Compared as double, which holds both int limits exactly, while float would round 2147483647
    // up to 2147483648. So 2.9 gives 2, -2.9 gives -2 and 3e9 gives 2147483647.
    const double whole = std::trunc(static_cast<double>(value));
    if (whole >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (whole <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}

void to_json(nlohmann::json& json, const OutfitEffect& effect) {
    json = nlohmann::json{{"type", static_cast<int>(effect.type)},
                          {"power", static_cast<int>(effect.power)},
                          {"description", effect.description},
                          {"value", effect.value}};
}

void from_json(const nlohmann::json& json, OutfitEffect& effect) {
    OutfitEffect read;
    // The number is cast without a check against the known enumerators. Only the description
    // accepts null; a null type, power or value throws, and the target effect then stays as it
    // was.
    if (auto it = json.find("type"); it != json.end()) read.type = static_cast<OutfitEffect::Effect>(it->get<int>());
    if (auto it = json.find("power"); it != json.end())
        read.power = static_cast<PowerupConfigData::Type>(it->get<int>());
    if (auto it = json.find("description"); it != json.end() && !it->is_null())
        read.description = it->get<std::string>();
    if (auto it = json.find("value"); it != json.end()) read.value = it->get<float>();
    effect = std::move(read);
}

}  // namespace Zintar
