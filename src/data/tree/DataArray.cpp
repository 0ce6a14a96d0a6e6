/*
 * Implements the array node of the data tree over one vector of element pointers. Methods that put
 * items into an existing array run their index and containment checks before they write and mark
 * the change last, so a throw from a check leaves both the items and the stamp alone. Saving and
 * change detection walk the children one depth further down, and both stop at MaxDepth, the first
 * with an error, the second by answering yes.
 */
#include "data/tree/DataArray.h"

#include <algorithm>
#include <stdexcept>

namespace Zintar::Data {

DataArray::DataArray(std::vector<DataElementPtr> items) {
    for (const auto& item : items) RequireNotInside(item);
    _list = std::move(items);
}

DataArray::DataArray(std::initializer_list<DataValue> items) {
    // Null nodes are kept here, whereas Add skips them.
    for (const auto& item : items) _list.push_back(item.Node());
}

void DataArray::CheckIndex(int index) const {
    if (index < 0 || index >= Count())
        throw std::out_of_range("Index " + std::to_string(index) + " is out of range for an array of " +
                                std::to_string(Count()) + " items.");
}

DataElementPtr DataArray::Get(int index) const {
    CheckIndex(index);
    return _list[static_cast<std::size_t>(index)];
}

void DataArray::Set(int index, DataValue value) {
    CheckIndex(index);
    RequireNotInside(value.Node());
    _list[static_cast<std::size_t>(index)] = std::move(value).Node();
    MarkChanged();
}

int DataArray::IndexOf(const DataElementPtr& item) const {
    auto it = std::find(_list.begin(), _list.end(), item);
    return it == _list.end() ? -1 : static_cast<int>(it - _list.begin());
}

void DataArray::Insert(int index, DataValue item) {
    // Unlike CheckIndex, this accepts index == Count(), which appends.
    if (index < 0 || index > Count())
        throw std::out_of_range("Index " + std::to_string(index) + " is out of range for inserting into an array of " +
                                std::to_string(Count()) + " items.");
    RequireNotInside(item.Node());
    _list.insert(_list.begin() + index, std::move(item).Node());
    MarkChanged();
}

void DataArray::RemoveAt(int index) {
    CheckIndex(index);
    _list.erase(_list.begin() + index);
    MarkChanged();
}

void DataArray::Add(DataValue item) {
    // A null node is ignored and does not count as a change.
    if (!item.Node()) return;
    RequireNotInside(item.Node());
    _list.push_back(std::move(item).Node());
    MarkChanged();
}

void DataArray::AddRange(const std::vector<DataElementPtr>& items) {
    // All items are checked before the first is added, so the range goes in whole or not at all.
    for (const auto& item : items) RequireNotInside(item);
    _list.insert(_list.end(), items.begin(), items.end());
    MarkChanged();
}

void DataArray::Clear() {
    _list.clear();
    MarkChanged();
}

void DataArray::CopyTo(std::span<DataElementPtr> array, int arrayIndex) const {
    // The sign is tested before the cast. Three items at index 2 need a span of at least 5.
    if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) + _list.size() > array.size())
        throw std::out_of_range("the items do not fit the array from that index");
    std::copy(_list.begin(), _list.end(), array.begin() + arrayIndex);
}

bool DataArray::Remove(const DataElementPtr& item) {
    MarkChanged();
    auto it = std::find(_list.begin(), _list.end(), item);
    if (it == _list.end()) return false;
    _list.erase(it);
    return true;
}

void DataArray::SaveInternal(std::string& out, int depth, WriteForm form) const {
    // The deepest array that can be written sits at depth MaxDepth - 1.
    if (depth >= MaxDepth) ThrowTooDeep();
    out.push_back('[');
    for (std::size_t i = 0; i < _list.size(); ++i) {
        if (i != 0) out += ", ";
        WriteChild(out, _list[i], depth + 1, form);
    }
    out.push_back(']');
}

DataEntry DataArray::EntryAt(int index) const {
    // Array entries have an empty name. A negative index turns into a huge size_t, so at() throws
    // for it too.
    return DataEntry{std::string_view(), _list.at(static_cast<std::size_t>(index))};
}

bool DataArray::ChangedSince(std::uint64_t stamp, int depth) const {
    // A stamp equal to the given one counts as unchanged. At the depth limit the answer is yes,
    // which also ends the recursion.
    if (_changeStamp > stamp || depth >= MaxDepth) return true;
    for (const auto& item : _list)
        if (ChildChangedSince(item, stamp, depth + 1)) return true;
    return false;
}

}  // namespace Zintar::Data
