#pragma once
// A list of game elements used as a small keyed table, changed in place.
// Keys match exactly (case-sensitive); absent entries in the list never
// match. Entries are only added or changed, never removed or reordered.
#include <memory>
#include <string_view>

#include "contracts/economy/GameElementData.h"

namespace Zintar {

class GameElementListExtensions {
public:
    // Adds amount's value to the first element of the same key and kind (32-bit,
    // wrapping); appends `amount` itself when there is none. Logs the amount
    // on the engine console. An absent amount throws std::invalid_argument.
    static void Increase(GameElementList& list, const std::shared_ptr<GameElementData>& amount);
    // As Increase, replacing the value, without the log line.
    static void Set(GameElementList& list, const std::shared_ptr<GameElementData>& amount);

    // Index of the first entry with the element's key (the kind is not
    // compared); -1 when none. An absent element throws std::invalid_argument.
    static int GetIndex(const GameElementList& list, const std::shared_ptr<GameElementData>& element);
    static int GetIndex(const GameElementList& list, const GameElementData& element);
    static int GetIndex(const GameElementList& list, std::string_view key);
};

}  // namespace Zintar
