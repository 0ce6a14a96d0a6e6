#pragma once
// A data-tree object: text keys to children, unique keys in the order they
// were added. A child may be no element (a JSON null member).
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/tree/DataElement.h"

namespace Zintar::Data {

class DataObject : public DataElement {
public:
    using const_iterator = std::vector<DataPair>::const_iterator;

    DataObject() = default;
    // Each pair as by Add (a repeated key throws DuplicateKeyError).
    explicit DataObject(const std::vector<DataPair>& items);
    DataObject(std::initializer_list<std::pair<std::string, DataValue>> items);

    static std::shared_ptr<DataObject> Create() { return std::make_shared<DataObject>(); }
    static std::shared_ptr<DataObject> Create(const std::vector<DataPair>& items) {
        return std::make_shared<DataObject>(items);
    }
    static std::shared_ptr<DataObject> Create(std::initializer_list<std::pair<std::string, DataValue>> items) {
        return std::make_shared<DataObject>(items);
    }

    using DataElement::Get;
    using DataElement::Set;

    Zintar::Data::DataType DataType() const override { return Zintar::Data::DataType::Object; }
    int Count() const override { return static_cast<int>(values_.size()); }
    std::vector<DataPair> GetDataPairs() const override { return values_; }
    DataElementPtr Get(const DataKey& key) const override;
    void Set(const DataKey& key, DataValue value) override;
    bool ContainsKey(const DataKey& key) const override;
    // Adds the pairs of `other` (when it is an object) whose keys this object
    // lacks, in their order, sharing the children; keys present keep theirs.
    void Merge(const DataElementPtr& other) override;

    // Throws ArgumentNullError("key") for no key, DuplicateKeyError when the
    // key is present (the object is unchanged).
    void Add(const DataKey& key, DataValue child);
    void Add(const DataPair& pair) { Add(DataKey(pair.first), pair.second); }
    void AddRange(const std::vector<DataPair>& pairs);
    bool Remove(const DataKey& key);
    // Present: true and the child. Absent: false and no element.
    bool TryGetValue(const DataKey& key, DataElementPtr& value) const;
    std::vector<std::string> Keys() const;
    std::vector<DataElementPtr> Values() const;
    bool IsReadOnly() const { return false; }
    void Clear();
    // Whether the key is present with that very child.
    bool Contains(const DataPair& pair) const;
    // Copies the pairs into `array` from `arrayIndex`; std::out_of_range when
    // they do not fit.
    void CopyTo(std::span<DataPair> array, int arrayIndex) const;
    // Removes the pair when the key holds that very child.
    bool Remove(const DataPair& pair);
    const_iterator begin() const { return values_.begin(); }
    const_iterator end() const { return values_.end(); }

protected:
    void SaveInternal(std::string& out, int depth, WriteForm form) const override;
    DataEntry EntryAt(int index) const override;
    bool ChangedSince(std::uint64_t stamp, int depth) const override;

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    const DataPair* Find(std::string_view key) const;
    void Erase(std::size_t position);
    // Adds or replaces without the checks; the parser's path for fresh children.
    void Store(std::string_view key, DataElementPtr child);

    // The pairs in the order they were added, and each key's position.
    std::vector<DataPair> values_;
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> index_;

    friend class JsonTokenParser;
};

}  // namespace Zintar::Data
