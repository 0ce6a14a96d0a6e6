/*
 * Looks up and appends store transaction ids in the loaded purchase row by exact text match, and
 * saves the row after an append.
 */
#include "economy/state/PurchaseStateModel.h"

#include <algorithm>

namespace Zintar {

bool PurchaseStateModel::IsGranted(const std::string& transactionId) const {
    // An unreadable row answers false just like an unknown id, so false alone does not prove a
    // purchase new.
    if (transactionId.empty() || !data_) return false;
    const auto& granted = data_->grantedTransactions;
    return std::find(granted.begin(), granted.end(), transactionId) != granted.end();
}

bool PurchaseStateModel::RecordGranted(const std::string& transactionId) {
    if (!data_) {
        logger.LogError(class_, "cannot record the transaction " + transactionId + ", the purchase row could not be read");
        return false;
    }
    if (transactionId.empty() || IsGranted(transactionId)) {
        logger.LogError(class_, "the transaction \"" + transactionId + "\" is empty or granted already; not recorded");
        return false;
    }
    data_->grantedTransactions.push_back(transactionId);
    return Save();
}

}  // namespace Zintar
