/*
 * Treats a vector of properties as a table looked up by linear search. The getters and setters all
 * go through GetIndexOrCreate, so even a read may grow the vector and invalidate references into
 * it. Values stay text: the numeric getters parse it on each read, and the setters store it
 * unparsed.
 */
#include "data/util/GenericPropertyListExtensions.h"

#include <stdexcept>
#include <utility>

#include "foundation/collections/EnumerableExtensions.h"
#include "platform/engine/TextParse.h"

namespace Zintar {

namespace {

int FindId(const GenericPropertyListExtensions::PropertyList& properties, std::string_view id) {
    return EnumerableExtensions::FirstIndex(properties,
                                            [id](const GenericPropertyData& property) { return property.id == id; });
}

// GetIndexOrCreate may reallocate the vector while a caller's arguments are evaluated; the
// indexing happens here, afterwards, so the reference points into the final storage. It lasts
// until the list next grows.
GenericPropertyData& At(GenericPropertyListExtensions::PropertyList& properties, int index) {
    return properties[static_cast<std::size_t>(index)];
}

// A property created by the numeric getters holds "0" and parses; the throw is for one stored
// earlier without a value.
float ParseNumber(const GenericPropertyData& property) {
    if (!property.value) throw std::invalid_argument("property \"" + property.id + "\" has no value to read as a number");
    return engine::TextParse::ParseSingle(*property.value);
}

}  // namespace

int GenericPropertyListExtensions::GetIndexOrCreate(PropertyList& properties, std::string_view id, PropertyType type,
                                                    std::optional<std::string> defaultValue) {
    const int index = FindId(properties, id);
    if (index >= 0) return index;
    properties.emplace_back(std::string(id), type, std::move(defaultValue));
    // Nothing matched before the append, so this second search ends at the new last element: index
    // 3 in a list that had three entries.
    return FindId(properties, id);
}

bool GenericPropertyListExtensions::GetBoolProperty(PropertyList& properties, std::string_view id) {
    const auto& value = At(properties, GetIndexOrCreate(properties, id, PropertyType::Bool, "False")).value;
    return value.has_value() && *value == "true";
}

float GenericPropertyListExtensions::GetIntProperty(PropertyList& properties, std::string_view id) {
    return ParseNumber(At(properties, GetIndexOrCreate(properties, id, PropertyType::Int, "0")));
}

float GenericPropertyListExtensions::GetFloatProperty(PropertyList& properties, std::string_view id) {
    return ParseNumber(At(properties, GetIndexOrCreate(properties, id, PropertyType::Float, "0")));
}

std::optional<std::string> GenericPropertyListExtensions::GetStringProperty(PropertyList& properties,
                                                                            std::string_view id) {
    return At(properties, GetIndexOrCreate(properties, id, PropertyType::String, std::nullopt)).value;
}

std::optional<std::string> GenericPropertyListExtensions::GetImageProperty(PropertyList& properties,
                                                                           std::string_view id) {
    return GetStringProperty(properties, id);
}

void GenericPropertyListExtensions::SetProperty(PropertyList& properties, std::string_view id, bool value) {
    SetProperty(properties, id, PropertyType::Bool, value ? "true" : "false");
}

void GenericPropertyListExtensions::SetProperty(PropertyList& properties, std::string_view id, PropertyType type,
                                                std::optional<std::string> value) {
    // The value is copied here because the next line still needs it for a property that already
    // existed.
    const int index = GetIndexOrCreate(properties, id, type, value);
    At(properties, index).value = std::move(value);
}

}  // namespace Zintar
