#pragma once
// One named, typed value of a config or state row's "properties" list.
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Zintar {

// Template: the value names a scene-object template resource.
enum class PropertyType { Bool = 0, Float = 1, Image = 2, Int = 3, Template = 4, String = 5 };

// The member's name; for a value without a member, its number.
std::string ToString(PropertyType type);

class GenericPropertyData {
public:
    std::string id;
    PropertyType type = PropertyType::Bool;
    // The value as text; may be absent.
    std::optional<std::string> value;

    GenericPropertyData() = default;
    GenericPropertyData(std::string id, PropertyType type, std::optional<std::string> value);

    GenericPropertyData Clone() const { return *this; }
    // "[GenericPropertyData: Id={0}, Type={1}, Value={2}]" (an absent value as empty text).
    std::string ToString() const;
};

// JSON: {"id": ..., "type": <member number>, "value": ... or null}; missing
// keys keep the defaults.
void to_json(nlohmann::json& json, const GenericPropertyData& property);
void from_json(const nlohmann::json& json, GenericPropertyData& property);

}  // namespace Zintar
