#include "foundation/tree/JsonTokenParser.h"

#include "foundation/tree/DataArray.h"
#include "foundation/tree/DataObject.h"
#include "foundation/tree/JsonTokenReader.h"

namespace Zintar::Data {

DataElementPtr JsonTokenParser::Parse(std::string_view text) const {
    JsonTokenReader reader(text);
    DataElementPtr root = ReadValue(reader);
    // One value per text: anything after it is an error, not silently dropped.
    reader.Next();
    return root;
}

// One call reads one value. The reader caps the nesting, which bounds this recursion.
DataElementPtr JsonTokenParser::ReadValue(JsonTokenReader& reader) {
    switch (reader.Next()) {
        case JsonToken::ArrayEnd:
        case JsonToken::Null:
            return nullptr;
        case JsonToken::Real:
        case JsonToken::Natural:
        case JsonToken::String:
        case JsonToken::Boolean:
            return DataElement::MakePrimitive(reader.Value());
        case JsonToken::ObjectStart: {
            auto object = std::make_shared<DataObject>();
            while (reader.Next() != JsonToken::ObjectEnd) {
                std::string name = reader.Name();
                // A repeated name keeps the last value; a null value is held as no element.
                object->Store(name, ReadValue(reader));
            }
            return object;
        }
        case JsonToken::ArrayStart: {
            auto array = std::make_shared<DataArray>();
            for (;;) {
                DataElementPtr item = ReadValue(reader);
                if (!item && reader.Token() == JsonToken::ArrayEnd) break;
                if (item) array->list_.push_back(std::move(item));  // null items are dropped
            }
            return array;
        }
        default:
            return nullptr;
    }
}

}  // namespace Zintar::Data
