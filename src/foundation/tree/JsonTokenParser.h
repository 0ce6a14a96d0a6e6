#pragma once
#include "foundation/tree/IJsonParser.h"

namespace Zintar::Data {

// The data tree's parser: walks the tokens of a JsonTokenReader. Keeps no state.
class JsonTokenParser final : public IJsonParser {
public:
    DataElementPtr Parse(std::string_view text) const override;

private:
    static DataElementPtr ReadValue(class JsonTokenReader& reader);
};

}  // namespace Zintar::Data
