#pragma once
// The config model of "event_config". GetAllConfigs hands out copies; the
// look-ups by event id read the cached row itself (the first with that id):
// the lists they hand out are the row's own, for reading. The two prize
// look-ups sort the row's list in place before handing it out, so the row
// keeps that order: progression prizes from the highest value down, rank
// prizes from the lowest up. An id no row has gets empty answers. The
// references stay valid until the table is loaded again (a sync naming it).
#include <string>
#include <vector>

#include "data/models/ConfigModel.h"
#include "social/events/EventConfigData.h"

namespace Zintar {

class EventConfigModel : public ConfigModel<EventConfigData> {
public:
    using ConfigModel::ConfigModel;

    std::string GetName(const std::string& id) const;
    std::string GetDescription(const std::string& id) const;
    const std::vector<std::string>& GetLevels(const std::string& id) const;
    const std::vector<std::string>& GetAffinityItems(const std::string& id) const;
    const std::vector<AssetData>& GetAssets(const std::string& id) const;
    const std::vector<GenericPropertyData>& GetProperties(const std::string& id) const;
    const std::vector<GameElementData>& GetRestrictions(const std::string& id) const;
    // The end time; 0001-01-01 for an id no row has.
    Data::DateTime GetEventEndDate(const std::string& id) const;
    const std::vector<EventPrizeData>& GetProgressionPrizes(const std::string& eventId);
    const std::vector<EventPrizeData>& GetRankPrizes(const std::string& eventId);
    bool EventExists(const std::string& id) const;

private:
    const EventConfigData* Find(const std::string& id) const;
    EventConfigData* Find(const std::string& id);
    // Answers for an id no row has.
    static const EventConfigData& Missing();
};

}  // namespace Zintar
