#pragma once
// The asset-bundle file: one JSON document that carries template
// descriptions (the same descriptions as content/resources/*.template.json)
// under asset names.
//
//   {
//     "bundleFormat": "zintar-asset-bundle",
//     "formatVersion": 1,
//     "name": "sample",
//     "assets": [
//       { "name": "Popups/SamplePopup", "template": { "name": "SamplePopup", "components": [] } }
//     ]
//   }
//
// Reading is strict, because bundles arrive from the network: the document
// must be an object with exactly these keys, the format and version must
// match, names must be non-empty text without control characters, asset names
// unique, and every template is checked whole before anything is kept. Asset
// names are keys of the bundle only; they never become file-system paths.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class BundleFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BundleAssetEntry {
    std::string name;
    nlohmann::json description;  // a template description
};

struct BundleDocument {
    static constexpr const char* FormatName = "zintar-asset-bundle";
    static constexpr int FormatVersion = 1;
    // The largest bundle text accepted, read from disk or the network.
    static constexpr std::size_t MaxBytes = 32u * 1024u * 1024u;

    std::string name;
    std::vector<BundleAssetEntry> assets;

    // Checks the text whole; throws BundleFormatError naming the first fault
    // (template faults included).
    static BundleDocument Parse(std::string_view text);
    // The same checks over an already parsed document.
    static BundleDocument FromJson(const nlohmann::json& document);
    // The document as pretty-printed JSON text; throws BundleFormatError
    // when the document would not read back (bad names, duplicates, bad templates).
    std::string ToText() const;
};

}  // namespace engine
