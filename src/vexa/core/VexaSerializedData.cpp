/*
 * Looks the build facts asset up by its resource name on each call and answers either its text
 * form or its application id, none when it is missing.
 */
#include "vexa/core/VexaSerializedData.h"

#include "platform/engine/ResourceFiles.h"

namespace Zintar::Plugins::Vexa {

std::string VexaSerializedData::ToString() const {
    // The order differs from the field declarations: sdkVersion comes last here, so keep this
    // sequence when fields are moved.
    return engineVersion + " " + productName + " " + applicationId + " " + versionName + " " + versionCode + " " +
           buildTime + " " + scriptingBackend + " " + sdkVersion;
}

std::optional<std::string> VexaSerializedData::Load() {
    const auto* asset = engine::ResourceFiles::Load<VexaSerializedData>(ResourceName);
    return asset ? std::optional<std::string>(asset->ToString()) : std::nullopt;
}

std::optional<std::string> VexaSerializedData::ApplicationId() {
    const auto* asset = engine::ResourceFiles::Load<VexaSerializedData>(ResourceName);
    return asset ? std::optional<std::string>(asset->applicationId) : std::nullopt;
}

}  // namespace Zintar::Plugins::Vexa
