#pragma once
// The tuple interfaces and the comparers they take. Tuple items are of any
// type, so a comparer sees each item through an ItemRef: a borrowed view that
// knows the item's type and its default equality, hash, ordering and text
// (see ValueTraits.h). A custom comparer can test the type with Is<T>() and
// read the item with As<T>().
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "foundation/collections/ValueTraits.h"

namespace Zintar {

class ItemRef {
public:
    template <class T>
    static ItemRef Of(const T& value) {
        return ItemRef(&value, &OpsFor<T>::ops);
    }

    const std::type_info& Type() const { return *ops_->type; }
    template <class T>
    bool Is() const {
        return *ops_->type == typeid(T);
    }
    template <class T>
    const T& As() const {
        if (!Is<T>())
            throw std::invalid_argument(std::string("item is of type ") + ops_->type->name() + ", not " +
                                        typeid(T).name());
        return *static_cast<const T*>(ptr_);
    }

    bool IsAbsent() const { return ops_->absent(ptr_); }
    // Default semantics of the item's own type. Items of different types are unequal.
    bool DefaultEquals(const ItemRef& other) const;
    int DefaultHashCode() const { return ops_->hash(ptr_); }
    // Absent first; items of different types cannot be ordered (std::invalid_argument).
    int DefaultCompare(const ItemRef& other) const;
    std::string ToString() const { return ops_->text(ptr_); }

private:
    struct Ops {
        const std::type_info* type;
        bool (*absent)(const void*);
        bool (*equals)(const void*, const void*);
        int (*hash)(const void*);
        int (*compare)(const void*, const void*);
        std::string (*text)(const void*);
    };
    template <class T>
    struct OpsFor {
        static const T& V(const void* p) { return *static_cast<const T*>(p); }
        static constexpr Ops ops{
            &typeid(T),
            [](const void* p) { return Zintar::IsAbsent(V(p)); },
            [](const void* a, const void* b) { return ValueEquals(V(a), V(b)); },
            [](const void* p) { return HashCode(V(p)); },
            [](const void* a, const void* b) { return ValueCompare(V(a), V(b)); },
            [](const void* p) { return ToText(V(p)); },
        };
    };

    ItemRef(const void* ptr, const Ops* ops) : ptr_(ptr), ops_(ops) {}

    const void* ptr_;
    const Ops* ops_;
};

inline bool ItemRef::DefaultEquals(const ItemRef& other) const {
    const bool absentA = IsAbsent(), absentB = other.IsAbsent();
    if (absentA || absentB) return absentA && absentB;
    if (Type() != other.Type()) return false;
    return ops_->equals(ptr_, other.ptr_);
}

inline int ItemRef::DefaultCompare(const ItemRef& other) const {
    const bool absentA = IsAbsent(), absentB = other.IsAbsent();
    if (absentA || absentB) return absentA ? (absentB ? 0 : -1) : 1;
    if (Type() != other.Type())
        throw std::invalid_argument(std::string("cannot order an item of type ") + Type().name() +
                                    " against one of type " + other.Type().name());
    return ops_->compare(ptr_, other.ptr_);
}

class IEqualityComparer {
public:
    virtual ~IEqualityComparer() = default;
    virtual bool Equals(const ItemRef& x, const ItemRef& y) const = 0;
    virtual int GetHashCode(const ItemRef& x) const = 0;
};

class IComparer {
public:
    virtual ~IComparer() = default;
    // Negative, zero or positive.
    virtual int Compare(const ItemRef& x, const ItemRef& y) const = 0;
};

// Each item's own equality and hash; an absent item equals only another absent item and hashes as 0.
class DefaultEqualityComparer final : public IEqualityComparer {
public:
    static const DefaultEqualityComparer& Instance() {
        static const DefaultEqualityComparer instance;
        return instance;
    }
    bool Equals(const ItemRef& x, const ItemRef& y) const override { return x.DefaultEquals(y); }
    int GetHashCode(const ItemRef& x) const override { return x.DefaultHashCode(); }
};

// Each item's ordinary ordering; absent sorts first.
class DefaultComparer final : public IComparer {
public:
    static const DefaultComparer& Instance() {
        static const DefaultComparer instance;
        return instance;
    }
    int Compare(const ItemRef& x, const ItemRef& y) const override { return x.DefaultCompare(y); }
};

class IStructuralEquatable {
public:
    virtual ~IStructuralEquatable() = default;
    virtual bool Equals(const IStructuralEquatable* other, const IEqualityComparer& comparer) const = 0;
    virtual int GetHashCode(const IEqualityComparer& comparer) const = 0;
};

class IStructuralComparable {
public:
    virtual ~IStructuralComparable() = default;
    // Negative, zero or positive; an absent other gives 1.
    virtual int CompareTo(const IStructuralComparable* other, const IComparer& comparer) const = 0;
};

class ITuple {
public:
    virtual ~ITuple() = default;
    // Appends the items joined by ", ", without brackets (nested tuples print flat).
    virtual void ToString(std::string& text) const = 0;
};

}  // namespace Zintar
