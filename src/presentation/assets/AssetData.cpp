/*
 * Converts asset references to and from JSON and into readable text. The two JSON functions mirror
 * each other, so a reference that is written and read back keeps its id, type and value, absent
 * texts included.
 */
#include "presentation/assets/AssetData.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/TextFormat.h"

namespace Zintar {

namespace {

nlohmann::json TextOrNull(const std::optional<std::string>& text) {
    return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

// A missing key leaves the field as it was, while a null clears it. Any other value that is not
// text makes get throw.
void ReadText(const nlohmann::json& json, const char* key, std::optional<std::string>& field) {
    const auto it = json.find(key);
    if (it == json.end()) return;
    if (it->is_null()) {
        field.reset();
    } else {
        field = it->get<std::string>();
    }
}

}  // namespace

std::string ToString(AssetType type) {
    switch (type) {
        case AssetType::Image: return "Image";
        case AssetType::Template: return "Template";
        case AssetType::String: return "String";
        case AssetType::ServerImage: return "ServerImage";
    }
    return std::to_string(static_cast<int>(type));
}

AssetData::AssetData(std::optional<std::string> id, AssetType assetType, std::optional<std::string> value)
    : id(std::move(id)), assetType(assetType), value(std::move(value)) {}

std::string AssetData::ToString() const {
    // The qualification is needed because the member ToString hides the free function of that
    // name.
    return engine::TextFormat::Format("[AssetData: Id={0}, Type={1}, Value={2}]", id, Zintar::ToString(assetType),
                                      value);
}

void to_json(nlohmann::json& json, const AssetData& asset) {
    json = nlohmann::json::object();
    json["id"] = TextOrNull(asset.id);
    json["assetType"] = static_cast<int>(asset.assetType);
    json["value"] = TextOrNull(asset.value);
}

void from_json(const nlohmann::json& json, AssetData& asset) {
    ReadText(json, "id", asset.id);
    // A number without a member is kept: 7 is stored, shown as "7" and written back as 7.
    if (const auto it = json.find("assetType"); it != json.end() && !it->is_null()) {
        asset.assetType = static_cast<AssetType>(it->get<int>());
    }
    ReadText(json, "value", asset.value);
}

}  // namespace Zintar
