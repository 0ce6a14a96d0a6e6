/*
 * Answers questions about one event by scanning the cached rows for its id. The getters share Find
 * and, for list answers, fall back to one static empty row, so a reference can be returned even
 * for an unknown id. The two prize getters are not const because they reorder the cached row
 * itself.
 */
#include "social/events/EventConfigModel.h"

#include <algorithm>

namespace Zintar {

const EventConfigData* EventConfigModel::Find(const std::string& id) const {
    for (const auto& config : configs_)
        if (config.id == id) return &config;
    return nullptr;
}

// Same scan as the const overload, but it gives a row that may be changed, as the prize getters
// need for sorting in place.
EventConfigData* EventConfigModel::Find(const std::string& id) {
    for (auto& config : configs_)
        if (config.id == id) return &config;
    return nullptr;
}

const EventConfigData& EventConfigModel::Missing() {
    // Static, so that references into its empty lists outlive the call.
    static const EventConfigData missing;
    return missing;
}

std::string EventConfigModel::GetName(const std::string& id) const {
    const auto* row = Find(id);
    return row ? row->name : std::string();
}

std::string EventConfigModel::GetDescription(const std::string& id) const {
    const auto* row = Find(id);
    return row ? row->description : std::string();
}

const std::vector<std::string>& EventConfigModel::GetLevels(const std::string& id) const {
    const auto* row = Find(id);
    // Both branches are const references, so no row is copied and the returned list is not part of
    // a temporary.
    return (row ? *row : Missing()).levels;
}

const std::vector<std::string>& EventConfigModel::GetAffinityItems(const std::string& id) const {
    const auto* row = Find(id);
    return (row ? *row : Missing()).affinityItems;
}

const std::vector<AssetData>& EventConfigModel::GetAssets(const std::string& id) const {
    const auto* row = Find(id);
    return (row ? *row : Missing()).assets;
}

const std::vector<GenericPropertyData>& EventConfigModel::GetProperties(const std::string& id) const {
    const auto* row = Find(id);
    return (row ? *row : Missing()).properties;
}

const std::vector<GameElementData>& EventConfigModel::GetRestrictions(const std::string& id) const {
    const auto* row = Find(id);
    return (row ? *row : Missing()).restrictions;
}

Data::DateTime EventConfigModel::GetEventEndDate(const std::string& id) const {
    const auto* row = Find(id);
    return row ? row->endTime : Data::DateTime::MinValue();
}

const std::vector<EventPrizeData>& EventConfigModel::GetProgressionPrizes(const std::string& eventId) {
    auto* row = Find(eventId);
    if (!row) return Missing().progressionPrizes;
    // Highest value first: 10, 50, 20 becomes 50, 20, 10. Since std::sort is not stable, prizes of
    // equal value may come in either order. Sorting moves entries within the list, so a reference
    // to a single prize taken earlier may show another prize afterwards.
    std::sort(row->progressionPrizes.begin(), row->progressionPrizes.end(),
              [](const EventPrizeData& a, const EventPrizeData& b) { return b.value < a.value; });
    return row->progressionPrizes;
}

const std::vector<EventPrizeData>& EventConfigModel::GetRankPrizes(const std::string& eventId) {
    auto* row = Find(eventId);
    if (!row) return Missing().rankPrizes;
    // Lowest value first: 3, 1, 2 becomes 1, 2, 3, the reverse of the progression order.
    std::sort(row->rankPrizes.begin(), row->rankPrizes.end(),
              [](const EventPrizeData& a, const EventPrizeData& b) { return a.value < b.value; });
    return row->rankPrizes;
}

bool EventConfigModel::EventExists(const std::string& id) const { return Find(id) != nullptr; }

}  // namespace Zintar
