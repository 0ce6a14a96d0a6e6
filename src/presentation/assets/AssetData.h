#pragma once
// One named asset reference in the "assets" lists of config and state rows.
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Zintar {

enum class AssetType { Image = 0, Template = 1, String = 2, ServerImage = 3 };

// The member's name; for a value without a member, its number.
std::string ToString(AssetType type);

class AssetData {
public:
    // The reference's name within its list ("outfit", "rewardImage").
    std::optional<std::string> id;
    AssetType assetType = AssetType::Image;
    // A resource path (Image, Template), a text (String) or the name of an
    // image on the storage server (ServerImage); an Image value that is a full
    // web address is fetched by the remote image service.
    std::optional<std::string> value;

    AssetData() = default;
    AssetData(std::optional<std::string> id, AssetType assetType, std::optional<std::string> value);

    AssetData Clone() const { return *this; }
    // "[AssetData: Id={0}, Type={1}, Value={2}]" (absent texts as empty text).
    std::string ToString() const;
};

// JSON: {"id": ..., "assetType": <member number>, "value": ...}; missing keys
// keep the defaults (absent texts, Image), null texts read as absent.
void to_json(nlohmann::json& json, const AssetData& asset);
void from_json(const nlohmann::json& json, AssetData& asset);

}  // namespace Zintar
