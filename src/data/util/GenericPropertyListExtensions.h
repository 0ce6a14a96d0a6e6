#pragma once
// Typed reads and writes over a list of properties used as a small keyed
// table. Ids match exactly (case-sensitive). A typed read of a missing id
// adds the property with its default, and it stays in the list; a write to
// an existing property keeps that property's type.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/util/GenericPropertyData.h"

namespace Zintar {

class GenericPropertyListExtensions {
public:
    using PropertyList = std::vector<GenericPropertyData>;

    // Index of the first property with that id; when none, appends
    // (id, type, defaultValue) and returns its index.
    static int GetIndexOrCreate(PropertyList& properties, std::string_view id, PropertyType type,
                                std::optional<std::string> defaultValue);

    // True exactly for the text "true". Missing: (Bool, "False").
    static bool GetBoolProperty(PropertyList& properties, std::string_view id);
    // The text as a single-precision number (not rounded to an integer). Missing: (Int, "0").
    // Text that is not a number throws engine::FormatException, an absent
    // text std::invalid_argument; the property stays as it was.
    static float GetIntProperty(PropertyList& properties, std::string_view id);
    // As GetIntProperty. Missing: (Float, "0").
    static float GetFloatProperty(PropertyList& properties, std::string_view id);
    // The text. Missing: (String, absent).
    static std::optional<std::string> GetStringProperty(PropertyList& properties, std::string_view id);
    // The same as GetStringProperty (a missing image is created as String).
    static std::optional<std::string> GetImageProperty(PropertyList& properties, std::string_view id);

    // Stores "true" or "false". Missing: (Bool, that text).
    static void SetProperty(PropertyList& properties, std::string_view id, bool value);
    // Stores the value. Missing: (type, value).
    static void SetProperty(PropertyList& properties, std::string_view id, PropertyType type,
                            std::optional<std::string> value);
    // A text is not a bool: name its type.
    static void SetProperty(PropertyList& properties, std::string_view id, const char* value) = delete;
};

}  // namespace Zintar
