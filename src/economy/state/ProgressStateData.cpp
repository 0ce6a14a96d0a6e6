/*
 * Copies the progress row, writes it as log text, converts it to and from JSON, and names the
 * progress types. The four numbers are copied directly, while the list of counters is cloned.
 */
#include "economy/state/ProgressStateData.h"

#include <nlohmann/json.hpp>

#include "data/util/ICollectionExtensions.h"
#include "economy/state/GameElementListJson.h"
#include "economy/state/ProgressType.h"
#include "platform/engine/TextFormat.h"

namespace Zintar {

// ProgressStateModel::VerifyRestriction compares these names with restriction keys, so changing
// one changes which restrictions match. The rank is called "rank" here but "rankIndex" in the
// JSON.
std::string ToString(ProgressType type) {
    switch (type) {
        case ProgressType::maxLevel: return "maxLevel";
        case ProgressType::rank: return "rank";
        case ProgressType::xp: return "xp";
        case ProgressType::topScore: return "topScore";
    }
    // A value with no case above yields its number as text.
    return std::to_string(static_cast<int>(type));
}

// Fields are listed by hand here, in the assignment and in both JSON functions; a new field left
// out of one is silently lost there.
ProgressStateData::ProgressStateData(const ProgressStateData& other)
    : StateData(other),
      maxLevel(other.maxLevel),
      xp(other.xp),
      topScore(other.topScore),
      rankIndex(other.rankIndex),
      progress(ICollectionExtensions::Clone(other.progress)) {}

ProgressStateData& ProgressStateData::operator=(const ProgressStateData& other) {
    if (this != &other) {
        maxLevel = other.maxLevel;
        xp = other.xp;
        topScore = other.topScore;
        rankIndex = other.rankIndex;
        progress = ICollectionExtensions::Clone(other.progress);
    }
    return *this;
}

std::string ProgressStateData::ToLogString() const {
    return engine::TextFormat::Format("ProgressStateData: Progress:{0}, maxLevel:{1}, rank:{2}, xp:{3}, topScore:{4}",
                                      ICollectionExtensions::ArrayString(progress), maxLevel, rankIndex, xp, topScore);
}

void to_json(nlohmann::json& json, const ProgressStateData& data) {
    json = nlohmann::json{{"maxLevel", data.maxLevel},   {"xp", data.xp},
                          {"topScore", data.topScore},   {"rankIndex", data.rankIndex},
                          {"progress", GameElementListJson::Write(data.progress)}};
}

void from_json(const nlohmann::json& json, ProgressStateData& data) {
    ProgressStateData read;
    // A missing or null number leaves the 0 that read started with. A string in its place throws,
    // and data stays unchanged because it is assigned only at the end.
    const auto number = [&json](const char* key, std::int32_t& field) {
        if (const auto it = json.find(key); it != json.end() && !it->is_null()) it->get_to(field);
    };
    number("maxLevel", read.maxLevel);
    number("xp", read.xp);
    number("topScore", read.topScore);
    number("rankIndex", read.rankIndex);
    // No null test is needed, since Read turns null into the empty list.
    if (const auto it = json.find("progress"); it != json.end()) read.progress = GameElementListJson::Read(*it);
    data = std::move(read);
}

}  // namespace Zintar
