#pragma once
// The shared-state model of "event_state": the player's registrations.
//
// GetEvent hands out the model's own row object (shared), which a caller may
// change and then save with SaveEvent. After a successful save or a sync that
// names the table the rows are read again as new objects: a row obtained
// before is no longer the model's, and saving it again writes it whole. A save
// the database refuses keeps the rows in memory as they are, the caller's
// change included. The unconcluded list (rows not concluded, in row order, the
// same objects) is rebuilt after the load at set-up, after every save and
// after every sync.
#include <memory>
#include <string>
#include <vector>

#include "contracts/social/EventSignals.h"
#include "data/models/SharedStateModel.h"
#include "social/events/EventStateData.h"

namespace Zintar {

class EventStateModel : public SharedStateModel<EventStateData> {
public:
    using Row = std::shared_ptr<EventStateData>;
    static constexpr const char* LogTag = "EventStateModel";

    std::shared_ptr<EventConcludedSignal> eventConcludedSignal;

    using SharedStateModel::SharedStateModel;

    template <class Injector>
    void Inject(Injector& in) {
        SharedStateModel::Inject(in);
        in.Into(eventConcludedSignal);
    }

    // None when the player has no row for the event.
    Row GetEvent(const std::string& eventId) const;
    // The unconcluded list itself.
    const std::vector<Row>& GetUnConcludedEvents() const { return unconcluded_; }
    // 0 without a row.
    int GetEventScore(const std::string& eventId) const;
    int GetPlayerBucket(const std::string& eventId) const;
    // True without a row.
    bool IsConcluded(const std::string& eventId) const;
    // Marks the row concluded, saves it and raises EventConcludedSignal; a row
    // that is missing or concluded already only logs an error.
    void SetConcluded(const std::string& eventId);
    // Writes the row whole, marked Outdated for the upload, and rebuilds the lists.
    void SaveEvent(const EventStateData& row);

    bool ValidateInit() override;
    bool ValidateAfterSync() override;

private:
    void TakeLoadedRows();
    void BuildUnconcluded();

    std::vector<Row> rows_;
    std::vector<Row> unconcluded_;
};

}  // namespace Zintar
