/*
 * Gives data-tree nodes their shared behaviour: cached text, neutral defaults for access that a
 * node kind does not support, parsing and factories. Text comes from SaveInternal, and containers
 * recurse into their children through WriteChild. One counter shared by all trees stamps container
 * changes, and ToString compares those stamps with the one noted when its text was cached.
 * DataArray calls RequireNotInside before taking a child, which keeps a node from ending up below
 * itself.
 */
#include "foundation/tree/DataElement.h"

#include <ostream>
#include <streambuf>

#include "foundation/tree/DataArray.h"
#include "foundation/tree/DataObject.h"
#include "foundation/tree/DataPrimitive.h"
#include "foundation/tree/JsonTokenParser.h"
#include "foundation/tree/NullElement.h"

namespace Zintar::Data {

namespace {

// Every change of an object or an array takes the next stamp; a cached text
// is current while nothing below it carries a later one.
std::uint64_t& StampCounter() {
    static std::uint64_t counter = 0;
    return counter;
}

const IJsonParser& s_parser() {
    static const JsonTokenParser parser;
    return parser;
}

}  // namespace

const char* ToString(DataType type) {
    switch (type) {
        case DataType::String: return "String";
        case DataType::Number: return "Number";
        case DataType::Object: return "Object";
        case DataType::Array: return "Array";
        case DataType::Boolean: return "Boolean";
        case DataType::Null: return "Null";
    }
    // Reached by a value that matches no case, such as an arbitrary number cast to DataType.
    return "Unknown";
}

std::uint64_t DataElement::CurrentStamp() { return StampCounter(); }

// The flag covers this node alone. An ancestor learns of the change from the stamp, when its own
// ToString walks down through ChangedSince.
void DataElement::MarkChanged() {
    isSynced_ = false;
    changeStamp_ = ++StampCounter();
}

// The default reports no change; DataArray overrides it to compare its stamp and ask its children.
bool DataElement::ChangedSince(std::uint64_t, int) const { return false; }

// If the text was cached at stamp 5 and a grandchild array is then edited, that array gets stamp
// 6, and 6 > 5 forces a rewrite here. The text is built in a local first, so a DepthError leaves
// json_ untouched.
std::string DataElement::ToString() const {
    if (isSynced_ && !ChangedSince(syncedStamp_, 0)) return json_;
    std::string text;
    SaveInternal(text, 0, WriteForm::Text);
    json_ = std::move(text);
    isSynced_ = true;
    syncedStamp_ = CurrentStamp();
    return json_;
}

DataElement::Iterator DataElement::begin() const { return Iterator(this, 0); }
DataElement::Iterator DataElement::end() const { return Iterator(this, Count()); }

DataEntry DataElement::EntryAt(int) const { throw std::out_of_range("this node has no entries"); }

// Reads on an unsupported kind give the null element and writes do nothing, so callers can probe a
// node without testing its type first.
DataElementPtr DataElement::Get(int) const { return Null(); }
void DataElement::Set(int, DataValue) {}
DataElementPtr DataElement::Get(const DataKey&) const { return Null(); }
void DataElement::Set(const DataKey&, DataValue) {}
bool DataElement::ContainsKey(const DataKey&) const { return false; }
void DataElement::Merge(const DataElementPtr&) {}

void DataElement::Save(std::ostream* textWriter) const {
    if (textWriter == nullptr) throw ArgumentNullError("textWriter");
    // The whole text is built before any output, so a DepthError leaves the writer with nothing
    // half written.
    std::string text;
    SaveInternal(text, 0, WriteForm::Text);
    *textWriter << text;
}

void DataElement::Save(std::streambuf* stream) const {
    if (stream == nullptr) throw ArgumentNullError("stream");
    std::string bytes;
    SaveInternal(bytes, 0, WriteForm::Bytes);
    stream->sputn(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

const DataElement& DataElement::operator[](const DataKey& key) const {
    DataElementPtr child = Get(key);
    // The child lives on in this node (or is the null element), so the reference stays valid.
    return child ? *child : *Null();
}

// An empty array slot reads as the null element, but an index out of range still throws from
// DataArray::Get.
const DataElement& DataElement::operator[](int index) const {
    DataElementPtr child = Get(index);
    return child ? *child : *Null();
}

// Compares identity with the shared instance and does not consult DataType.
bool DataElement::IsNull() const { return this == NullElement::Instance().get(); }

const DataObject* DataElement::AsObject() const { return dynamic_cast<const DataObject*>(this); }
DataObject* DataElement::AsObject() { return dynamic_cast<DataObject*>(this); }
const DataArray* DataElement::AsArray() const { return dynamic_cast<const DataArray*>(this); }
DataArray* DataElement::AsArray() { return dynamic_cast<DataArray*>(this); }
const DataPrimitve* DataElement::AsPrimitive() const { return dynamic_cast<const DataPrimitve*>(this); }

std::string DataElement::ConversionSourceName() const {
    switch (DataType()) {
        case Zintar::Data::DataType::Object: return "DataObject";
        case Zintar::Data::DataType::Array: return "DataArray";
        default: return IsNull() ? "NullElement" : "DataPrimitve";
    }
}

// The source text becomes the root's cached text, so ToString returns it with its original spacing
// until the tree changes; "[1,2]" stays without the blank that DataArray writes after a comma. The
// stamp is read after parsing, so stamps taken while the tree was being built do not count as
// later changes.
DataElementPtr DataElement::Parse(std::string_view text) {
    DataElementPtr root = s_parser().Parse(text);
    if (root) {
        root->json_ = std::string(text);
        root->isSynced_ = true;
        root->syncedStamp_ = CurrentStamp();
    }
    return root;
}

const DataElementPtr& DataElement::Null() {
    static const DataElementPtr null = NullElement::Instance();
    return null;
}

const Uri& DataElement::ErrorUri() {
    static const Uri uri("http://0.0.0.0/");
    return uri;
}

void DataElement::AppendEscaped(std::string& out, std::string_view text) {
    // Text without a quote or backslash is appended in one piece; otherwise those two characters
    // each gain a backslash, so a"b grows from three characters to four.
    if (text.find_first_of("\"\\") == std::string_view::npos) {
        out.append(text);
        return;
    }
    for (char c : text) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
}

std::string DataElement::EscapeString(std::string_view text) {
    std::string out;
    AppendEscaped(out, text);
    return out;
}

// The depth passed in is the child's own level, already one more than its parent's. An empty slot
// is written as null.
void DataElement::WriteChild(std::string& out, const DataElementPtr& child, int depth, WriteForm form) {
    if (child) child->SaveInternal(out, depth, form);
    else out += "null";
}

void DataElement::ThrowTooDeep() {
    throw DepthError("data tree nested deeper than " + std::to_string(MaxDepth) + " levels");
}

// If A holds B, adding A to B starts at A, reaches B and throws; adding a node to itself fails on
// the first step. The explicit stack keeps deep trees off the call stack, and each call visits the
// child's whole subtree unless it throws.
void DataElement::RequireNotInside(const DataElementPtr& child) const {
    if (!child) return;
    // Walk the child's containers looking for this node. Trees never hold
    // themselves, so the walk ends.
    std::vector<const DataElement*> pending{child.get()};
    while (!pending.empty()) {
        const DataElement* node = pending.back();
        pending.pop_back();
        if (node == this) throw InvalidOperationError("a data tree node cannot be placed inside itself");
        if (auto* object = dynamic_cast<const DataObject*>(node)) {
            for (const auto& [key, value] : *object)
                if (value) pending.push_back(value.get());
        } else if (auto* array = dynamic_cast<const DataArray*>(node)) {
            for (const auto& value : *array)
                if (value) pending.push_back(value.get());
        }
    }
}

DataElementPtr DataElement::MakePrimitive(HeldValue value) { return std::make_shared<DataPrimitve>(std::move(value)); }

DataElementPtr DataElement::MakeObject(std::vector<DataPair> pairs) {
    auto object = std::make_shared<DataObject>();
    for (auto& pair : pairs) object->Add(DataKey(pair.first), std::move(pair.second));
    return object;
}

// Going through Add drops empty items, so two items of which one is empty give a Count of 1; the
// DataArray constructor would keep the slot.
DataElementPtr DataElement::MakeArray(std::vector<DataElementPtr> items) {
    auto array = std::make_shared<DataArray>();
    for (auto& item : items) array->Add(std::move(item));
    return array;
}

}  // namespace Zintar::Data
