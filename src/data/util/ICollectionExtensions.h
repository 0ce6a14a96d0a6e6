#pragma once
// Copies and text forms of the lists that records hold.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/TextFormat.h"

namespace Zintar {

class ICollectionExtensions {
public:
    // A new list of the elements' copies, in order: an element's Clone() when
    // it has one, else its copy. A list of shared records gets new records
    // (absent entries stay absent).
    template <typename T>
    static std::vector<T> Clone(const std::vector<T>& collection) {
        std::vector<T> copy;
        copy.reserve(collection.size());
        for (const T& element : collection) copy.push_back(CopyOf(element));
        return copy;
    }

    // "[a,b,c]": each element's text form followed by ',' except the last;
    // "[]" for an empty collection, "null" for a missing one; an absent
    // element is written "null".
    template <typename T>
    static std::string ArrayString(const std::vector<T>& collection) {
        std::string text = "[";
        for (std::size_t i = 0; i < collection.size(); ++i) {
            if (i > 0) text += ",";
            text += ElementText(collection[i]);
        }
        return text + "]";
    }
    template <typename T>
    static std::string ArrayString(const std::vector<T>* collection) {
        return collection == nullptr ? "null" : ArrayString(*collection);
    }

    // A new list of the selector's results, in order.
    template <typename T, typename Selector>
    static auto Select(const std::vector<T>& collection, Selector selector) {
        using R = std::decay_t<std::invoke_result_t<Selector&, const T&>>;
        std::vector<R> result;
        result.reserve(collection.size());
        for (const T& element : collection) result.push_back(selector(element));
        return result;
    }

    // A new list of the elements that are of type R, in order.
    template <typename R, typename T>
    static std::vector<std::shared_ptr<R>> OfType(const std::vector<std::shared_ptr<T>>& collection) {
        std::vector<std::shared_ptr<R>> result;
        for (const auto& element : collection) {
            if (auto match = std::dynamic_pointer_cast<R>(element)) result.push_back(std::move(match));
        }
        return result;
    }
    template <typename R, typename T>
    static std::vector<R*> OfType(const std::vector<T*>& collection) {
        std::vector<R*> result;
        for (T* element : collection) {
            if (auto* match = dynamic_cast<R*>(element)) result.push_back(match);
        }
        return result;
    }

private:
    template <typename T>
    static T CopyOf(const T& element) {
        if constexpr (requires { { element.Clone() } -> std::convertible_to<T>; }) {
            return element.Clone();
        } else {
            return element;
        }
    }
    template <typename T>
    static std::shared_ptr<T> CopyOf(const std::shared_ptr<T>& element) {
        if (!element) return nullptr;
        if constexpr (requires { { element->Clone() } -> std::convertible_to<std::shared_ptr<T>>; }) {
            return element->Clone();
        } else {
            return std::make_shared<T>(CopyOf(*element));
        }
    }

    template <typename T>
    static std::string ElementText(const T& element) {
        if constexpr (std::is_pointer_v<T> || requires { element.get(); }) {
            if (!element) return "null";
        }
        return engine::TextFormat::ToText(element);
    }
};

}  // namespace Zintar
