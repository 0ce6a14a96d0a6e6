#pragma once
// The data tree: the in-memory form of a JSON document. Nodes are shared
// (std::shared_ptr); "no element" is an empty pointer, which is how a JSON null
// member of an object is held. A lookup of a missing key never fails: it gives
// the one shared null element, so lookups chain:
//
//     auto config = DataElement::Parse(text);
//     int port = (*config)["connection"]["port"].To<int>();        // 0 when missing
//     bool reset = config->Get("database")->GetBool("forceReset", false);
//
// Objects and arrays keep a cached copy of their text form (ToString), rebuilt
// only after something in them changed. Include "data/tree/DataTree.h" for the
// whole tree.
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/tree/DataErrors.h"
#include "foundation/tree/DataType.h"
#include "foundation/tree/HeldValue.h"

namespace Zintar::Data {

class DataElement;
class DataPrimitve;
class DataObject;
class DataArray;
class DataValue;

using DataElementPtr = std::shared_ptr<DataElement>;
using DataPair = std::pair<std::string, DataElementPtr>;

// A key argument: a text, or no key at all (a null C string), which the key
// operations of an object refuse with ArgumentNullError("key").
class DataKey {
public:
    DataKey(const char* key) : isNull_(key == nullptr), text_(key ? std::string_view(key) : std::string_view()) {}
    DataKey(const std::string& key) : text_(key) {}
    DataKey(std::string_view key) : text_(key) {}

    bool IsNull() const { return isNull_; }
    std::string_view Text() const { return text_; }
    // The text; throws ArgumentNullError("key") for no key.
    std::string_view Require() const {
        if (isNull_) throw ArgumentNullError("key");
        return text_;
    }

private:
    bool isNull_ = false;
    std::string_view text_;
};

// One step of a node's enumeration: an object's pair, or an array's item with
// an empty key.
struct DataEntry {
    std::string_view key;
    const DataElementPtr& value;
};

class DataElement {
public:
    // Deepest nesting of objects and arrays that is parsed, written or walked.
    static constexpr int MaxDepth = 512;

    DataElement(const DataElement&) = delete;
    DataElement& operator=(const DataElement&) = delete;
    virtual ~DataElement() = default;

    // ---- the node's operations; objects and arrays override what they support ----

    // Objects and arrays: the cached text form. Primitives: the held value's
    // text. The null element: "".
    virtual std::string ToString() const;
    // The node's pairs (object) or items (array); nothing for other nodes.
    class Iterator;
    Iterator begin() const;
    Iterator end() const;
    virtual int Count() const { return 0; }
    virtual Zintar::Data::DataType DataType() const = 0;
    virtual std::vector<DataPair> GetDataPairs() const { return {}; }
    // Index getter: an array's item (std::out_of_range outside 0..Count-1);
    // the null element for any other node.
    virtual DataElementPtr Get(int index) const;
    // Index setter: replaces an array's item; ignored by other nodes.
    virtual void Set(int index, DataValue value);
    // Key getter: an object's child (empty for a JSON null member) or the null
    // element when absent; the null element for any other node.
    virtual DataElementPtr Get(const DataKey& key) const;
    // Key setter: adds or replaces an object's pair; ignored by other nodes.
    virtual void Set(const DataKey& key, DataValue value);
    virtual bool ContainsKey(const DataKey& key) const;
    // Writes the text form; ArgumentNullError("textWriter") without a writer.
    // Nothing is written when the node cannot be written.
    void Save(std::ostream* textWriter) const;
    // Writes the byte-stream form (UTF-8); ArgumentNullError("stream") without one.
    void Save(std::streambuf* stream) const;
    // Objects: adds the keys of `other` (an object) that this one lacks.
    virtual void Merge(const DataElementPtr& other);

    // ---- convenience for readers ----

    // Chained lookups: like Get, but a JSON null member reads as the null
    // element, so `(*root)["a"]["b"][0]` never dereferences nothing.
    const DataElement& operator[](const DataKey& key) const;
    const DataElement& operator[](int index) const;

