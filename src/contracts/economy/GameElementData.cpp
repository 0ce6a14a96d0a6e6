/*
 * Builds typed key and amount elements, does checked arithmetic on them and converts them to and
 * from JSON. The factories turn a currency enumerator into its key text and return shared
 * elements. The arithmetic operators change their left operand in place, and a refused operation
 * logs an error and leaves it as it was.
 */
#include "contracts/economy/GameElementData.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Debug.h"
#include "platform/engine/TextFormat.h"

namespace Zintar {

namespace {
std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
    // Adding as unsigned makes overflow wrap, where signed overflow would be undefined: 2147483647
    // plus 1 gives -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
}  // namespace

std::string ToString(GameElementType type) {
    switch (type) {
        case GameElementType::Currency: return "Currency";
        case GameElementType::Item: return "Item";
        case GameElementType::State: return "State";
    }
    // An unnamed type yields its number as text, such as "7", where the currency overloads throw.
    return std::to_string(static_cast<int>(type));
}

GameElementData::GameElementData(GameElementType type, std::string key, std::int32_t value)
    : type(type), key(std::move(key)), value(value) {}

std::shared_ptr<GameElementData> GameElementData::CreateCurrency(Currency currency, std::int32_t value) {
    // The qualifier is needed because the member ToString() hides the free functions of that name
    // inside this class.
    return std::make_shared<GameElementData>(GameElementType::Currency, Zintar::ToString(currency), value);
}

std::shared_ptr<GameElementData> GameElementData::CreateCurrency(CurrenciesType currency, std::int32_t value) {
    return std::make_shared<GameElementData>(GameElementType::Currency, Zintar::ToString(currency), value);
}

std::shared_ptr<GameElementData> GameElementData::CreateItem(std::string key, std::int32_t value) {
    return std::make_shared<GameElementData>(GameElementType::Item, std::move(key), value);
}

std::shared_ptr<GameElementData> GameElementData::CreateState(std::string key, std::int32_t value) {
    return std::make_shared<GameElementData>(GameElementType::State, std::move(key), value);
}

std::shared_ptr<GameElementData> GameElementData::Clone() const { return std::make_shared<GameElementData>(*this); }

std::string GameElementData::ToString() const {
    return engine::TextFormat::Format("[GameElementData: Type={0}, Key={1}, Value = {2}]", Zintar::ToString(type), key,
                                      value);
}

bool GameElementData::Equals(const GameElementData* left, const GameElementData* right) {
    // Two null pointers are equal and a null never equals an element; past this line both can be
    // dereferenced.
    if (left == nullptr || right == nullptr) return left == right;
    return *left == *right;
}

// The amount is left out on purpose of identity: a SOFT element of 5 equals a SOFT element of 100.
bool operator==(const GameElementData& left, const GameElementData& right) {
    return left.type == right.type && left.key == right.key;
}

// Returns the left operand itself, not a new sum, so a + b changes a. Use Clone() first to keep
// the old amount.
GameElementData& operator+(GameElementData& left, const GameElementData& right) {
    if (left.type != right.type) {
        engine::Debug::LogError("Tried to modify GameElementData of different types.");
    } else if (right.value < 0) {
        engine::Debug::LogError("Value cannot be negative");
    } else {
        left.value = WrappingAdd(left.value, right.value);
    }
    return left;
}

GameElementData& operator-(GameElementData& left, const GameElementData& right) {
    if (left.type != right.type) {
        engine::Debug::LogError("Tried to modify GameElementData of different types.");
    } else if (right.value < 0) {
        engine::Debug::LogError("Value cannot be negative");
    } else if (left.value < right.value) {
        engine::Debug::LogError("Not enough " + left.key + " of type " + ToString(left.type));
    } else {
        // The checks above ensure left is at least right and right is not negative, so this can
        // neither overflow nor go below zero: 5 minus 3 leaves 2, while 3 minus 5 is refused and
        // stays 3.
        left.value -= right.value;
    }
    return left;
}

void to_json(nlohmann::json& json, const GameElementData& element) {
    // The type is stored as its number, so renumbering the enumerators would change the meaning of
    // saved elements.
    json = nlohmann::json{{"type", static_cast<int>(element.type)}, {"key", element.key}, {"value", element.value}};
}

// A missing member keeps what the element already holds, so partial JSON acts as an update. A null
// type or value is also ignored, but a null key empties the key. A member of the wrong JSON kind,
// such as a text for value, makes get() throw.
void from_json(const nlohmann::json& json, GameElementData& element) {
    if (const auto it = json.find("type"); it != json.end() && !it->is_null()) {
        element.type = static_cast<GameElementType>(it->get<int>());
    }
    if (const auto it = json.find("key"); it != json.end()) {
        element.key = it->is_null() ? std::string() : it->get<std::string>();
    }
    if (const auto it = json.find("value"); it != json.end() && !it->is_null()) {
        element.value = it->get<std::int32_t>();
    }
}

}  // namespace Zintar
