/*
 * Turns a property record into log text and into JSON and back. The type travels as its number, so
 * renumbering the enum would change the meaning of stored data. Reading assigns just the fields
 * whose keys are present, so a reused object keeps its old values for the rest.
 */
#include "data/util/GenericPropertyData.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/TextFormat.h"

namespace Zintar {

std::string ToString(PropertyType type) {
    switch (type) {
        case PropertyType::Bool: return "Bool";
        case PropertyType::Float: return "Float";
        case PropertyType::Image: return "Image";
        case PropertyType::Int: return "Int";
        case PropertyType::Template: return "Template";
        case PropertyType::String: return "String";
    }
    return std::to_string(static_cast<int>(type));
}

GenericPropertyData::GenericPropertyData(std::string id, PropertyType type, std::optional<std::string> value)
    : id(std::move(id)), type(type), value(std::move(value)) {}

std::string GenericPropertyData::ToString() const {
    return engine::TextFormat::Format("[GenericPropertyData: Id={0}, Type={1}, Value={2}]", id, Zintar::ToString(type),
                                      value);
}

void to_json(nlohmann::json& json, const GenericPropertyData& property) {
    json = nlohmann::json{{"id", property.id}, {"type", static_cast<int>(property.type)}};
    json["value"] = property.value ? nlohmann::json(*property.value) : nlohmann::json(nullptr);
}

void from_json(const nlohmann::json& json, GenericPropertyData& property) {
    if (const auto it = json.find("id"); it != json.end()) {
        // A null id becomes empty text, while a null type below leaves the current type alone.
        property.id = it->is_null() ? std::string() : it->get<std::string>();
    }
    if (const auto it = json.find("type"); it != json.end() && !it->is_null()) {
        // The number is not checked against the enum: 9 is kept, written back as 9 and printed as
        // "9".
        property.type = static_cast<PropertyType>(it->get<int>());
    }
    if (const auto it = json.find("value"); it != json.end()) {
        if (it->is_null()) {
            property.value.reset();
        } else {
            // A value that is not a string makes get throw, with id and type already assigned.
            property.value = it->get<std::string>();
        }
    }
}

}  // namespace Zintar
