/*
 * Copies a level row, renders it as a log line and carries it to and from JSON. The copy
 * constructor does the real copying, and copy assignment goes through it. Each field is spelled
 * out by hand in the copy, the log text and both JSON directions, so a new field has to be added
 * in all four places.
 */
#include "economy/levels/LevelStateData.h"

#include <nlohmann/json.hpp>

#include "data/util/ICollectionExtensions.h"
#include "economy/catalogue/RecordJson.h"

namespace Zintar {

// A field left out of this list would still compile, but its copies would carry the default value.
LevelStateData::LevelStateData(const LevelStateData& other)
    : id(other.id),
      score(other.score),
      xpGained(other.xpGained),
      status(other.status),
      itemsInUse(ICollectionExtensions::Clone(other.itemsInUse)),
      progress(ICollectionExtensions::Clone(other.progress)),
      currenciesEarned(ICollectionExtensions::Clone(other.currenciesEarned)),
      properties(ICollectionExtensions::Clone(other.properties)) {}

LevelStateData& LevelStateData::operator=(const LevelStateData& other) {
    // The temporary makes this pick the move assignment, so the operator does not call itself. The
    // copy is finished before this row changes, so a copy that throws leaves it as it was.
    if (this != &other) *this = LevelStateData(other);
    return *this;
}

std::string ToString(MatchStatus status) {
    switch (status) {
        case MatchStatus::Lost: return "Lost";
        case MatchStatus::Pause: return "Pause";
        case MatchStatus::Playing: return "Playing";
        case MatchStatus::Ready: return "Ready";
        case MatchStatus::Won: return "Won";
    }
    // Leaving out a default label above lets compilers warn when a new status has no case.
    return std::to_string(static_cast<std::int32_t>(status));
}

std::string LevelStateData::ToLogString() const {
    return "[LevelSharedData: LevelConfigId=" + id + ", Score=" + std::to_string(score) +
           ", XpGained=" + std::to_string(xpGained) + ", Status=" + ToString(status) +
           ", ItemsInUse=" + ICollectionExtensions::ArrayString(itemsInUse) +
           ", Progress=" + ICollectionExtensions::ArrayString(progress) +
           ", CurrenciesEarned=" + ICollectionExtensions::ArrayString(currenciesEarned) +
           ", Properties=" + ICollectionExtensions::ArrayString(properties) + "]";
}

void to_json(nlohmann::json& json, const LevelStateData& data) {
    json = nlohmann::json::object();
    json["id"] = data.id;
    json["score"] = data.score;
    json["xpGained"] = data.xpGained;
    json["status"] = static_cast<std::int32_t>(data.status);
    json["itemsInUse"] = RecordJson::WriteList(data.itemsInUse);
    json["progress"] = RecordJson::WriteElements(data.progress);
    json["currenciesEarned"] = RecordJson::WriteElements(data.currenciesEarned);
    json["properties"] = RecordJson::WriteElements(data.properties);
}

void from_json(const nlohmann::json& json, LevelStateData& data) {
    RecordJson::RequireObject(json, "LevelStateData");
    // Filling a fresh row means a missing key yields the default, not the target's old value: a
    // row with score 500 read from JSON without "score" ends at 0. A read that throws leaves the
    // target untouched.
    LevelStateData read;
    RecordJson::Read(json, "id", read.id);
    RecordJson::Read(json, "score", read.score);
    RecordJson::Read(json, "xpGained", read.xpGained);
    RecordJson::Read(json, "status", read.status);
    RecordJson::ReadList(json, "itemsInUse", read.itemsInUse);
    RecordJson::ReadElements(json, "progress", read.progress);
    RecordJson::ReadElements(json, "currenciesEarned", read.currenciesEarned);
    RecordJson::ReadElements(json, "properties", read.properties);
    data = std::move(read);
}

}  // namespace Zintar
