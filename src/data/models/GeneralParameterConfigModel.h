#pragma once
// The general parameters: typed reads of "general_parameter_config" rows, each
// with the caller's default, so a missing or mistyped parameter never stops the game.
#include <string>

#include "data/models/ConfigModel.h"
#include "data/models/GeneralParameterConfigData.h"

namespace Zintar {

class GeneralParameterConfigModel : public ConfigModel<GeneralParameterConfigData> {
public:
    using ConfigModel::ConfigModel;

    std::string GetString(const std::string& id, const std::string& defaultValue) const;
    int GetInt(const std::string& id, int defaultValue) const;
    float GetFloat(const std::string& id, float defaultValue) const;
    bool GetBool(const std::string& id, bool defaultValue) const;

private:
    // The first row of the id when its type is `expected`; warns and gives none otherwise.
    const GeneralParameterConfigData* Find(const char* operation, const std::string& id, const char* expected) const;
};

}  // namespace Zintar
