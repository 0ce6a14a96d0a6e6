#pragma once
// One row of "event_state": the player's registration in one timed event (the
// row's id is the event id). Made from the server's registration answer; the
// device only raises the score and uploads the row.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "data/models/ISharedData.h"

namespace Zintar {

class EventStateData final : public SharedData<EventStateData> {
public:
    std::string id;
    int score = 0;
    // Progression goals reached, set by the current-event popup.
    int progressionIndex = 0;
    std::string playerName;
    int bucket = 0;
    bool isConcluded = false;

    std::string GetTableName() const override { return "event_state"; }
    std::string GetId() const override { return id; }
    // "[EventSharedData: Id={0}, Score={1}, ProgressionIndex={2}, PlayerName={3}, Bucket={4}, IsConcluded={5}"
    std::string ToLogString() const override;
};

// JSON: the field names as keys; missing or null keys keep the defaults.
void to_json(nlohmann::json& json, const EventStateData& data);
void from_json(const nlohmann::json& json, EventStateData& data);

}  // namespace Zintar
