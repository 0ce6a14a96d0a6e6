#pragma once
// A row of "welk_config"; the row "Bindings" lists the service bindings that
// the start-up loads.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/models/IConfigData.h"
#include "vexa/config/BindingData.h"

namespace Zintar {

class WelkConfigData : public ConfigData<WelkConfigData> {
public:
    std::string id;
    std::vector<BindingData> bindings;

    std::string GetTableName() const override { return "welk_config"; }
    std::string GetId() const override { return id; }
    bool IsBlob() const override { return false; }
    // "WelkConfigData: Bindings:[{ Bind:..., To:..., Options:[...] },...]"
    std::string ToLogString() const override;

    std::vector<BindingData>& GetBindings() { return bindings; }
    const std::vector<BindingData>& GetBindings() const { return bindings; }

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(WelkConfigData, id, bindings)
};

}  // namespace Zintar
