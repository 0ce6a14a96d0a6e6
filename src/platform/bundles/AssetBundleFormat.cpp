/*
 * Reads and writes the text form of a bundle, refusing the whole document at the first fault
 * found. Parse checks the size and the JSON syntax, then FromJson checks the header fields and
 * each asset in turn. ToText passes its own output through FromJson, so both directions keep the
 * same rules.
 */
#include "platform/bundles/AssetBundleFormat.h"

#include <set>

#include "platform/engine/OutsideJson.h"
#include "platform/engine/ResourceFiles.h"

namespace engine {

namespace {

[[noreturn]] void Refuse(const std::string& what) { throw BundleFormatError("asset bundle: " + what); }

void CheckName(const std::string& name, const std::string& where) {
    if (name.empty()) Refuse(where + " is empty");
    for (char c : name) {
        // The cast matters where char is signed: the UTF-8 byte 0xC3 would compare as -61, below
        // 0x20, and be refused; as unsigned it is 195 and passes.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) Refuse(where + " holds a control character");
    }
}

// Returns a reference into the given object, which must outlive it. Callers check for an object
// first.
const nlohmann::json& Member(const nlohmann::json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) Refuse(where + " has no \"" + key + "\"");
    return *it;
}

// Called before the members are looked up, so a document with "asset" in place of "assets" is told
// of the unknown key "asset" rather than of a missing "assets".
void OnlyKeys(const nlohmann::json& object, const std::set<std::string>& keys, const std::string& where) {
    for (const auto& [key, value] : object.items()) {
        (void)value;
        if (!keys.contains(key)) Refuse(where + " has the unknown key \"" + OutsideJson::Excerpt(key) + "\"");
    }
}

}  // namespace

BundleDocument BundleDocument::Parse(std::string_view text) {
    // Checked before parsing, so an oversized text costs no parse.
    if (text.size() > MaxBytes) Refuse("the text is larger than " + std::to_string(MaxBytes) + " bytes");
    std::string error;
    auto document = OutsideJson::TryParse(text, &error);
    if (!document) Refuse(error);
    return FromJson(*document);
}

BundleDocument BundleDocument::FromJson(const nlohmann::json& document) {
    if (!document.is_object()) Refuse("the document must be a JSON object");
    OnlyKeys(document, {"bundleFormat", "formatVersion", "name", "assets"}, "the document");
    const auto& format = Member(document, "bundleFormat", "the document");
    if (!format.is_string() || format.get<std::string>() != FormatName)
        Refuse(std::string("\"bundleFormat\" must be \"") + FormatName + "\"");
    const auto& version = Member(document, "formatVersion", "the document");
    // A version written with a decimal point, such as 1.0, is held as a floating-point number and
    // refused whatever its value.
    if (!version.is_number_integer() || version.get<long long>() != FormatVersion)
        Refuse("\"formatVersion\" " + OutsideJson::Excerpt(OutsideJson::Dump(version)) + " is not supported (this reader knows " +
               std::to_string(FormatVersion) + ")");
    const auto& name = Member(document, "name", "the document");
    if (!name.is_string()) Refuse("\"name\" must be a string");

    BundleDocument result;
    result.name = name.get<std::string>();
    CheckName(result.name, "the bundle name");

    const auto& assets = Member(document, "assets", "the document");
    if (!assets.is_array()) Refuse("\"assets\" must be an array");
    std::set<std::string> seen;
    for (std::size_t i = 0; i < assets.size(); ++i) {
        const std::string where = "assets[" + std::to_string(i) + "]";
        const auto& asset = assets[i];
        if (!asset.is_object()) Refuse(where + " must be an object");
        OnlyKeys(asset, {"name", "template"}, where);
        const auto& assetName = Member(asset, "name", where);
        if (!assetName.is_string()) Refuse(where + ".name must be a string");
        BundleAssetEntry entry{assetName.get<std::string>(), Member(asset, "template", where)};
        CheckName(entry.name, where + ".name");
        // Names are compared byte for byte: "Door" and "door" may stand together, while Door,
        // Lamp, Door is refused at assets[2].
        if (!seen.insert(entry.name).second) Refuse("the asset name \"" + OutsideJson::Excerpt(entry.name) + "\" appears twice");
        // A trial read whose result is dropped: one bad template refuses the bundle now instead of
        // failing later in AssetBundle::FromDocument, which reads the templates again for their
        // builders.
        try {
            (void)ResourceFiles::ReadTemplate(entry.name, entry.description);
        } catch (const TemplateError& e) {
            Refuse(where + ": " + e.what());
        }
        result.assets.push_back(std::move(entry));
    }
    return result;
}

std::string BundleDocument::ToText() const {
    // Made an array explicitly, because a default JSON value is null and a bundle without assets
    // would then fail the "assets" check.
    nlohmann::json assetList = nlohmann::json::array();
    for (const auto& asset : assets) assetList.push_back({{"name", asset.name}, {"template", asset.description}});
    nlohmann::json document = {{"bundleFormat", FormatName},
                               {"formatVersion", FormatVersion},
                               {"name", name},
                               {"assets", std::move(assetList)}};
    (void)FromJson(document);  // what is written must read back
    // Reached only if the check passed; an empty or repeated name throws BundleFormatError and no
    // text is returned.
    return OutsideJson::Dump(document, 2) + "\n";
}

}  // namespace engine
