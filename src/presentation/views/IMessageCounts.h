#pragma once
// What the messages badge counts, as the social side answers it: the friend
// requests model gives its new requests, the event service its ended events.
namespace Zintar {

class INewRequestsCount {
public:
    virtual ~INewRequestsCount() = default;
    // Requests addressed to the player that are still in status Sent.
    virtual int NewRequestsCount() const = 0;
};

class IEndedEventsCount {
public:
    virtual ~IEndedEventsCount() = default;
    // The number of records GetEndedEvents gives.
    virtual int EndedEventsCount() const = 0;
};

}  // namespace Zintar