    // Whether this node is the shared null element (a primitive holding no
    // value is not).
    bool IsNull() const;
    const DataObject* AsObject() const;
    DataObject* AsObject();
    const DataArray* AsArray() const;
    DataArray* AsArray();
    const DataPrimitve* AsPrimitive() const;

    // Takes a value out of this node by the conversion rules: T is a held type
    // or std::string. Objects, arrays and the null element give 0 as int and
    // their text as std::string and throw InvalidCastError otherwise; numbers
    // out of range throw OverflowError, unreadable texts FormatError.
    template <class T>
    T To() const;
    // As To, for a node that may be no element, which gives the type's default
    // (false, 0, "", the minimum date-time and time span, the zero GUID, ErrorUri).
    template <class T>
    static T Convert(const DataElementPtr& node);
    // The converted value of a primitive that holds one; nullopt for other
    // nodes and when the conversion fails. Never throws.
    template <class T>
    std::optional<T> TryTo() const;

    // Typed reads of a child with a default, for configuration readers: the
    // default when the child is missing, null, not a primitive, or does not
    // convert. Never throw.
    template <class T>
    T GetValue(const DataKey& key, T defaultValue) const;
    template <class T>
    T GetValue(int index, T defaultValue) const;
    bool GetBool(const DataKey& key, bool defaultValue = false) const { return GetValue(key, defaultValue); }
    int GetInt(const DataKey& key, int defaultValue = 0) const { return GetValue(key, defaultValue); }
    std::int64_t GetLong(const DataKey& key, std::int64_t defaultValue = 0) const { return GetValue(key, defaultValue); }
    float GetFloat(const DataKey& key, float defaultValue = 0) const { return GetValue(key, defaultValue); }
    double GetDouble(const DataKey& key, double defaultValue = 0) const { return GetValue(key, defaultValue); }
    std::string GetString(const DataKey& key, std::string_view defaultValue = {}) const {
        return GetValue(key, std::string(defaultValue));
    }
    bool GetBool(int index, bool defaultValue = false) const { return GetValue(index, defaultValue); }
    int GetInt(int index, int defaultValue = 0) const { return GetValue(index, defaultValue); }
    std::int64_t GetLong(int index, std::int64_t defaultValue = 0) const { return GetValue(index, defaultValue); }
    float GetFloat(int index, float defaultValue = 0) const { return GetValue(index, defaultValue); }
    double GetDouble(int index, double defaultValue = 0) const { return GetValue(index, defaultValue); }
    std::string GetString(int index, std::string_view defaultValue = {}) const {
        return GetValue(index, std::string(defaultValue));
    }

    // ---- the tree's statics ----

    // Parses JSON text (comments and single-quoted strings allowed). Gives no
    // element for a text without a value (empty, or just null). Throws
    // ParseError for malformed text; nothing is returned then. A parsed object
    // or array returns its source text from ToString until it changes.
    static DataElementPtr Parse(std::string_view text);
    // The shared null element.
    static const DataElementPtr& Null();
    // The sentinel URI "http://0.0.0.0/".
    static const Uri& ErrorUri();
    // Precedes each double quote and backslash with a backslash; nothing else
    // is escaped.
    static std::string EscapeString(std::string_view text);

    // A primitive holding the value; the null element for no value (nullptr, a
    // null C string, an empty optional) and for a type that cannot be held.
    template <class T>
    static DataElementPtr ToDataPrimitive(const T& value);
    // A tree built from a plain value graph: nodes are taken as they are; no
    // value gives no element; a range of (text, value) pairs gives an object, any
    // other range (a text is not one) an array, each element converted the same
    // way; anything else as ToDataPrimitive.
    template <class T>
    static DataElementPtr ToDataElement(const T& value);

protected:
    DataElement() = default;

    enum class WriteForm { Text, Bytes };
    // Appends this node's form. `depth` counts the objects and arrays around it.
    virtual void SaveInternal(std::string& out, int depth, WriteForm form) const = 0;
    // The held value of a primitive; none for every other node.
    virtual const HeldValue* HeldValuePtr() const { return nullptr; }
    // One step of the enumeration; only called for 0 <= index < Count().
    virtual DataEntry EntryAt(int index) const;
    // Whether something in this node or below changed after `stamp`.
    virtual bool ChangedSince(std::uint64_t stamp, int depth) const;
    static bool ChildChangedSince(const DataElementPtr& child, std::uint64_t stamp, int depth) {
        return child && child->ChangedSince(stamp, depth);
    }

