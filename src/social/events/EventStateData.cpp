/*
 * Converts the player's row for one event to and from JSON and to a log text. Reading rejects
 * anything but a JSON object, then fills a default row through Read and moves it into the target.
 */
#include "social/events/EventStateData.h"

#include <nlohmann/json.hpp>

#include "platform/engine/TextFormat.h"

namespace Zintar {

namespace {

// Skips absent and null keys, leaving the field's default; a value of an unsuitable type throws.
template <class T>
void Read(const nlohmann::json& json, const char* key, T& field) {
    const auto it = json.find(key);
    if (it != json.end() && !it->is_null()) it->get_to(field);
}

}  // namespace

std::string EventStateData::ToLogString() const {
    // The arguments fill the placeholders by position, so their order must follow the numbers in
    // the text.
    return engine::TextFormat::Format(
        "[EventSharedData: Id={0}, Score={1}, ProgressionIndex={2}, PlayerName={3}, Bucket={4}, IsConcluded={5}", id,
        score, progressionIndex, playerName, bucket, isConcluded);
}

void to_json(nlohmann::json& json, const EventStateData& data) {
    json = nlohmann::json{{"id", data.id},
                          {"score", data.score},
                          {"progressionIndex", data.progressionIndex},
                          {"playerName", data.playerName},
                          {"bucket", data.bucket},
                          {"isConcluded", data.isConcluded}};
}

void from_json(const nlohmann::json& json, EventStateData& data) {
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "EventStateData row is not a JSON object", &json);
    // A fresh row keeps old values of the target from surviving: without "isConcluded" in the
    // JSON, the result is false whatever the target held.
    EventStateData read;
    Read(json, "id", read.id);
    Read(json, "score", read.score);
    Read(json, "progressionIndex", read.progressionIndex);
    Read(json, "playerName", read.playerName);
    Read(json, "bucket", read.bucket);
    Read(json, "isConcluded", read.isConcluded);
    data = std::move(read);
}

}  // namespace Zintar
