/*
 * Converts relationship rows and score rows to and from JSON and formats them for the log. Reading
 * is lenient: ReadId and ReadInt pass over values of the wrong kind, and input that is not an
 * object gives a default row. Each from_json fills a local value and moves it into the target
 * last, so old content does not mix with new and a throw part way leaves the target alone.
 */
#include "social/relationships/RelationshipStateData.h"

#include <nlohmann/json.hpp>

namespace Zintar {

namespace {

// A text, or the decimal text of a number; else unchanged.
void ReadId(const nlohmann::json& json, const char* key, std::string& out) {
    // The number 42 and the text "42" give the same id. A fraction, a boolean or null leaves out
    // as it was.
    const auto it = json.find(key);
    if (it == json.end()) return;
    if (it->is_string()) out = it->get<std::string>();
    else if (it->is_number_integer()) out = std::to_string(it->get<long long>());
}

void ReadInt(const nlohmann::json& json, const char* key, int& out) {
    const auto it = json.find(key);
    // Only whole numbers count: 3.5 or the text "3" leaves the default in place.
    if (it != json.end() && it->is_number_integer()) out = it->get<int>();
}

}  // namespace

std::string RelationshipStateData::ToLogString() const {
    std::string networks;
    // Each network is written as its type's number, a colon and its id, so type 1 with id abc
    // gives 1:abc. The empty test puts a comma before each entry but the first.
    for (const auto& n : socialNetworks) networks += (networks.empty() ? "" : ", ") + std::to_string(static_cast<int>(n.type)) + ":" + n.id;
    return "RelationshipStateData: id=" + id + ", name=" + name + ", socialNetworks=[" + networks +
           "], maxLevel=" + (progress ? std::to_string(progress->maxLevel) : std::string("none")) +
           ", topScore=" + (progress ? std::to_string(progress->topScore) : std::string("none")) +
           ", image=" + (image ? image->ToString() : std::string("none")) + ", requestCount=" + std::to_string(requestCount) +
           ", timeFromLastRequest=" + timeFromLastRequest;
}

void to_json(nlohmann::json& json, const RelationshipStateData& data) {
    json = nlohmann::json{{"id", data.id},
                          {"socialNetworks", data.socialNetworks},
                          {"name", data.name},
                          {"requestCount", data.requestCount},
                          {"timeFromLastRequest", data.timeFromLastRequest}};
    // An absent progress or image is written as null rather than left out. Reading accepts only an
    // object for these keys, so null comes back as absent and the round trip holds.
    json["progress"] = data.progress ? nlohmann::json(*data.progress) : nlohmann::json();
    json["image"] = data.image ? nlohmann::json(*data.image) : nlohmann::json();
}

void from_json(const nlohmann::json& json, RelationshipStateData& data) {
    RelationshipStateData read;
    if (json.is_object()) {
        ReadId(json, "id", read.id);
        // The check covers the array itself; how a bad element is treated depends on the element
        // type's own conversion.
        if (auto it = json.find("socialNetworks"); it != json.end() && it->is_array()) it->get_to(read.socialNetworks);
        if (auto it = json.find("name"); it != json.end() && it->is_string()) read.name = it->get<std::string>();
        if (auto it = json.find("progress"); it != json.end() && it->is_object()) read.progress = it->get<ProgressStateData>();
        if (auto it = json.find("image"); it != json.end() && it->is_object()) read.image = it->get<AssetData>();
        ReadInt(json, "requestCount", read.requestCount);
        if (auto it = json.find("timeFromLastRequest"); it != json.end() && it->is_string())
            read.timeFromLastRequest = it->get<std::string>();
    }
    // Reached for input that is not an object too, so the target is then reset to defaults rather
    // than left with its old row.
    data = std::move(read);
}

std::string ScoreData::ToString() const {
    return "[ScoreData: playerId=" + playerId + ", score=" + std::to_string(score) + "]";
}

void to_json(nlohmann::json& json, const ScoreData& data) {
    json = nlohmann::json{{"playerId", data.playerId}, {"score", data.score}};
}

// Does not reject an entry that is not an object: it becomes a default score. A null inside a list
// of scores therefore still yields an entry.
void from_json(const nlohmann::json& json, ScoreData& data) {
    ScoreData read;
    if (json.is_object()) {
        ReadId(json, "playerId", read.playerId);
        ReadInt(json, "score", read.score);
    }
    data = std::move(read);
}

std::string RelationshipScoreStateData::ToLogString() const {
    std::string listed;
    // Entries are joined without a separator, as each one brings its own brackets.
    for (const auto& s : scores) listed += s.ToString();
    return "RelationshipScoreStateData: id=" + id + ", scores=[" + listed + "]";
}

void to_json(nlohmann::json& json, const RelationshipScoreStateData& data) {
    json = nlohmann::json{{"id", data.id}, {"scores", data.scores}};
}

void from_json(const nlohmann::json& json, RelationshipScoreStateData& data) {
    RelationshipScoreStateData read;
    if (json.is_object()) {
        ReadId(json, "id", read.id);
        // A missing scores key, or one that is not an array, leaves the list as a new row has it,
        // while the id read above is kept.
        if (auto it = json.find("scores"); it != json.end() && it->is_array()) it->get_to(read.scores);
    }
    data = std::move(read);
}

}  // namespace Zintar
