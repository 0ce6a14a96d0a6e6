/*
 * Answers questions about the owned items and changes them in the row held by data_, with each
 * completed change followed by Save. The changing methods first ask Data for the row, which logs
 * an error and gives null when it is absent; the reading methods quietly treat that case as an
 * empty inventory. Lookups by id go through GetIndex, a linear scan. Increasing and setting a
 * quantity share ChangeQuantity, the one place where rows are created.
 */
#include "economy/state/InventoryStateModel.h"

#include <cstdint>
#include <limits>
#include <string>

#include "platform/engine/TextFormat.h"

namespace Zintar {

void InventoryStateModel::Inject(ioc::Injector& in) {
    StateModel::Inject(in);
    in.Into(itemConfigModel);
}

// The operation name only feeds the error text. The result points into data_, so it must be tested
// for null and not kept beyond the current call.
InventoryStateData* InventoryStateModel::Data(const char* operation) {
    if (data_) return &*data_;
    logger.LogError("InventoryStateModel", std::string(operation) +
                                               " refused: the inventory row could not be read, nothing is known owned");
    return nullptr;
}

const InventoryStateData* InventoryStateModel::Data(const char* operation) const {
    // The cast lets both overloads share one check and one message; the shared body does not
    // modify the row.
    return const_cast<InventoryStateModel*>(this)->Data(operation);
}

InventoryStateModel::Row InventoryStateModel::Find(const std::string& itemId) const {
    const int index = GetIndex(itemId);
    // A non-negative index proves that data_ is loaded and that the entry is present, because
    // GetIndex gives -1 otherwise. That is why neither is tested again here.
    return index < 0 ? nullptr : data_->items[static_cast<std::size_t>(index)];
}

int InventoryStateModel::ItemsCount() const { return data_ ? static_cast<int>(data_->items.size()) : 0; }

int InventoryStateModel::GetIndex(const ItemData& item) const { return GetIndex(item.itemConfigId); }

int InventoryStateModel::GetIndex(const std::string& itemId) const {
    if (!data_) return -1;
    for (std::size_t i = 0; i < data_->items.size(); ++i) {
        // Absent entries are passed over but still counted, so the result is a true position in
        // data_->items.
        if (data_->items[i] && data_->items[i]->itemConfigId == itemId) return static_cast<int>(i);
    }
    return -1;
}

InventoryStateModel::Row InventoryStateModel::GetItem(const std::string& itemId) const {
    const Row row = Find(itemId);
    // A copy keeps a caller's edits out of the stored row, unlike the rows handed out by the
    // category and in-use lists.
    return row ? std::make_shared<ItemData>(row->Clone()) : nullptr;
}

std::vector<InventoryStateModel::Row> InventoryStateModel::GetItemsByCategory(const std::string& category) const {
    std::vector<Row> rows;
    if (!data_) return rows;
    for (const Row& row : data_->items) {
        if (row && row->category == category) rows.push_back(row);
    }
    return rows;
}

bool InventoryStateModel::HasItem(const std::string& itemId) const { return Find(itemId) != nullptr; }

bool InventoryStateModel::ItemInUse(const std::string& itemId) const {
    const Row row = Find(itemId);
    return row && row->inUse;
}

bool InventoryStateModel::SetItemInUse(const std::string& itemId) { return SetItemUsability(itemId, true); }

bool InventoryStateModel::SetItemUnUsed(const std::string& itemId) { return SetItemUsability(itemId, false); }

bool InventoryStateModel::SetItemUsability(const std::string& itemId, bool inUse) {
    // Called for its check and its log entry. Find gives null both for an unloaded inventory and
    // for an unknown id, so without this line the first case would pass unreported.
    if (!Data("SetItemUsability")) return false;
    const Row row = Find(itemId);
    if (!row) return false;
    row->inUse = inUse;
    return Save();
}

std::vector<InventoryStateModel::Row> InventoryStateModel::GetItemsInUse() const {
    std::vector<Row> rows;
    if (!data_) return rows;
    for (const Row& row : data_->items) {
        if (row && row->inUse) rows.push_back(row);
    }
    return rows;
}

bool InventoryStateModel::SetAllItemsUnUsed() {
    InventoryStateData* data = Data("SetAllItemsUnUsed");
    if (!data) return false;
    for (const Row& row : data->items) {
        if (row) row->inUse = false;
    }
    return Save();
}

int InventoryStateModel::GetQuantity(const std::string& itemId) const {
    const Row row = Find(itemId);
    return row ? row->quantity : 0;
}

bool InventoryStateModel::IncreaseQuantity(const std::shared_ptr<GameElementData>& element) {
    if (!element) {
        logger.LogError("InventoryStateModel", "IncreaseQuantity refused: the element is absent");
        return false;
    }
    return IncreaseQuantity(element->key, element->value);
}

bool InventoryStateModel::IncreaseQuantity(const std::string& itemId, int amount) {
    return ChangeQuantity(itemId, amount, false, "IncreaseQuantity");
}

bool InventoryStateModel::SetQuantity(const std::string& itemId, int amount) {
    return ChangeQuantity(itemId, amount, true, "SetQuantity");
}

bool InventoryStateModel::ChangeQuantity(const std::string& itemId, int amount, bool replace, const char* operation) {
    InventoryStateData* data = Data(operation);
    if (!data) return false;
    if (const Row row = Find(itemId)) {
        // Widening to 64 bits before adding keeps the sum exact: 2147483647 + 1 gives 2147483648,
        // which the test below refuses with the row unchanged. When replacing, the amount is
        // already an int and passes.
        const std::int64_t quantity = replace ? amount : std::int64_t{row->quantity} + amount;
        if (quantity > std::numeric_limits<int>::max() || quantity < std::numeric_limits<int>::min()) {
            // A wrapped count would turn a large stock into a debt.
            logger.LogError(class_, engine::TextFormat::Format("{0} refused: {1} + {2} leaves the quantity's range",
                                                               operation, row->quantity, amount));
            return false;
        }
        row->quantity = static_cast<int>(quantity);
        return Save();
    }
    // The catalogue is asked only when no row exists, so an owned item can still change quantity
    // after its id has left the catalogue.
    const auto item = itemConfigModel ? itemConfigModel->GetItem(itemId) : nullptr;
    if (!item) {
        logger.LogError(class_, "Attempted to access non existing item config");
        return false;
    }
    // With no earlier quantity to add to, increasing and setting do the same here: the amount
    // becomes the starting quantity.
    data->items.push_back(std::make_shared<ItemData>(itemId, amount, item->category, false));
    return Save();
}

bool InventoryStateModel::DecreaseQuantity(const std::string& itemId, int amount) {
    InventoryStateData* data = Data("DecreaseQuantity");
    if (!data) return false;
    bool decreased = false;
    if (const Row row = Find(itemId)) {
        // The sign has to be tested before the stock: with 5 held and an amount of -3, the test 5
        // < -3 is false, and the subtraction would give 8.
        if (amount < 0) {
            // Taking a negative amount would add items through a spending path.
            logger.LogWarning(class_, engine::TextFormat::Format("Tried to decrease {0} by a negative amount {1}",
                                                                 itemId, amount));
        } else if (row->quantity < amount) {
            logger.LogWarning(class_, engine::TextFormat::Format(
                                          "Tried to decrease {0} by {1} when only {2} are available", itemId, amount,
                                          row->quantity));
        } else {
            // Here the amount lies between 0 and the quantity, so the result can neither overflow
            // nor go below 0. Taking 3 from 3 leaves a row with quantity 0, which HasItem still
            // reports.
            row->quantity -= amount;
            decreased = true;
        }
    }
    // Saved in every case.
    const bool saved = Save();
    return decreased && saved;
}

bool InventoryStateModel::VerifyRestriction(const std::shared_ptr<GameElementData>& element) const {
    if (!element) {
        logger.LogError("InventoryStateModel", "VerifyRestriction refused: the element is absent");
        return false;
    }
    if (element->type != GameElementType::Item) return false;
    // An item without a row counts as 0, so a required value of 0 is met even by an item the
    // player does not own.
    return GetQuantity(element->key) >= element->value;
}

}  // namespace Zintar