    // Every change of an object or an array calls this: the cached text goes
    // out of date, here and in every tree that holds this node.
    void MarkChanged();
    // A container may not be placed inside itself; throws InvalidOperationError.
    void RequireNotInside(const DataElementPtr& child) const;
    static void AppendEscaped(std::string& out, std::string_view text);
    static void WriteChild(std::string& out, const DataElementPtr& child, int depth, WriteForm form);
    [[noreturn]] static void ThrowTooDeep();
    static std::uint64_t CurrentStamp();

    static DataElementPtr MakePrimitive(HeldValue value);
    static DataElementPtr MakeObject(std::vector<DataPair> pairs);
    static DataElementPtr MakeArray(std::vector<DataElementPtr> items);

    // The cached text form and whether it is current (objects and arrays).
    mutable std::string json_;
    mutable bool isSynced_ = false;
    // The stamp at which json_ was made, and of this node's last change.
    mutable std::uint64_t syncedStamp_ = 0;
    std::uint64_t changeStamp_ = 0;

    friend class DataValue;
    friend class DataObject;
    friend class DataArray;
    friend class JsonTokenParser;

private:
    std::string ConversionSourceName() const;
    template <class T>
    static T NoElementDefault();
};

class DataElement::Iterator {
public:
    using value_type = DataEntry;
    using difference_type = std::ptrdiff_t;
    using iterator_category = std::input_iterator_tag;

    Iterator() = default;
    Iterator(const DataElement* node, int index) : node_(node), index_(index) {}
    DataEntry operator*() const { return node_->EntryAt(index_); }
    Iterator& operator++() {
        ++index_;
        return *this;
    }
    Iterator operator++(int) {
        Iterator old = *this;
        ++index_;
        return old;
    }
    bool operator==(const Iterator& other) const { return node_ == other.node_ && index_ == other.index_; }

private:
    const DataElement* node_ = nullptr;
    int index_ = 0;
};

namespace detail {

template <class T>
struct IsSharedNode : std::false_type {};
template <class N>
    requires std::derived_from<N, DataElement>
struct IsSharedNode<std::shared_ptr<N>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class R>
concept PairRange = std::ranges::input_range<R> && requires(std::ranges::range_reference_t<R> e) {
    { e.first } -> std::convertible_to<std::string_view>;
    e.second;
};

// The held value for a C++ value; none for a null C string.
template <class T>
HeldValue ToHeld(const T& value) {
    using D = std::decay_t<T>;
    if constexpr (std::is_pointer_v<D>) {
        if (value == nullptr) return HeldValue{};
        return HeldValue{std::string(value)};
    } else {
        return HeldValue{static_cast<HeldTypeFor<T>>(value)};
    }
}

}  // namespace detail

// What a node is built from in code: a node (taken as it is), nullptr (no
// element), a value of a held type (a new primitive; a null C string or an
// empty optional holds none), or a range (as DataElement::ToDataElement).
//
//     auto o = DataObject::Create({{"a", "x"}, {"n", DataArray::Create({1, 2.5})}});
class DataValue {
public:
    DataValue(std::nullptr_t) {}
    DataValue(DataElementPtr node) : node_(std::move(node)) {}
    template <class N>
        requires std::derived_from<N, DataElement>
    DataValue(std::shared_ptr<N> node) : node_(std::move(node)) {}
    template <class T>
        requires Holdable<T>
    DataValue(const T& value) : node_(DataElement::MakePrimitive(detail::ToHeld(value))) {}
    template <class T>
        requires Holdable<T>
    DataValue(const std::optional<T>& value)
        : node_(DataElement::MakePrimitive(value ? detail::ToHeld(*value) : HeldValue{})) {}
    template <class R>
        requires(std::ranges::input_range<R> && !Holdable<R> && !detail::IsSharedNode<R>::value)
    DataValue(const R& range) : node_(DataElement::ToDataElement(range)) {}

