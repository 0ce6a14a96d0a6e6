#pragma once
// A data-tree array: an ordered list of children. Items compare by identity.
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "foundation/tree/DataElement.h"

namespace Zintar::Data {

class DataArray : public DataElement {
public:
    using const_iterator = std::vector<DataElementPtr>::const_iterator;

    DataArray() = default;
    // The items as they are (empty slots included).
    explicit DataArray(std::vector<DataElementPtr> items);
    DataArray(std::initializer_list<DataValue> items);

    static std::shared_ptr<DataArray> Create() { return std::make_shared<DataArray>(); }
    static std::shared_ptr<DataArray> Create(std::vector<DataElementPtr> items) {
        return std::make_shared<DataArray>(std::move(items));
    }
    static std::shared_ptr<DataArray> Create(std::initializer_list<DataValue> items) {
        return std::make_shared<DataArray>(items);
    }

    using DataElement::Get;
    using DataElement::Set;

    Zintar::Data::DataType DataType() const override { return Zintar::Data::DataType::Array; }
    int Count() const override { return static_cast<int>(list_.size()); }
    // std::out_of_range outside 0..Count-1.
    DataElementPtr Get(int index) const override;
    void Set(int index, DataValue value) override;

    // -1 when absent.
    int IndexOf(const DataElementPtr& item) const;
    // 0 <= index <= Count, else std::out_of_range. No element makes an empty slot.
    void Insert(int index, DataValue item);
    void RemoveAt(int index);
    // No element is skipped.
    void Add(DataValue item);
    // Appended as they are.
    void AddRange(const std::vector<DataElementPtr>& items);
    bool IsReadOnly() const { return false; }
    void Clear();
    bool Contains(const DataElementPtr& item) const { return IndexOf(item) >= 0; }
    void CopyTo(std::span<DataElementPtr> array, int arrayIndex) const;
    bool Remove(const DataElementPtr& item);
    const_iterator begin() const { return list_.begin(); }
    const_iterator end() const { return list_.end(); }

protected:
    void SaveInternal(std::string& out, int depth, WriteForm form) const override;
    DataEntry EntryAt(int index) const override;
    bool ChangedSince(std::uint64_t stamp, int depth) const override;

private:
    void CheckIndex(int index) const;

    std::vector<DataElementPtr> list_;

    friend class JsonTokenParser;
};

}  // namespace Zintar::Data
