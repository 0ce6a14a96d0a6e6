#pragma once
// One row of "event_config": a timed event as the server defines it, with its
// window, levels, prizes and images. Read-only on the device.
//
// The start and end are plain date-times, compared with the server clock's
// local time as they are written, without a time-zone conversion. They travel
// as ISO 8601 texts ("2027-01-05T18:00:00"; a zone mark is read and ignored);
// a missing or unreadable one reads as 0001-01-01 00:00:00 (logged), so such
// an event is never open.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "contracts/economy/GameElementData.h"
#include "data/models/IConfigData.h"
#include "data/util/GenericPropertyData.h"
#include "foundation/tree/DateTime.h"
#include "presentation/assets/AssetData.h"
#include "social/events/EventPrizeData.h"

namespace Zintar {

class EventConfigData final : public ConfigData<EventConfigData> {
public:
    std::string id;
    std::string name;
    std::string description;
    std::string objectiveId;
    Data::DateTime startTime;
    Data::DateTime endTime;
    std::vector<std::string> levels;
    std::vector<std::string> affinityItems;
    std::vector<EventPrizeData> rankPrizes;
    std::vector<EventPrizeData> progressionPrizes;
    // Entry 0 the banner, entry 1 the prize picture.
    std::vector<AssetData> assets;
    std::vector<GenericPropertyData> properties;
    std::vector<GameElementData> restrictions;

    std::string GetTableName() const override { return "event_config"; }
    std::string GetId() const override { return id; }
    std::string ToLogString() const override;
    bool IsBlob() const override { return false; }
};

// JSON: the field names as keys; missing or null keys keep the defaults.
void to_json(nlohmann::json& json, const EventConfigData& data);
void from_json(const nlohmann::json& json, EventConfigData& data);

}  // namespace Zintar
