/*
 * Describes a text row and its JSON form, in which the members go by their own field names.
 */
#pragma once
// One row of "text_config": a text by key in one language.
#include <string>

#include <nlohmann/json.hpp>

#include "data/models/IConfigData.h"

namespace Zintar {

class TextConfigData : public ConfigData<TextConfigData> {
public:
    std::string id;
    std::string key;
    std::string value;
    std::string lang;

    // Declaring the other constructor removes the implicit one, and the JSON macro needs a default
    // object to take defaults from.
    TextConfigData() = default;
    TextConfigData(std::string id, std::string key, std::string value, std::string lang)
        : id(std::move(id)), key(std::move(key)), value(std::move(value)), lang(std::move(lang)) {}

    std::string GetTableName() const override { return "text_config"; }
    std::string GetId() const override { return id; }
    bool IsBlob() const override { return false; }
    std::string ToLogString() const override;

    // A member absent from the JSON becomes an empty string instead of failing the row.
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(TextConfigData, id, key, value, lang)
};

}  // namespace Zintar
