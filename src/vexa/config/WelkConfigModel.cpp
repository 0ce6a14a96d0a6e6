#include "vexa/config/WelkConfigModel.h"

namespace Zintar {

std::vector<BindingData> WelkConfigModel::GetBindings() const {
    // A copy: the cache stays read-only for its callers, as every config model's does.
    for (const auto& row : configs_)
        if (row.GetId() == BindingsRowId) return row.GetBindings();
    return {};
}

}  // namespace Zintar
