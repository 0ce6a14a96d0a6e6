#pragma once
// The build facts asset of the SDK: a component on the resource
// "VexaSerializedData", written when the application is built. Its text form
// is the eight facts in the order engine version, product name, application
// id, version name, version code, build time, scripting back end, SDK
// version, separated by single blanks.
#include <optional>
#include <string>

#include "platform/engine/Component.h"

namespace Zintar::Plugins::Vexa {

class VexaSerializedData : public engine::CopyableComponent<VexaSerializedData> {
public:
    static constexpr const char* ResourceName = "VexaSerializedData";

    std::string engineVersion;
    std::string productName;
    std::string applicationId;
    std::string versionName;
    std::string versionCode;
    std::string sdkVersion;
    std::string buildTime;
    std::string scriptingBackend;

    std::string ToString() const;

    // The text form of the asset; none when the resource is missing.
    static std::optional<std::string> Load();
    static std::optional<std::string> ApplicationId();
};

}  // namespace Zintar::Plugins::Vexa
