/*
 * Answers rank lookups from the shared rows of the base class. Field getters go through
 * RowOrBlank, which turns an unknown id into a warning and a blank row.
 */
#include "economy/catalogue/RankConfigModel.h"

#include "foundation/logging/CoreLogger.h"

namespace Zintar {

std::shared_ptr<RankConfigData> RankConfigModel::GetRank(const std::string& id) const { return CopyOf(Find(id)); }

// Returns by value, so even a one-field getter copies the row with its lists.
RankConfigData RankConfigModel::RowOrBlank(const std::string& id) const {
    if (const auto* row = Find(id)) return *row;
    CoreLogger::LogWarning(loggerModule_, [&] {
        return class_ + ".GetConfig(id) - Request for config data with illegal id: " + id;
    });
    return RankConfigData{};
}

std::string RankConfigModel::GetName(const std::string& id) const { return RowOrBlank(id).name; }
int RankConfigModel::GetXp(const std::string& id) const { return RowOrBlank(id).xp; }
std::string RankConfigModel::GetRankUpTextId(const std::string& id) const { return RowOrBlank(id).rankUpTextId; }
int RankConfigModel::GetIndex(const std::string& id) const { return RowOrBlank(id).index; }
GameElementList RankConfigModel::GetRestrictions(const std::string& id) const {
    return RowOrBlank(id).restrictions;
}

std::vector<RankConfigModel::Row> RankConfigModel::GetRanks() const {
    return SortedBy([](const RankConfigData& rank) { return rank.index; });
}

// Scans every row, so table order does not matter. With thresholds 0, 100 and 250, xp 100 still
// gives the row of 0 and 101 gives the row of 100; xp 0 gives null. Among equal thresholds the
// first row wins.
RankConfigModel::Row RankConfigModel::GetRankForXp(int xp) const {
    Row reached;
    for (const auto& row : Rows()) {
        if (row->xp < xp && (!reached || row->xp > reached->xp)) reached = row;
    }
    return reached;
}

}  // namespace Zintar
