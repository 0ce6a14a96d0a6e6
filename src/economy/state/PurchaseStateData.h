#pragma once
// The player's row "purchaseState": the app store's transaction ids whose
// purchase has been granted, so that none is granted twice, across restarts,
// restores and a store's replays. A file without the row, or a row without
// the key, holds none.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/models/IStateData.h"

namespace Zintar {

class PurchaseStateData final : public StateData<PurchaseStateData> {
public:
    // In the order granted.
    std::vector<std::string> grantedTransactions;

    std::string GetStateName() const override { return "purchaseState"; }
    // "grantedTransactions:{count}"
    std::string ToLogString() const override;
};

// JSON: {"grantedTransactions": [...]}; a missing key holds none, an empty text is
// skipped; a value that is not a list of texts does not read (throws), so the row
// is refused rather than taken as "nothing granted".
void to_json(nlohmann::json& json, const PurchaseStateData& data);
void from_json(const nlohmann::json& json, PurchaseStateData& data);

}  // namespace Zintar
