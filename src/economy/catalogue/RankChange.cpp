/*
 * Writes the four ranks as text or as a JSON object and reads them back, using the same key names
 * in each direction.
 */
#include "economy/catalogue/RankChange.h"

#include <nlohmann/json.hpp>

#include "economy/catalogue/RecordJson.h"

namespace Zintar {

// Goes through ordered_json because a plain json object sorts its keys, which would put playerRank
// first; indent -1 keeps the text on one line.
std::string RankChange::ToString() const {
    nlohmann::ordered_json json;
    json["teamRank"] = teamRank;
    json["previousTeamRank"] = previousTeamRank;
    json["playerRank"] = playerRank;
    json["previousPlayerRank"] = previousPlayerRank;
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void to_json(nlohmann::json& json, const RankChange& change) {
    json = nlohmann::json{{"teamRank", change.teamRank},
                          {"previousTeamRank", change.previousTeamRank},
                          {"playerRank", change.playerRank},
                          {"previousPlayerRank", change.previousPlayerRank}};
}

// A missing or null key leaves the field as it was, so a reused object keeps its old rank there.
void from_json(const nlohmann::json& json, RankChange& change) {
    RecordJson::RequireObject(json, "RankChange");
    RecordJson::Read(json, "teamRank", change.teamRank);
    RecordJson::Read(json, "previousTeamRank", change.previousTeamRank);
    RecordJson::Read(json, "playerRank", change.playerRank);
    RecordJson::Read(json, "previousPlayerRank", change.previousPlayerRank);
}

}  // namespace Zintar
