// A downloaded or cached asset bundle: refused with BundleFormatError or read;
// a bundle that reads writes text that reads again.
#include <cstdlib>

#include "FuzzSupport.h"
#include "platform/bundles/AssetBundleFormat.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zintar::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::BundleDocument document;
    try {
        document = engine::BundleDocument::Parse(zintar::fuzz::Text(data, size));
    } catch (const engine::BundleFormatError& e) {
        if (std::string_view(e.what()).size() > 1000) std::abort();
        return 0;
    }
    (void)engine::BundleDocument::Parse(document.ToText());
    return 0;
}
