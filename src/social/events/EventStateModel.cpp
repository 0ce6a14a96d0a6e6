/*
 * Keeps the player's event rows as shared objects built from the base model's loaded items, plus a
 * second list of those not concluded. Set-up, sync and a successful save rebuild both lists; a
 * refused save rebuilds just the second. Lookups scan the first list by event id.
 */
#include "social/events/EventStateModel.h"

namespace Zintar {

void EventStateModel::TakeLoadedRows() {
    rows_.clear();
    rows_.reserve(sharedStateItems_.size());
    // Each item is copied into a new object, so changing a row does not alter the loaded items
    // until it is saved.
    for (const auto& item : sharedStateItems_) rows_.push_back(std::make_shared<EventStateData>(item));
}

void EventStateModel::BuildUnconcluded() {
    unconcluded_.clear();
    for (const auto& row : rows_)
        if (!row->isConcluded) unconcluded_.push_back(row);
}

bool EventStateModel::ValidateInit() {
    TakeLoadedRows();
    // Must follow TakeLoadedRows, since the second list shares the objects just made.
    BuildUnconcluded();
    return true;
}

bool EventStateModel::ValidateAfterSync() {
    SharedStateModel::ValidateAfterSync();
    TakeLoadedRows();
    BuildUnconcluded();
    return true;
}

EventStateModel::Row EventStateModel::GetEvent(const std::string& eventId) const {
    for (const auto& row : rows_)
        if (row->id == eventId) return row;
    return nullptr;
}

int EventStateModel::GetEventScore(const std::string& eventId) const {
    const auto row = GetEvent(eventId);
    return row ? row->score : 0;
}

int EventStateModel::GetPlayerBucket(const std::string& eventId) const {
    const auto row = GetEvent(eventId);
    return row ? row->bucket : 0;
}

bool EventStateModel::IsConcluded(const std::string& eventId) const {
    const auto row = GetEvent(eventId);
    return row ? row->isConcluded : true;
}

void EventStateModel::SaveEvent(const EventStateData& row) {
    if (Save(row)) TakeLoadedRows();
    else
        logger.LogError(LogTag, "SaveEvent - the row of event " + row.id + " could not be saved");
    // Runs after a refused save too, because the caller may have changed isConcluded on the row in
    // memory.
    BuildUnconcluded();
}

void EventStateModel::SetConcluded(const std::string& eventId) {
    // This shared pointer keeps the row alive while SaveEvent, which receives it by reference,
    // replaces the lists.
    const auto row = GetEvent(eventId);
    if (row && !row->isConcluded) {
        row->isConcluded = true;
        SaveEvent(*row);
        // Raised after SaveEvent, so listeners find the unconcluded list already rebuilt.
        if (eventConcludedSignal) eventConcludedSignal->Dispatch(eventId);
        return;
    }
    logger.LogError(LogTag, row ? "Event is already concluded : " + eventId
                                : "Cannot find an event with the specified id : " + eventId);
}

}  // namespace Zintar
