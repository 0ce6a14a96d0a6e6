/*
 * Hands out one lazily created null element and writes it as the bare word null, whatever the
 * depth or form.
 */
#include "foundation/tree/NullElement.h"

namespace Zintar::Data {

const std::shared_ptr<NullElement>& NullElement::Instance() {
    static const std::shared_ptr<NullElement> instance = std::make_shared<NullElement>(Key{});
    return instance;
}

void NullElement::SaveInternal(std::string& out, int, WriteForm) const { out += "null"; }

}  // namespace Zintar::Data
