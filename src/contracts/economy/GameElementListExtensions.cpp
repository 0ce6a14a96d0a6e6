/*
 * Changes a list of elements in place by finding the first match and either updating its value or
 * appending the given element. Increase and Set match on kind and key together, while the GetIndex
 * overloads all end in a search by key alone. An index from GetIndex can therefore name an entry
 * of another kind than the one Increase or Set would change.
 */
#include "contracts/economy/GameElementListExtensions.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "foundation/collections/EnumerableExtensions.h"
#include "platform/engine/Debug.h"

namespace Zintar {

namespace {

const GameElementData& Present(const std::shared_ptr<GameElementData>& element, const char* operation) {
    if (!element) throw std::invalid_argument(std::string("GameElementListExtensions.") + operation + ": the element is absent");
    return *element;
}

// The null test comes first so that absent entries are skipped instead of dereferenced. When two
// entries share kind and key, the later one is never reached.
int IndexOfSameKindAndKey(const GameElementList& list, const GameElementData& amount) {
    return EnumerableExtensions::FirstIndex(list, [&amount](const std::shared_ptr<GameElementData>& entry) {
        return entry && entry->key == amount.key && entry->type == amount.type;
    });
}

}  // namespace

void GameElementListExtensions::Increase(GameElementList& list, const std::shared_ptr<GameElementData>& amount) {
    const GameElementData& added = Present(amount, "Increase");
    const int index = IndexOfSameKindAndKey(list, added);
    std::string text;
    if (index < 0) {
        // The pointer is stored, not a copy, so a later Increase or Set on this kind and key also
        // changes the caller's object.
        list.push_back(amount);
        text = "<color=yellow>GameElementListExtensions - first</color> ";
    } else {
        GameElementData& entry = *list[static_cast<std::size_t>(index)];
        // Adding as unsigned makes the sum wrap, where signed overflow would be undefined:
        // 2147483647 plus 1 becomes -2147483648.
        entry.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(entry.value) +
                                                static_cast<std::uint32_t>(added.value));
        text = "<color=yellow>GameElementListExtensions</color> ";
    }
    engine::Debug::Log([&] { return text + std::to_string(added.value); });
}

void GameElementListExtensions::Set(GameElementList& list, const std::shared_ptr<GameElementData>& amount) {
    const GameElementData& replacement = Present(amount, "Set");
    const int index = IndexOfSameKindAndKey(list, replacement);
    if (index < 0) {
        list.push_back(amount);
    } else {
        list[static_cast<std::size_t>(index)]->value = replacement.value;
    }
}

int GameElementListExtensions::GetIndex(const GameElementList& list, const std::shared_ptr<GameElementData>& element) {
    return GetIndex(list, Present(element, "GetIndex").key);
}

int GameElementListExtensions::GetIndex(const GameElementList& list, const GameElementData& element) {
    return GetIndex(list, element.key);
}

int GameElementListExtensions::GetIndex(const GameElementList& list, std::string_view key) {
    return EnumerableExtensions::FirstIndex(
        list, [key](const std::shared_ptr<GameElementData>& entry) { return entry && entry->key == key; });
}

}  // namespace Zintar
