#pragma once
// What the player owns, in the player-state row "inventoryState": consumables
// as quantities, permanent items (costumes, heroes, upgrade levels, doors) as
// rows whose in-use mark says which one is worn or active. Each change saves
// the whole row, which marks it for the next sync.
//
// Rows are found by item id, first match wins; they are never removed (a row
// may stay with quantity 0); a row is only created for an id the item
// catalogue knows, and takes the catalogue item's category then.
//
// GetItemsInUse and GetItemsByCategory hand out the model's own rows: a change
// made through them is stored with the next save, and after a reload by the
// model sync they are no longer the model's.
//
// Refusals: an id the catalogue lacks (error "Attempted to access non existing
// item config", nothing saved), a quantity that would leave 32 bits (error,
// nothing saved), an absent element, and a model whose row could not be read
// (error) give false, 0 or nothing.
#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "data/models/StateModel.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "economy/catalogue/ItemData.h"
#include "contracts/economy/GameElementData.h"
#include "economy/state/InventoryStateData.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

class InventoryStateModel final : public StateModel<InventoryStateData> {
public:
    using Row = std::shared_ptr<ItemData>;

    // Injected.
    std::shared_ptr<ItemConfigModel> itemConfigModel;

    InventoryStateModel() = default;
    InventoryStateModel(std::shared_ptr<IGameDB> gameDB, std::shared_ptr<SyncStatesSignal> syncStateSignal,
                        std::shared_ptr<ItemConfigModel> itemConfigModel)
        : StateModel(std::move(gameDB), std::move(syncStateSignal)), itemConfigModel(std::move(itemConfigModel)) {}

    void Inject(ioc::Injector& in);

    int ItemsCount() const;
    // Index of the first row with the item id; -1 when none.
    int GetIndex(const ItemData& item) const;
    int GetIndex(const std::string& itemId) const;
    // A copy of the row; none when there is none.
    Row GetItem(const std::string& itemId) const;
    // The model's own rows of the category, in row order.
    std::vector<Row> GetItemsByCategory(const std::string& category) const;
    template <class E>
        requires std::is_enum_v<E> && requires(E member) {
            { ToString(member) } -> std::convertible_to<std::string>;
        }
    std::vector<Row> GetItemsByCategory(E category) const {
        return GetItemsByCategory(std::string(ToString(category)));
    }
    // Whether a row exists, whatever its quantity.
    bool HasItem(const std::string& itemId) const;
    bool ItemInUse(const std::string& itemId) const;

    bool SetItemInUse(const std::string& itemId);
    bool SetItemUnUsed(const std::string& itemId);
    // No row: false, nothing saved; else sets the mark and returns the save result.
    bool SetItemUsability(const std::string& itemId, bool inUse);
    // The model's own rows marked in use, in row order.
    std::vector<Row> GetItemsInUse() const;
    // Clears every mark; the save result.
    bool SetAllItemsUnUsed();

    // The row's quantity; 0 without a row.
    int GetQuantity(const std::string& itemId) const;
    // The element's key and value, whatever its kind.
    bool IncreaseQuantity(const std::shared_ptr<GameElementData>& element);
    // Adds the amount (any sign) to the row, or creates the row from the
    // catalogue with that quantity, not in use; the save result.
    bool IncreaseQuantity(const std::string& itemId, int amount);
    // As IncreaseQuantity, but an existing row's quantity becomes the amount.
    bool SetQuantity(const std::string& itemId, int amount);
    // Subtracts the amount when the row holds at least that much. Refused
    // with false when there is no row, and with a warning and false when the
    // row holds less or the amount is negative; the row is saved in every
    // case, and a decrease that took place returns the save result.
    bool DecreaseQuantity(const std::string& itemId, int amount);

    // False unless the element is of kind Item; else GetQuantity(key) >= value.
    bool VerifyRestriction(const std::shared_ptr<GameElementData>& element) const;

private:
    InventoryStateData* Data(const char* operation);
    const InventoryStateData* Data(const char* operation) const;
    Row Find(const std::string& itemId) const;
    // Increase (replace false) or set (replace true).
    bool ChangeQuantity(const std::string& itemId, int amount, bool replace, const char* operation);
};

}  // namespace Zintar
