#pragma once
// The framework's own configuration table "welk_config".
#include <vector>

#include "data/models/ConfigModel.h"
#include "vexa/config/WelkConfigData.h"

namespace Zintar {

class WelkConfigModel : public ConfigModel<WelkConfigData> {
public:
    static constexpr const char* BindingsRowId = "Bindings";

    using ConfigModel::ConfigModel;

    // The bindings of the first row "Bindings"; empty when there is no such row.
    std::vector<BindingData> GetBindings() const;
};

}  // namespace Zintar
