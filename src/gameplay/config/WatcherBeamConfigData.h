#pragma once
// The timing and shape of one watcher beam sweep: a row of
// "watcher_beam_config", one JSON blob keyed by field name; a key missing from
// the text keeps the default below. "Kittrel beam" is the principal's beam.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "data/models/IConfigData.h"

namespace Zintar {

class WatcherBeamConfigData final : public ConfigData<WatcherBeamConfigData> {
public:
    std::string id;
    // Stored and copied; the beam's idle time comes from the level's appear times.
    float idleTime = 1.0f;
    float warningTime = 3.0f;
    int numberOfBlinks = 3;
    float spreadTime = 2.0f;
    // The open cone's local x and y scale.
    float widthParam = 0.3f;
    float lengthParam = 0.8f;
    float spreadToSweepDelay = 3.0f;
    float beamCloseDelay = 1.0f;
    // 0: open, pause, close.
    int numberOfSweeps = 1;
    float sweepTime = 5.0f;
    // Degrees; the beam turns between -half and +half of it.
    float sweepAngle = 120.0f;
    bool picksRandomTable = false;
    // Degrees; 0 points straight down.
    float startAngle = 0.0f;
    float delayBetweenSweeps = 1.0f;
    float closeTime = 1.0f;

    std::string GetTableName() const override { return "watcher_beam_config"; }
    std::string GetId() const override { return id; }
    std::string ToLogString() const override { return "WatcherBeamConfigData"; }
    bool IsBlob() const override { return true; }
};

void to_json(nlohmann::json& json, const WatcherBeamConfigData& data);
void from_json(const nlohmann::json& json, WatcherBeamConfigData& data);

}  // namespace Zintar
