#pragma once
// The player's ranks by experience, from "rank_config".
//
// GetRank and the per-field lookups answer from copies of the row. A
// per-field lookup of an id that names no row logs a warning (the same text
// as the base's illegal-id report) and answers the blank row's field: ""
// or 0, an empty list. It does not throw: rank ids come from the table.
#include <memory>
#include <string>
#include <vector>

#include "economy/catalogue/RankConfigData.h"
#include "economy/catalogue/SharedRowsConfigModel.h"

namespace Zintar {

class RankConfigModel : public SharedRowsConfigModel<RankConfigData> {
public:
    using SharedRowsConfigModel::SharedRowsConfigModel;

    // A copy of the rank row; null when no row has that id.
    std::shared_ptr<RankConfigData> GetRank(const std::string& id) const;
    std::string GetName(const std::string& id) const;
    int GetXp(const std::string& id) const;
    std::string GetRankUpTextId(const std::string& id) const;
    int GetIndex(const std::string& id) const;
    // A copy of the rank's restrictions.
    GameElementList GetRestrictions(const std::string& id) const;

    // The model's own rows ascending by index, taken when called.
    std::vector<Row> GetRanks() const;
    // The rank of the highest threshold strictly below `xp` (the model's own
    // row); null when no threshold is below it.
    Row GetRankForXp(int xp) const;

private:
    RankConfigData RowOrBlank(const std::string& id) const;
};

}  // namespace Zintar
