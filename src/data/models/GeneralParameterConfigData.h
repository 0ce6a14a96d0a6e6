#pragma once
// One row of "general_parameter_config": a named value stored as text with a
// declared type ("string", "int", "float" or "bool").
#include <string>

#include <nlohmann/json.hpp>

#include "data/models/IConfigData.h"

namespace Zintar {

class GeneralParameterConfigData : public ConfigData<GeneralParameterConfigData> {
public:
    std::string id;
    std::string type;
    std::string value;
    std::string description;

    GeneralParameterConfigData() = default;
    GeneralParameterConfigData(std::string id, std::string type, std::string value, std::string description = {})
        : id(std::move(id)), type(std::move(type)), value(std::move(value)), description(std::move(description)) {}

    std::string GetTableName() const override { return "general_parameter_config"; }
    std::string GetId() const override { return id; }
    bool IsBlob() const override { return false; }
    std::string ToLogString() const override;

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(GeneralParameterConfigData, id, type, value, description)
};

}  // namespace Zintar
