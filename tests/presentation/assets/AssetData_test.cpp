// The asset reference record of config and state rows: JSON by field name, defaults, text.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "presentation/assets/AssetData.h"

using Zintar::AssetData;
using Zintar::AssetType;

TEST(AssetData, ReadsAndWritesRowJsonKeepingDefaultsForMissingKeys) {
    const AssetData read = nlohmann::json::parse(R"({"id": "outfit", "assetType": 1, "value": "Outfits/Hat"})");
    EXPECT_EQ(read.id, "outfit");
    EXPECT_EQ(read.assetType, AssetType::Template);
    EXPECT_EQ(read.value, "Outfits/Hat");
    // Compared as parsed JSON, so the order of the keys does not matter.
    EXPECT_EQ(nlohmann::json(read), nlohmann::json::parse(R"({"id": "outfit", "assetType": 1, "value": "Outfits/Hat"})"));

    // A null text and a missing one both read as no value, the unknown key is ignored, and a
    // missing type becomes Image. Writing puts all three keys back, with null for absent texts and
    // 0 for the type.
    const AssetData sparse = nlohmann::json::parse(R"({"value": null, "extra": 5})");
    EXPECT_FALSE(sparse.id.has_value());
    EXPECT_EQ(sparse.assetType, AssetType::Image);
    EXPECT_FALSE(sparse.value.has_value());
    EXPECT_EQ(nlohmann::json(sparse), nlohmann::json::parse(R"({"id": null, "assetType": 0, "value": null})"));

    AssetData server("profile", AssetType::ServerImage, "abc.png");
    AssetData copy = server.Clone();
    // Changing the copy must not reach the record it was cloned from.
    copy.value = "other.png";
    EXPECT_EQ(server.value, "abc.png");
}

TEST(AssetData, TextNamesTheTypeByMemberAndShowsAbsentTextsEmpty) {
    EXPECT_EQ(AssetData("rewardImage", AssetType::String, "Hello").ToString(),
              "[AssetData: Id=rewardImage, Type=String, Value=Hello]");
    EXPECT_EQ(AssetData().ToString(), "[AssetData: Id=, Type=Image, Value=]");
    // 9 matches no enumerator, so the number itself is printed.
    EXPECT_EQ(AssetData("x", static_cast<AssetType>(9), "y").ToString(), "[AssetData: Id=x, Type=9, Value=y]");
}
