/*
 * Keeps an ordered list of shared child nodes and writes it as bracketed text. Edits that take a
 * new child finish their checks before touching the list and then call MarkChanged, so a rejected
 * edit leaves both the list and the cached text as they were. ChangedSince lets ToString of this
 * node or an ancestor notice changes here or deeper.
 */
#include "foundation/tree/DataArray.h"

#include <algorithm>
#include <stdexcept>

namespace Zintar::Data {

DataArray::DataArray(std::vector<DataElementPtr> items) {
    for (const auto& item : items) RequireNotInside(item);
    list_ = std::move(items);
}

// A value without a node becomes an empty slot here, whereas Add drops it.
DataArray::DataArray(std::initializer_list<DataValue> items) {
    for (const auto& item : items) list_.push_back(item.Node());
}

void DataArray::CheckIndex(int index) const {
    if (index < 0 || index >= Count())
        throw std::out_of_range("Index " + std::to_string(index) + " is out of range for an array of " +
                                std::to_string(Count()) + " items.");
}

DataElementPtr DataArray::Get(int index) const {
    CheckIndex(index);
    return list_[static_cast<std::size_t>(index)];
}

void DataArray::Set(int index, DataValue value) {
    CheckIndex(index);
    RequireNotInside(value.Node());
    list_[static_cast<std::size_t>(index)] = std::move(value).Node();
    MarkChanged();
}

int DataArray::IndexOf(const DataElementPtr& item) const {
    auto it = std::find(list_.begin(), list_.end(), item);
    return it == list_.end() ? -1 : static_cast<int>(it - list_.begin());
}

void DataArray::Insert(int index, DataValue item) {
    if (index < 0 || index > Count())
        throw std::out_of_range("Index " + std::to_string(index) + " is out of range for inserting into an array of " +
                                std::to_string(Count()) + " items.");
    RequireNotInside(item.Node());
    list_.insert(list_.begin() + index, std::move(item).Node());
    MarkChanged();
}

void DataArray::RemoveAt(int index) {
    CheckIndex(index);
    list_.erase(list_.begin() + index);
    MarkChanged();
}

void DataArray::Add(DataValue item) {
    if (!item.Node()) return;
    RequireNotInside(item.Node());
    list_.push_back(std::move(item).Node());
    MarkChanged();
}

// Checks the whole batch first, so one bad item means that nothing is appended.
void DataArray::AddRange(const std::vector<DataElementPtr>& items) {
    for (const auto& item : items) RequireNotInside(item);
    list_.insert(list_.end(), items.begin(), items.end());
    MarkChanged();
}

void DataArray::Clear() {
    list_.clear();
    MarkChanged();
}

// Three items fit a span of five from index 2 (2 + 3 = 5); index 3 throws before anything is
// copied.
void DataArray::CopyTo(std::span<DataElementPtr> array, int arrayIndex) const {
    if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) + list_.size() > array.size())
        throw std::out_of_range("the items do not fit the array from that index");
    std::copy(list_.begin(), list_.end(), array.begin() + arrayIndex);
}

// The change is marked before the search, so even a call that finds nothing makes the next
// ToString write the text anew. Only the first match goes.
bool DataArray::Remove(const DataElementPtr& item) {
    MarkChanged();
    auto it = std::find(list_.begin(), list_.end(), item);
    if (it == list_.end()) return false;
    list_.erase(it);
    return true;
}

void DataArray::SaveInternal(std::string& out, int depth, WriteForm form) const {
    if (depth >= MaxDepth) ThrowTooDeep();
    out.push_back('[');
    for (std::size_t i = 0; i < list_.size(); ++i) {
        if (i != 0) out += ", ";
        WriteChild(out, list_[i], depth + 1, form);
    }
    out.push_back(']');
}

// Array entries carry an empty key. A negative index converts to a huge size_t, so at() throws for
// it too.
DataEntry DataArray::EntryAt(int index) const {
    return DataEntry{std::string_view(), list_.at(static_cast<std::size_t>(index))};
}

// At the depth limit the answer is true, which stops the descent and sends ToString on to
// SaveInternal, where the same limit raises the error.
bool DataArray::ChangedSince(std::uint64_t stamp, int depth) const {
    if (changeStamp_ > stamp || depth >= MaxDepth) return true;
    for (const auto& item : list_)
        if (ChildChangedSince(item, stamp, depth + 1)) return true;
    return false;
}

}  // namespace Zintar::Data
