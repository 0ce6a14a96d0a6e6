/*
 * Converts a timed event's row to and from JSON and to a log text. Most fields go through Read,
 * which tolerates missing keys, while the two times go through ReadTime, which also tolerates
 * unreadable values and logs them. Both fill a temporary row that replaces the target at the end.
 * Writing formats the times as plain text.
 */
#include "social/events/EventConfigData.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Debug.h"
#include "server/time/ServerTimeText.h"

namespace Zintar {

namespace {

// An absent or null key leaves the field untouched; a value that cannot convert, including a bad
// entry inside a list, throws and ends the reading of the row.
template <class T>
void Read(const nlohmann::json& json, const char* key, T& field) {
    const auto it = json.find(key);
    if (it != json.end() && !it->is_null()) it->get_to(field);
}

// An absent or null time gives the minimum date without a log line. A value that is not a string,
// or a string that does not parse, is logged with the event id and gives the same minimum date, so
// a bad time does not reject the whole row.
Data::DateTime ReadTime(const nlohmann::json& json, const char* key, const std::string& id) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return Data::DateTime::MinValue();
    if (it->is_string()) {
        // Only the clock reading of the parsed text is kept, which is why a zone mark shifts
        // nothing.
        if (const auto parsed = ServerTimeText::Parse(it->get<std::string>())) return parsed->clock;
    }
    engine::Debug::LogError("EventConfigData: the " + std::string(key) + " of event " + id + " is not a date-time: " +
                            it->dump());
    return Data::DateTime::MinValue();
}

std::string Join(const std::vector<std::string>& items) {
    std::string text;
    // The separator is added once the text is non-empty: "a" and "b" give "a, b", while an empty
    // first item leaves no leading comma.
    for (const auto& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

}  // namespace

std::string EventConfigData::ToLogString() const {
    std::string text = "[EventConfigData: Id=" + id + ", Name=" + name + ", Description=" + description +
                       ", ObjectiveId=" + objectiveId + ", StartTime=" + startTime.ToString() +
                       ", EndTime=" + endTime.ToString() + ", Levels=[" + Join(levels) + "], AffinityItems=[" +
                       Join(affinityItems) + "], RankPrizes=[";
    for (const auto& prize : rankPrizes) text += prize.ToString();
    text += "], ProgressionPrizes=[";
    for (const auto& prize : progressionPrizes) text += prize.ToString();
    text += "], Assets=[";
    for (const auto& asset : assets) text += asset.ToString();
    return text + "]]";
}

void to_json(nlohmann::json& json, const EventConfigData& data) {
    json = nlohmann::json{{"id", data.id},
                          {"name", data.name},
                          {"description", data.description},
                          {"objectiveId", data.objectiveId},
                          {"startTime", ServerTimeText::FormatPlain(data.startTime)},
                          {"endTime", ServerTimeText::FormatPlain(data.endTime)},
                          {"levels", data.levels},
                          {"affinityItems", data.affinityItems},
                          {"rankPrizes", data.rankPrizes},
                          {"progressionPrizes", data.progressionPrizes},
                          {"assets", data.assets},
                          {"properties", data.properties},
                          {"restrictions", data.restrictions}};
}

void from_json(const nlohmann::json& json, EventConfigData& data) {
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "EventConfigData row is not a JSON object", &json);
    EventConfigData read;
    Read(json, "id", read.id);
    Read(json, "name", read.name);
    Read(json, "description", read.description);
    Read(json, "objectiveId", read.objectiveId);
    // The id has to be read before the times, because ReadTime names the event in its error.
    read.startTime = ReadTime(json, "startTime", read.id);
    read.endTime = ReadTime(json, "endTime", read.id);
    Read(json, "levels", read.levels);
    Read(json, "affinityItems", read.affinityItems);
    Read(json, "rankPrizes", read.rankPrizes);
    Read(json, "progressionPrizes", read.progressionPrizes);
    Read(json, "assets", read.assets);
    Read(json, "properties", read.properties);
    Read(json, "restrictions", read.restrictions);
    // Reached once all fields have been read, so a throw above leaves the caller's row as it was.
    data = std::move(read);
}

}  // namespace Zintar
