/*
 * Copies a rank row, prints it for the log and maps it to and from JSON. The copy constructor is
 * the one place that clones the two lists, and copy assignment is built on it. The JSON functions
 * leave the null and missing-key rules to RecordJson.
 */
#include "economy/catalogue/RankConfigData.h"

#include <nlohmann/json.hpp>

#include "data/util/ICollectionExtensions.h"
#include "economy/catalogue/RecordJson.h"
#include "platform/engine/TextFormat.h"

namespace Zintar {

// The members are listed by hand, so a new field must be added here too or copies will hold its
// default. Plain copying would leave both rows pointing at the same restriction elements.
RankConfigData::RankConfigData(const RankConfigData& other)
    : ConfigData(other),
      id(other.id),
      index(other.index),
      name(other.name),
      xp(other.xp),
      rankUpTextId(other.rankUpTextId),
      restrictions(ICollectionExtensions::Clone(other.restrictions)),
      properties(ICollectionExtensions::Clone(other.properties)) {}

RankConfigData& RankConfigData::operator=(const RankConfigData& other) {
    if (this != &other) {
        // The clone is finished before this row changes, so an exception while copying leaves the
        // old values whole; the move that follows is noexcept.
        RankConfigData copy(other);
        *this = std::move(copy);
    }
    return *this;
}

std::string RankConfigData::ToLogString() const {
    return engine::TextFormat::Format(
        "RankConfigData: Id:{0}, Name: {1}, Xp:{2}, RankUpTextId:{3}, Index:{4},Restrictions:{5},Properties:{6}", id,
        name, xp, rankUpTextId, index, ICollectionExtensions::ArrayString(restrictions),
        ICollectionExtensions::ArrayString(properties));
}

void to_json(nlohmann::json& json, const RankConfigData& data) {
    json = nlohmann::json::object();
    json["id"] = data.id;
    json["index"] = data.index;
    json["name"] = data.name;
    json["xp"] = data.xp;
    json["rankUpTextId"] = data.rankUpTextId;
    // Null elements are skipped, so the array can be shorter than the list.
    json["restrictions"] = RecordJson::WriteElements(data.restrictions);
    json["properties"] = RecordJson::WriteList(data.properties);
}

void from_json(const nlohmann::json& json, RankConfigData& data) {
    RecordJson::RequireObject(json, "RankConfigData");
    RecordJson::Read(json, "id", data.id);
    RecordJson::Read(json, "index", data.index);
    RecordJson::Read(json, "name", data.name);
    RecordJson::Read(json, "xp", data.xp);
    RecordJson::Read(json, "rankUpTextId", data.rankUpTextId);
    RecordJson::ReadElements(json, "restrictions", data.restrictions);
    RecordJson::ReadList(json, "properties", data.properties);
}

}  // namespace Zintar
