/*
 * Maps a beam row to and from a flat JSON object whose keys are the field names. Writing puts out
 * all sixteen fields, while reading accepts fewer and fills the gaps from the class defaults. Keys
 * are plain text in both lists, so the two must be changed together.
 */
#include "gameplay/config/WatcherBeamConfigData.h"

#include "gameplay/config/ConfigJson.h"

namespace Zintar {

void to_json(nlohmann::json& json, const WatcherBeamConfigData& data) {
    // Floats widen to double in the JSON, so 0.3f can show as 0.30000001192092896 in the text;
    // narrowing that back to float gives the same value.
    json = nlohmann::json{{"id", data.id},
                          {"idleTime", data.idleTime},
                          {"warningTime", data.warningTime},
                          {"numberOfBlinks", data.numberOfBlinks},
                          {"spreadTime", data.spreadTime},
                          {"widthParam", data.widthParam},
                          {"lengthParam", data.lengthParam},
                          {"spreadToSweepDelay", data.spreadToSweepDelay},
                          {"beamCloseDelay", data.beamCloseDelay},
                          {"numberOfSweeps", data.numberOfSweeps},
                          {"sweepTime", data.sweepTime},
                          {"sweepAngle", data.sweepAngle},
                          {"picksRandomTable", data.picksRandomTable},
                          {"startAngle", data.startAngle},
                          {"delayBetweenSweeps", data.delayBetweenSweeps},
                          {"closeTime", data.closeTime}};
}

void from_json(const nlohmann::json& json, WatcherBeamConfigData& data) {
    using configjson::Read;
    configjson::RequireObject(json, "WatcherBeamConfigData row");
    // Starting from a default row decides what a partial text means: {"id": "a", "sweepAngle": 90}
    // gives a 90 degree sweep with sweepTime 5 and warningTime 3, even when `data` held other
    // values.
    WatcherBeamConfigData read;
    Read(json, "id", read.id);
    Read(json, "idleTime", read.idleTime);
    Read(json, "warningTime", read.warningTime);
    Read(json, "numberOfBlinks", read.numberOfBlinks);
    Read(json, "spreadTime", read.spreadTime);
    Read(json, "widthParam", read.widthParam);
    Read(json, "lengthParam", read.lengthParam);
    Read(json, "spreadToSweepDelay", read.spreadToSweepDelay);
    Read(json, "beamCloseDelay", read.beamCloseDelay);
    Read(json, "numberOfSweeps", read.numberOfSweeps);
    Read(json, "sweepTime", read.sweepTime);
    Read(json, "sweepAngle", read.sweepAngle);
    Read(json, "picksRandomTable", read.picksRandomTable);
    Read(json, "startAngle", read.startAngle);
    Read(json, "delayBetweenSweeps", read.delayBetweenSweeps);
    Read(json, "closeTime", read.closeTime);
    // `data` is touched only here, so a read that throws leaves the earlier row whole.
    data = std::move(read);
}

}  // namespace Zintar
