// Configuration documents and the asset catalogue, read by the data tree: the
// catalogue passes the outside-JSON checks first, as the asset manager does.
#include "FuzzSupport.h"
#include "foundation/tree/DataElement.h"
#include "platform/engine/OutsideJson.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zintar::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = zintar::fuzz::Text(data, size);
    if (!engine::OutsideJson::IsUtf8(text)) return 0;  // refused before the tree, as configuration is
    try {
        auto tree = Zintar::Data::DataElement::Parse(text);
        if (tree) (void)tree->ToString();
    } catch (const std::exception&) {
        // A refusal of the tree's reader.
    }
    return 0;
}
