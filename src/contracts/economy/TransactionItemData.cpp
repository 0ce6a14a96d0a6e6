/*
 * Builds an item record for a reward transaction and renders it as one line of text.
 */
#include "contracts/economy/TransactionItemData.h"

#include <utility>

#include "platform/engine/TextFormat.h"

namespace Zintar {

// Both strings are taken by value and moved, so temporaries passed in are not copied.
TransactionItemData::TransactionItemData(int amount, std::string name, std::string type)
    : itemAmount(amount), itemName(std::move(name)), itemType(std::move(type)) {}

std::string TransactionItemData::ToString() const {
    return engine::TextFormat::Format("[TransactionItemData] Amount: {0} Name: {1} Type: {2}", itemAmount, itemName,
                                      itemType);
}

}  // namespace Zintar
