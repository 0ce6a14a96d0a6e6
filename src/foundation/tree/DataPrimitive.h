#pragma once
// A data-tree leaf: holds one value of the held types, or none. The class keeps
// its established name, DataPrimitve, which the rest of the tree uses.
#include <memory>
#include <optional>
#include <string>

#include "foundation/tree/DataElement.h"

namespace Zintar::Data {

class DataPrimitve : public DataElement {
public:
    // Holds none (kind Null).
    DataPrimitve() = default;
    explicit DataPrimitve(HeldValue value) : value_(std::move(value)) {}
    // One constructor per held type; a null C string holds none.
    template <class T>
        requires Holdable<T>
    explicit DataPrimitve(const T& value) : value_(detail::ToHeld(value)) {}
    template <class T>
        requires Holdable<T>
    explicit DataPrimitve(const std::optional<T>& value) : value_(value ? detail::ToHeld(*value) : HeldValue{}) {}

    template <class T>
    static std::shared_ptr<DataPrimitve> Create(const T& value) {
        return std::make_shared<DataPrimitve>(value);
    }

    const HeldValue& Value() const { return value_; }
    template <class T>
    bool Holds() const {
        return std::holds_alternative<T>(value_);
    }

    // Decided from the held value on each call: none gives Null, a Boolean
    // Boolean, a number Number, everything else String.
    Zintar::Data::DataType DataType() const override;
    // The held value's default text; "" for none.
    std::string ToString() const override;
    // The held value as a signed 32-bit integer (the conversion rules).
    int ToInt() const;
    // The text of a String or Number primitive as the writer puts it: numbers
    // culture-invariant (floats in the exact form), NaN and the infinities in
    // double quotes. Throws NotImplementedError for a String primitive whose
    // value is not a text, InvalidOperationError for other kinds.
    std::string GetFormattedString() const;

protected:
    void SaveInternal(std::string& out, int depth, WriteForm form) const override;
    const HeldValue* HeldValuePtr() const override { return &value_; }

private:
    HeldValue value_;
};

}  // namespace Zintar::Data
