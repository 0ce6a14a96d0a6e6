/*
 * Converts a layout row to and from its JSON object. The lists and the background pass through
 * LocatorDescription's own converters, so one malformed locator throws out of the whole row read.
 * Keys must be spelled alike in both functions, since Read skips one it cannot find without an
 * error.
 */
#include "gameplay/config/LayoutConfigData.h"

#include "gameplay/config/ConfigJson.h"

namespace Zintar {

void to_json(nlohmann::json& json, const LayoutConfigData& data) {
    json = nlohmann::json{{"id", data.id},
                          {"visualStyle", data.visualStyle},
                          {"obstacleDescriptions", data.obstacleDescriptions},
                          {"touchAreaDescriptions", data.touchAreaDescriptions},
                          {"background", data.background},
                          {"decorationDescriptions", data.decorationDescriptions}};
}

void from_json(const nlohmann::json& json, LayoutConfigData& data) {
    using configjson::Read;
    configjson::RequireObject(json, "LayoutConfigData row");
    // Filled apart from data, so a throw part-way leaves data as it was.
    LayoutConfigData read;
    Read(json, "id", read.id);
    Read(json, "visualStyle", read.visualStyle);
    Read(json, "obstacleDescriptions", read.obstacleDescriptions);
    Read(json, "touchAreaDescriptions", read.touchAreaDescriptions);
    Read(json, "background", read.background);
    Read(json, "decorationDescriptions", read.decorationDescriptions);
    data = std::move(read);
}

}  // namespace Zintar
