/*
 * Copies, logs and converts to and from JSON the two kinds of reward row: the schedule and its
 * entries. Both follow the same pattern. Copying sends the nested lists through Clone, assignment
 * builds a full copy before replacing the target, and reading fills a fresh row before moving it
 * into place. The members are listed by hand in each function, so a new field has to be added to
 * every one that should carry it.
 */
#include "economy/rewards/RewardConfigData.h"

#include <nlohmann/json.hpp>

#include "data/util/ICollectionExtensions.h"
#include "economy/catalogue/RecordJson.h"
#include "platform/engine/TextFormat.h"

namespace Zintar {

// A member left out of this list would quietly take its default in every copy, with no compile
// error. The delays are plain values and need no Clone, unlike the restrictions.
RewardConfigData::RewardConfigData(const RewardConfigData& other)
    : id(other.id),
      rewardType(other.rewardType),
      delayType(other.delayType),
      delays(other.delays),
      socialFactor(other.socialFactor),
      rvFactor(other.rvFactor),
      doubleFactor(other.doubleFactor),
      permanentSocialFactor(other.permanentSocialFactor),
      restrictions(ICollectionExtensions::Clone(other.restrictions)) {}

RewardConfigData& RewardConfigData::operator=(const RewardConfigData& other) {
    // The temporary has to bind to a move assignment operator; without one, this line would call
    // itself endlessly. Building the copy first also means that a throw while cloning leaves the
    // target unchanged.
    if (this != &other) *this = RewardConfigData(other);
    return *this;
}

std::string RewardConfigData::ToLogString() const {
    // Qualified so that lookup goes straight to the namespace's ToString and not to a class member
    // of that name.
    return "[RewardConfigData: id=" + id + ", rewardType=" + Zintar::ToString(rewardType) +
           ", delayType=" + Zintar::ToString(delayType) + ", delays=" + ICollectionExtensions::ArrayString(delays) +
           ", socialFactor=" + engine::TextFormat::ToText(socialFactor) +
           ", rvFactor=" + engine::TextFormat::ToText(rvFactor) +
           ", doubleFactor=" + engine::TextFormat::ToText(doubleFactor) +
           ", permanentSocialFactor=" + engine::TextFormat::ToText(permanentSocialFactor) +
           ", restrictions=" + ICollectionExtensions::ArrayString(restrictions) + "]";
}

// Both nested lists, rewards and restrictions, go through Clone; the remaining members are copied
// directly.
RewardItemConfigData::RewardItemConfigData(const RewardItemConfigData& other)
    : id(other.id),
      weight(other.weight),
      rangeMultiplayer(other.rangeMultiplayer),
      rewards(ICollectionExtensions::Clone(other.rewards)),
      restrictions(ICollectionExtensions::Clone(other.restrictions)),
      allowSocialFactor(other.allowSocialFactor),
      allowRVFactor(other.allowRVFactor),
      rewardConfigId(other.rewardConfigId),
      index(other.index) {}

RewardItemConfigData& RewardItemConfigData::operator=(const RewardItemConfigData& other) {
    // Relies on move assignment in the same way as the schedule row above.
    if (this != &other) *this = RewardItemConfigData(other);
    return *this;
}

void to_json(nlohmann::json& json, const RewardConfigData& data) {
    // Starts from an empty object, so keys already in the target are dropped.
    json = nlohmann::json::object();
    json["id"] = data.id;
    // Enums are stored as their numbers, so renumbering an enumerator changes the meaning of rows
    // already saved.
    json["rewardType"] = static_cast<int>(data.rewardType);
    json["delayType"] = static_cast<int>(data.delayType);
    json["delays"] = data.delays;
    json["socialFactor"] = data.socialFactor;
    json["rvFactor"] = data.rvFactor;
    json["doubleFactor"] = data.doubleFactor;
    json["permanentSocialFactor"] = data.permanentSocialFactor;
    json["restrictions"] = RecordJson::WriteElements(data.restrictions);
}

void from_json(const nlohmann::json& json, RewardConfigData& data) {
    RecordJson::RequireObject(json, "RewardConfigData");
    // Starts from the defaults, so a field the reads leave untouched ends at its default and not
    // at the value the target held before. The target is replaced only after the last read, so a
    // throw on the way leaves it whole.
    RewardConfigData read;
    RecordJson::Read(json, "id", read.id);
    RecordJson::Read(json, "rewardType", read.rewardType);
    RecordJson::Read(json, "delayType", read.delayType);
    RecordJson::ReadList(json, "delays", read.delays);
    RecordJson::Read(json, "socialFactor", read.socialFactor);
    RecordJson::Read(json, "rvFactor", read.rvFactor);
    RecordJson::Read(json, "doubleFactor", read.doubleFactor);
    RecordJson::Read(json, "permanentSocialFactor", read.permanentSocialFactor);
    RecordJson::ReadElements(json, "restrictions", read.restrictions);
    data = std::move(read);
}

void to_json(nlohmann::json& json, const RewardItemConfigData& data) {
    json = nlohmann::json::object();
    json["id"] = data.id;
    json["weight"] = data.weight;
    json["rangeMultiplayer"] = data.rangeMultiplayer;
    // The nested lists are written element by element through RecordJson and must be read back
    // with its matching ReadElements.
    json["rewards"] = RecordJson::WriteElements(data.rewards);
    json["restrictions"] = RecordJson::WriteElements(data.restrictions);
    json["allowSocialFactor"] = data.allowSocialFactor;
    json["allowRVFactor"] = data.allowRVFactor;
    json["rewardConfigId"] = data.rewardConfigId;
    json["index"] = data.index;
}

void from_json(const nlohmann::json& json, RewardItemConfigData& data) {
    // Checked before any key is read, so the reads below can count on an object.
    RecordJson::RequireObject(json, "RewardItemConfigData");
    RewardItemConfigData read;
    RecordJson::Read(json, "id", read.id);
    RecordJson::Read(json, "weight", read.weight);
    RecordJson::Read(json, "rangeMultiplayer", read.rangeMultiplayer);
    RecordJson::ReadElements(json, "rewards", read.rewards);
    RecordJson::ReadElements(json, "restrictions", read.restrictions);
    RecordJson::Read(json, "allowSocialFactor", read.allowSocialFactor);
    RecordJson::Read(json, "allowRVFactor", read.allowRVFactor);
    RecordJson::Read(json, "rewardConfigId", read.rewardConfigId);
    RecordJson::Read(json, "index", read.index);
    data = std::move(read);
}

}  // namespace Zintar
