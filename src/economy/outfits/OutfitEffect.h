#pragma once
// One effect of wearing an outfit: longer power-ups, more game time or more
// hunger time. Values are seconds for the time effects.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "contracts/gameplay/PowerupConfigData.h"

namespace Zintar {

class OutfitEffect {
public:
    // DOUBLE_GOLD and REVIVE are carried by the rows but change nothing.
    enum class Effect { NONE = 0, POWER_DURTION = 1, GAME_TIME = 2, HUNGER_TIME = 3, DOUBLE_GOLD = 4, REVIVE = 5 };

    Effect type = Effect::NONE;
    // The power-up whose duration this effect lengthens.
    PowerupConfigData::Type power = PowerupConfigData::Type::NONE;
    std::string description = "effect";
    float value = 0.0f;

    OutfitEffect() = default;
    OutfitEffect(Effect type, PowerupConfigData::Type power, std::string description, float value)
        : type(type), power(power), description(std::move(description)), value(value) {}

    OutfitEffect Clone() const { return *this; }

    // The value cut to its whole part, toward zero. A value that is not a
    // number counts as 0 and one beyond the int range as that range's end,
    // so a malformed row cannot turn into an undefined conversion.
    int WholeValue() const;
};

// JSON: {"type": <number>, "power": <number>, "description": ..., "value": <number>};
// missing keys keep the defaults.
void to_json(nlohmann::json& json, const OutfitEffect& effect);
void from_json(const nlohmann::json& json, OutfitEffect& effect);

}  // namespace Zintar
