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
    PurchaseStateData read;
    const auto it = json.find("grantedTransactions");
    if (it != json.end() && !it->is_null()) {
        // A list read as empty would let every purchase be granted again: it does not read.
        for (const auto& entry : it->get_ref<const nlohmann::json::array_t&>()) {
            const std::string& id = entry.get_ref<const std::string&>();
            if (!id.empty()) read.grantedTransactions.push_back(id);
        }
    }
    data = std::move(read);
}

}  // namespace Zintar
