/*
 * Keeps an object's pairs in insertion order in a vector, with a hash index from each key to its
 * position there. Lookups go through the index, while enumeration and writing walk the vector, so
 * the two must change together; Store, Erase and Clear are where that happens. Public changes
 * check the key and the child first, then store, and call MarkChanged so that the cached text is
 * rebuilt.
 */
#include "foundation/tree/DataObject.h"

#include <stdexcept>

namespace Zintar::Data {

DataObject::DataObject(const std::vector<DataPair>& items) {
    for (const auto& pair : items) Add(pair);
}

DataObject::DataObject(std::initializer_list<std::pair<std::string, DataValue>> items) {
    for (const auto& [key, value] : items) Add(DataKey(key), value);
}

// The pointer goes into values_, so it holds only until the next pair is added or removed.
const DataPair* DataObject::Find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &values_[it->second];
}

void DataObject::Store(std::string_view key, DataElementPtr child) {
    auto it = index_.find(key);
    if (it != index_.end()) {
        // A replaced child keeps its key's old place in the order.
        values_[it->second].second = std::move(child);
    } else {
        // The size is read before the pair is appended, so it is the new pair's position.
        index_.emplace(std::string(key), values_.size());
        values_.emplace_back(std::string(key), std::move(child));
    }
}

void DataObject::Erase(std::size_t position) {
    index_.erase(values_[position].first);
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(position));
    // Later pairs moved down by one, so their positions are rewritten: with a, b, c at 0, 1, 2,
    // erasing a leaves b at 0 and c at 1. The cost grows with the pairs behind the erased one.
    for (std::size_t i = position; i < values_.size(); ++i) index_[values_[i].first] = i;
}

DataElementPtr DataObject::Get(const DataKey& key) const {
    const DataPair* pair = Find(key.Require());
    return pair ? pair->second : Null();
}

void DataObject::Set(const DataKey& key, DataValue value) {
    std::string_view name = key.Require();
    // Checked before Store, so a refused child leaves the object as it was.
    RequireNotInside(value.Node());
    Store(name, std::move(value).Node());
    MarkChanged();
}

bool DataObject::ContainsKey(const DataKey& key) const { return Find(key.Require()) != nullptr; }

void DataObject::Add(const DataKey& key, DataValue child) {
    std::string_view name = key.Require();
    if (Find(name)) throw DuplicateKeyError(std::string(name));
    RequireNotInside(child.Node());
    Store(name, std::move(child).Node());
    MarkChanged();
}

// Pairs go in one by one: when a key is refused, those before it stay added.
void DataObject::AddRange(const std::vector<DataPair>& pairs) {
    for (const auto& pair : pairs) Add(pair);
}

bool DataObject::Remove(const DataKey& key) {
    std::string_view name = key.Require();
    // Marked before the lookup, so a call for an absent key also puts the cached text out of date.
    MarkChanged();
    auto it = index_.find(name);
    if (it == index_.end()) return false;
    Erase(it->second);
    return true;
}

// The result tells a null member (true, empty value) from an absent key (false, empty value).
bool DataObject::TryGetValue(const DataKey& key, DataElementPtr& value) const {
    const DataPair* pair = Find(key.Require());
    value = pair ? pair->second : nullptr;
    return pair != nullptr;
}

std::vector<std::string> DataObject::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& pair : values_) keys.push_back(pair.first);
    return keys;
}

std::vector<DataElementPtr> DataObject::Values() const {
    std::vector<DataElementPtr> values;
    values.reserve(values_.size());
    for (const auto& pair : values_) values.push_back(pair.second);
    return values;
}

void DataObject::Clear() {
    values_.clear();
    index_.clear();
    MarkChanged();
}

bool DataObject::Contains(const DataPair& pair) const {
    const DataPair* found = Find(pair.first);
    // Compares pointers, not contents: another node with an equal value does not match.
    return found && found->second == pair.second;
}

void DataObject::CopyTo(std::span<DataPair> array, int arrayIndex) const {
    // The negative test comes first because the cast would turn -1 into a huge index. Three pairs
    // fit an array of four from index 1, not from 2.
    if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) + values_.size() > array.size())
        throw std::out_of_range("the pairs do not fit the array from that index");
    for (std::size_t i = 0; i < values_.size(); ++i) array[static_cast<std::size_t>(arrayIndex) + i] = values_[i];
}

bool DataObject::Remove(const DataPair& pair) {
    MarkChanged();
    auto it = index_.find(pair.first);
    if (it == index_.end() || values_[it->second].second != pair.second) return false;
    Erase(it->second);
    return true;
}

void DataObject::Merge(const DataElementPtr& other) {
    const auto* source = other ? other->AsObject() : nullptr;
    if (source == nullptr || source == this) return;
    bool added = false;
    for (const auto& [key, child] : source->values_) {
        if (Find(key)) continue;
        RequireNotInside(child);
        Store(key, child);
        added = true;
    }
    if (added) MarkChanged();
}

void DataObject::SaveInternal(std::string& out, int depth, WriteForm form) const {
    // The outermost object has depth 0, so 512 levels are written and the next one throws.
    if (depth >= MaxDepth) ThrowTooDeep();
    out.push_back('{');
    bool first = true;
    for (const auto& [key, child] : values_) {
        if (!first) out += ", ";
        first = false;
        out.push_back('"');
        AppendEscaped(out, key);
        out += "\": ";
        WriteChild(out, child, depth + 1, form);
    }
    out.push_back('}');
}

// The entry refers to the stored key and child without copying, so it must not outlive a change to
// the pairs.
DataEntry DataObject::EntryAt(int index) const {
    const DataPair& pair = values_.at(static_cast<std::size_t>(index));
    return DataEntry{pair.first, pair.second};
}

bool DataObject::ChangedSince(std::uint64_t stamp, int depth) const {
    // At the depth limit the answer is "changed", which also ends the walk of a tree that holds
    // itself.
    if (changeStamp_ > stamp || depth >= MaxDepth) return true;
    for (const auto& pair : values_)
        if (ChildChangedSince(pair.second, stamp, depth + 1)) return true;
    return false;
}

}  // namespace Zintar::Data
