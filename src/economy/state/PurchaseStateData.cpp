#include "economy/state/PurchaseStateData.h"

#include <nlohmann/json.hpp>

namespace Zintar {

std::string PurchaseStateData::ToLogString() const {
    return "grantedTransactions:" + std::to_string(grantedTransactions.size());
}

void to_json(nlohmann::json& json, const PurchaseStateData& data) {
    json = nlohmann::json{{"grantedTransactions", data.grantedTransactions}};
}

void from_json(const nlohmann::json& json, PurchaseStateData& data) {
    data.grantedTransactions.clear();
    const auto it = json.find("grantedTransactions");
    if (it == json.end() || !it->is_array()) return;
    for (const auto& entry : *it)
        if (entry.is_string() && !entry.get_ref<const std::string&>().empty())
            data.grantedTransactions.push_back(entry.get<std::string>());
}

}  // namespace Zintar
