#pragma once
// The unit of the economy: a kind, a key and a 32-bit amount. Costs,
// restrictions, rewards, balances and progress entries are lists of these.
//
// Elements are shared records: a list holds them as shared pointers and an
// operation that appends an element appends that very object, as the list
// operations promise. Absent elements are null pointers.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "contracts/economy/Currency.h"

namespace Zintar {

enum class GameElementType { Currency = 0, Item = 1, State = 2 };

// The member's name ("Currency", "Item", "State"); for a value without a
// member, its number.
std::string ToString(GameElementType type);

class GameElementData;
using GameElementList = std::vector<std::shared_ptr<GameElementData>>;

class GameElementData {
public:
    GameElementType type = GameElementType::Currency;
    // Compared case-sensitively everywhere; empty for "no key".
    std::string key;
    std::int32_t value = 0;

    GameElementData() = default;
    GameElementData(GameElementType type, std::string key, std::int32_t value);

    // A currency element keyed by the member's name (SOFT -> "SOFT", energy -> "energy").
    static std::shared_ptr<GameElementData> CreateCurrency(Currency currency, std::int32_t value);
    static std::shared_ptr<GameElementData> CreateCurrency(CurrenciesType currency, std::int32_t value);
    static std::shared_ptr<GameElementData> CreateItem(std::string key, std::int32_t value);
    static std::shared_ptr<GameElementData> CreateState(std::string key, std::int32_t value);

    std::shared_ptr<GameElementData> Clone() const;
    // "[GameElementData: Type={0}, Key={1}, Value = {2}]"
    std::string ToString() const;

    // Equality with absent elements: two absent ones are equal, an absent and
    // a present one are not, two present ones compare as operator== does.
    static bool Equals(const GameElementData* left, const GameElementData* right);
    static bool Equals(const std::shared_ptr<GameElementData>& left, const std::shared_ptr<GameElementData>& right) {
        return Equals(left.get(), right.get());
    }
};

// Same kind and same key; the value is not compared.
bool operator==(const GameElementData& left, const GameElementData& right);

// Both operators change the LEFT element and return it (the economy's own
// arithmetic, not a new value). They refuse, with an error in the engine log
// and no change, elements of different kinds and negative right values; `-`
// also refuses to go below zero ("Not enough <key> of type <kind>"). Keys are
// not compared. Sums wrap at 32 bits.
GameElementData& operator+(GameElementData& left, const GameElementData& right);
GameElementData& operator-(GameElementData& left, const GameElementData& right);

// JSON rows: {"type": <kind number>, "key": ..., "value": ...}; missing keys
// keep the defaults.
void to_json(nlohmann::json& json, const GameElementData& element);
void from_json(const nlohmann::json& json, GameElementData& element);

}  // namespace Zintar
