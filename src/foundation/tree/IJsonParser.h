#pragma once
#include <string_view>

#include "foundation/tree/DataElement.h"

namespace Zintar::Data {

// Turns JSON text into a data tree.
class IJsonParser {
public:
    virtual ~IJsonParser() = default;
    // The tree, or no element when the text holds no value (empty, or null).
    // Throws ParseError for malformed text.
    virtual DataElementPtr Parse(std::string_view text) const = 0;
};

}  // namespace Zintar::Data
