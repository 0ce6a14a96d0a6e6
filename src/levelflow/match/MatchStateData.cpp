/*
 * Copies, logs and converts to JSON the records of a match: its level, its players and the whole
 * that holds them. The whole's conversions call those of the players and the level, so each
 * record's keys are set in one place. Every reader checks for an object, fills a fresh local
 * record and moves it into the target last, so input that throws halfway leaves the target as it
 * was. Writer and reader must agree on each key and on the RecordJson helper pair used for it.
 */
#include "levelflow/match/MatchStateData.h"

#include <nlohmann/json.hpp>

#include "data/util/ICollectionExtensions.h"
#include "economy/catalogue/RecordJson.h"
#include "economy/levels/LevelStateData.h"

namespace Zintar {

// An unset id is logged as empty text, so it looks the same as an id that is empty.
std::string LevelMatchData::ToString() const {
    return "[LevelMatchData: LevelConfigId=" + levelConfigId.value_or("") + ", Seed=" + std::to_string(seed) + "]";
}

// Collections go through Clone and the other members are copied directly. A member added to the
// class must be added here too, or copies will silently hold its default.
PlayerMatchData::PlayerMatchData(const PlayerMatchData& other)
    : playerProfile(other.playerProfile),
      playerType(other.playerType),
      currenciesEarned(ICollectionExtensions::Clone(other.currenciesEarned)),
      xpGained(other.xpGained),
      score(other.score),
      progress(ICollectionExtensions::Clone(other.progress)),
      itemsInUse(ICollectionExtensions::Clone(other.itemsInUse)),
      matchStatus(other.matchStatus),
      properties(ICollectionExtensions::Clone(other.properties)),
      index(other.index) {}

PlayerMatchData& PlayerMatchData::operator=(const PlayerMatchData& other) {
    // Cloning stays in the copy constructor alone: a temporary copy is made and then moved in.
    // This relies on the class having a move assignment, as without one the line would call itself
    // without end.
    if (this != &other) *this = PlayerMatchData(other);
    return *this;
}

// The items in use and the properties are left out of the text. The status needs the Zintar::
// prefix because this member function hides the free ToString.
std::string PlayerMatchData::ToString() const {
    return "[PlayerMatchData: Profile=" + playerProfile.ToLogString() +
           ", Type=" + std::to_string(static_cast<std::int32_t>(playerType)) +
           ", CurrenciesEarned=" + ICollectionExtensions::ArrayString(currenciesEarned) +
           ", XpGained=" + std::to_string(xpGained) + ", Score=" + std::to_string(score) +
           ", Progress=" + ICollectionExtensions::ArrayString(progress) + ", Status=" + Zintar::ToString(matchStatus) +
           ", Index=" + std::to_string(index) + "]";
}

std::string MatchStateData::ToLogString() const {
    std::string players = "[";
    for (std::size_t i = 0; i < playersMatchData.size(); ++i) {
        // The separator goes before every player but the first, so no players give "[]" and two
        // give "[a, b]".
        if (i > 0) players += ", ";
        players += playersMatchData[i].ToString();
    }
    players += "]";
    return "MatchStateData: LevelData:" + (levelMatchData ? levelMatchData->ToString() : std::string("null")) +
           ", Players:" + players;
}

void to_json(nlohmann::json& json, const LevelMatchData& data) {
    json = nlohmann::json::object();
    // An unset id is written as null, so the key is present either way.
    json["levelConfigId"] = data.levelConfigId ? nlohmann::json(*data.levelConfigId) : nlohmann::json(nullptr);
    json["seed"] = data.seed;
}

void from_json(const nlohmann::json& json, LevelMatchData& data) {
    RecordJson::RequireObject(json, "LevelMatchData");
    LevelMatchData read;
    std::string id;
    // A missing key and a null both leave the id unset; a value that is not a string makes get
    // throw, before data is touched.
    if (const auto it = json.find("levelConfigId"); it != json.end() && !it->is_null()) read.levelConfigId = it->get<std::string>();
    RecordJson::Read(json, "seed", read.seed);
    data = std::move(read);
}

void to_json(nlohmann::json& json, const PlayerMatchData& data) {
    json = nlohmann::json::object();
    json["playerProfile"] = data.playerProfile;
    // Enums are stored by number, here and for matchStatus, so renumbering their values would
    // change the meaning of saved matches.
    json["playerType"] = static_cast<std::int32_t>(data.playerType);
    json["currenciesEarned"] = RecordJson::WriteElements(data.currenciesEarned);
    json["xpGained"] = data.xpGained;
    json["score"] = data.score;
    json["progress"] = RecordJson::WriteElements(data.progress);
    // Items use the WriteList and ReadList pair, while the other collections here use
    // WriteElements and ReadElements.
    json["itemsInUse"] = RecordJson::WriteList(data.itemsInUse);
    json["matchStatus"] = static_cast<std::int32_t>(data.matchStatus);
    json["properties"] = RecordJson::WriteElements(data.properties);
    json["index"] = data.index;
}

void from_json(const nlohmann::json& json, PlayerMatchData& data) {
    RecordJson::RequireObject(json, "PlayerMatchData");
    PlayerMatchData read;
    RecordJson::Read(json, "playerProfile", read.playerProfile);
    RecordJson::Read(json, "playerType", read.playerType);
    RecordJson::ReadElements(json, "currenciesEarned", read.currenciesEarned);
    RecordJson::Read(json, "xpGained", read.xpGained);
    RecordJson::Read(json, "score", read.score);
    RecordJson::ReadElements(json, "progress", read.progress);
    RecordJson::ReadList(json, "itemsInUse", read.itemsInUse);
    RecordJson::Read(json, "matchStatus", read.matchStatus);
    RecordJson::ReadElements(json, "properties", read.properties);
    RecordJson::Read(json, "index", read.index);
    data = std::move(read);
}

void to_json(nlohmann::json& json, const MatchStateData& data) {
    json = nlohmann::json::object();
    json["playersMatchData"] = RecordJson::WriteList(data.playersMatchData);
    // A match without a level is written as null, which the reader turns back into no level.
    json["levelMatchData"] = data.levelMatchData ? nlohmann::json(*data.levelMatchData) : nlohmann::json(nullptr);
}

void from_json(const nlohmann::json& json, MatchStateData& data) {
    RecordJson::RequireObject(json, "MatchStateData");
    MatchStateData read;
    RecordJson::ReadList(json, "playersMatchData", read.playersMatchData);
    if (const auto it = json.find("levelMatchData"); it != json.end() && !it->is_null())
        read.levelMatchData = it->get<LevelMatchData>();
    // Reached only when the players and the level have both been read, so a match is never half
    // replaced.
    data = std::move(read);
}

}  // namespace Zintar