    const DataElementPtr& Node() const& { return node_; }
    DataElementPtr Node() && { return std::move(node_); }

private:
    DataElementPtr node_;
};

// ---- templates ----

template <class T>
T DataElement::To() const {
    if constexpr (std::is_same_v<T, std::string>) {
        return ToString();
    } else {
        static_assert(detail::IsVariantMember<T, HeldValue>::value && !std::is_same_v<T, std::monostate>,
                      "To<T>: T must be a held type or std::string");
        const HeldValue* held = HeldValuePtr();
        if (held == nullptr) {
            if constexpr (std::is_same_v<T, std::int32_t>) {
                return 0;  // objects, arrays and the null element read as 0
            } else {
                throw InvalidCastError("Invalid cast from '" + ConversionSourceName() + "' to '" + HeldTypeName<T>() +
                                       "'.");
            }
        }
        return ConvertHeld<T>(*held);
    }
}

template <class T>
T DataElement::NoElementDefault() {
    if constexpr (std::is_same_v<T, Uri>) return ErrorUri();
    else if constexpr (std::is_same_v<T, TimeSpan>) return TimeSpan::MinValue();
    else return T{};
}

template <class T>
T DataElement::Convert(const DataElementPtr& node) {
    if (!node) return NoElementDefault<T>();
    return node->To<T>();
}

template <class T>
std::optional<T> DataElement::TryTo() const {
    const HeldValue* held = HeldValuePtr();
    if (held == nullptr || std::holds_alternative<std::monostate>(*held)) return std::nullopt;
    try {
        return To<T>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

template <class T>
T DataElement::GetValue(const DataKey& key, T defaultValue) const {
    if (key.IsNull()) return defaultValue;
    DataElementPtr child = Get(key);
    if (!child) return defaultValue;
    return child->TryTo<T>().value_or(std::move(defaultValue));
}

template <class T>
T DataElement::GetValue(int index, T defaultValue) const {
    if (DataType() != Zintar::Data::DataType::Array || index < 0 || index >= Count()) return defaultValue;
    DataElementPtr child = Get(index);
    if (!child) return defaultValue;
    return child->TryTo<T>().value_or(std::move(defaultValue));
}

template <class T>
DataElementPtr DataElement::ToDataPrimitive(const T& value) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, std::nullptr_t>) {
        return Null();
    } else if constexpr (detail::IsOptional<D>::value) {
        return value ? ToDataPrimitive(*value) : Null();
    } else if constexpr (Holdable<D>) {
        HeldValue held = detail::ToHeld(value);
        if (std::holds_alternative<std::monostate>(held)) return Null();
        return MakePrimitive(std::move(held));
    } else {
        return Null();
    }
}

template <class T>
DataElementPtr DataElement::ToDataElement(const T& value) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, std::nullptr_t>) {
        return nullptr;
    } else if constexpr (detail::IsSharedNode<D>::value) {
        return value;
    } else if constexpr (std::is_same_v<D, DataValue>) {
        return value.Node();
    } else if constexpr (detail::IsOptional<D>::value) {
        return value ? ToDataElement(*value) : nullptr;
    } else if constexpr (std::is_pointer_v<D> && Holdable<D>) {
        return value == nullptr ? nullptr : ToDataPrimitive(value);
    } else if constexpr (Holdable<D>) {
        return ToDataPrimitive(value);
    } else if constexpr (detail::PairRange<D>) {
        std::vector<DataPair> pairs;
        for (const auto& pair : value) pairs.emplace_back(std::string(std::string_view(pair.first)), ToDataElement(pair.second));
        return MakeObject(std::move(pairs));
    } else if constexpr (std::ranges::input_range<D>) {
        std::vector<DataElementPtr> items;
        for (const auto& item : value) items.push_back(ToDataElement(item));
        return MakeArray(std::move(items));
    } else {
        return ToDataPrimitive(value);
    }
}

}  // namespace Zintar::Data
