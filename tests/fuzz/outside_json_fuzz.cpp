// The reader of outside JSON: any bytes are refused or read, never crash, and
// what is read writes back as text that reads again to the same document.
#include <cstdlib>

#include "FuzzSupport.h"
#include "platform/engine/OutsideJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = zintar::fuzz::Text(data, size);
    std::string error;
    auto document = engine::OutsideJson::TryParse(text, &error);
    if (!document) {
        if (error.size() > 400) std::abort();  // a refusal never quotes the document whole
        return 0;
    }
    const std::string written = engine::OutsideJson::Dump(*document);
    auto again = engine::OutsideJson::TryParse(written);
    if (!again || *again != *document) std::abort();
    return 0;
}
