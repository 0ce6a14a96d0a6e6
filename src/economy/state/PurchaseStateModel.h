#pragma once
// The granted transaction ids as a player-state model. Recording an id saves
// the whole row at once; a purchase records its id in the same database
// transaction as its grant (StateTransaction), so the two are kept together.
#include <string>

#include "data/models/StateModel.h"
#include "economy/state/PurchaseStateData.h"

namespace Zintar {

class PurchaseStateModel final : public StateModel<PurchaseStateData> {
public:
    using StateModel::StateModel;

    // Whether the id was granted; false for an empty id.
    bool IsGranted(const std::string& transactionId) const;
    // Records the id and saves the row: the save result. Refused with false (an
    // error, nothing saved) for an empty id, an id already recorded and a row
    // that could not be read.
    bool RecordGranted(const std::string& transactionId);
};

}  // namespace Zintar
