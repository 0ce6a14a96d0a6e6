#pragma once
// The timed events (tournaments): which events are still to come, which one
// is open ("available"), whether the player is registered in it ("current"),
// its time left; registration and the two bucket leaderboards on the game
// server; the player's best event score; the registrations that have ended.
//
// Rules:
//   - "Now" is the server clock's local time, compared with the events' start
//     and end as plain date-times.
//   - The next events (ends after now, by start time) are built at Init and
//     rebuilt only when the first of them is found ended; only that first one
//     is ever available (once its start has passed). Finding it ended logs
//     "Event ended : <id>" and raises EventEndedSignal with its id; an end
//     equal to now is not ended for that test but is left out of a rebuild.
//   - The current-events list is one list object, refilled by each call.
//   - Requests run on the service's own request layer, as routines on the
//     kernel's routine factory; several may be in flight, each with its own
//     promise. PLAYER is the stored "playerId", the name the social state's
//     player name, BUCKET and SCORE the player's row of the event (0 without one).
//   - Registration: an Ok answer is saved as the event's "event_state" row
//     (not marked for upload), the table is announced synchronised, and the
//     promise resolves with the model's row; an answer that names no row or
//     that cannot be found afterwards rejects with "Could not load event".
//     Any other result goes to the model sync's error handler and rejects
//     with the reply text.
//   - Top of the bucket always resolves: a failure or an unreadable answer
//     gives rank -1 and no lines. Rank and neighbours rejects on failure (the
//     model sync's error handler hears it) and on an unreadable answer.
//   - The time left shows the day format from 24 whole hours on, else the
//     intra-day format with hours, minutes and seconds; nothing once negative.
//
// Must be owned by a shared_ptr (as the contexts own their singletons): the
// requests' readers hold it weakly.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contracts/social/EventSignals.h"
#include "contracts/social/IEventSystemService.h"
#include "core/tasks/IRoutineFactory.h"
#include "data/db/IGameDB.h"
#include "data/models/SyncSignals.h"
#include "platform/engine/Logger.h"
#include "platform/promise/Promise.h"
#include "presentation/views/IMessageCounts.h"
#include "server/connection/ConnectionHandler.h"
#include "server/images/RemoteImageService.h"
#include "server/preferences/PlayerInfoService.h"
#include "server/reachability/NetworkCheck.h"
#include "server/sync/ModelSyncService.h"
#include "server/time/ServerTime.h"
#include "social/events/EventConfigModel.h"
#include "social/events/EventLeaderboardData.h"
#include "social/events/EventStateModel.h"
#include "social/state/SocialStateModel.h"

namespace ioc {
class Injector;
}

namespace Zintar {

class EventSystemService : public IEventSystemService,
                           public IEndedEventsCount,
                           public std::enable_shared_from_this<EventSystemService> {
public:
    static constexpr const char* Tag = "EventSystemService";
    static constexpr const char* TableName = "event_state";
    static constexpr const char* DailyTimeFormat = "{0} Days";
    static constexpr const char* IntraDayTimeFormat = "{0:0}:{1:00}:{2:00}";

    std::shared_ptr<ServerTime> serverTime;
    std::shared_ptr<EventConfigModel> eventConfigModel;
    std::shared_ptr<EventStateModel> eventStateModel;
    std::shared_ptr<ModelSyncService> modelSyncService;
    std::shared_ptr<NetworkCheck> networkCheck;
    std::shared_ptr<IGameDB> gameDB;
    std::shared_ptr<SyncSharedStateSignal> syncSharedStateSignal;
    std::shared_ptr<PlayerInfoService> playerInfoService;
    std::shared_ptr<SocialStateModel> socialStateModel;
    std::shared_ptr<IRoutineFactory> routineFactory;
    std::shared_ptr<EventEndedSignal> eventEndedSignal;
    // Optional: without it the banners are not preloaded.
    std::shared_ptr<RemoteImageService> remoteImageService;
    // Optional: the engine's default logger when none is bound.
    std::shared_ptr<engine::ILogger> logger;

    EventSystemService() = default;
    EventSystemService(const EventSystemService&) = delete;
    EventSystemService& operator=(const EventSystemService&) = delete;

    void Inject(ioc::Injector& in);
    void PostConstruct() { Init(); }
    // Once: the request layer, the next events and the banner preload.
    void Init();

    std::vector<EventConfigData> GetAvailableEvents();
    bool HaveAvailableEvents() { return !GetAvailableEvents().empty(); }
    const std::vector<EventStateModel::Row>& GetCurrentEvents();
    bool HaveCurrentEvents() { return !GetCurrentEvents().empty(); }
    EventDispatch CheckEventState();

    promise::Promise<EventStateModel::Row> RegisterToEvent(const std::string& eventID);
    promise::Promise<EventLeaderboardData> GetTopLeaderboard(const std::string& eventID);
    promise::Promise<EventLeaderboardData> GetRankAndNeighbours(const std::string& eventID);

    // Keeps the higher of the stored and the given score; logs "Updated Event:<id> score:<score>".
    void UpdateEventScore(const std::string& eventID, int score);
    // One of the event's levels, uniformly at random; empty for an event without levels.
    std::string GetRandomLevelForEvent(const std::string& eventID);
    Data::TimeSpan TimeUntilEventEnds(const std::string& eventId) const;
    std::string TimeUntilEventEndsFormatted(const std::string& eventId, const std::string& dailyTimeFormat,
                                            const std::string& intraDayTimeFormat) const;
    // Unconcluded registrations whose event is in the table and has ended, in registration order.
    std::vector<EventStateModel::Row> GetEndedEvents() const;

    // IEventSystemService: the end of a listed event; none for an id the table lacks.
    std::optional<Data::DateTime> GetEventEndDate(const std::string& eventId) const override;
    // IEndedEventsCount.
    int EndedEventsCount() const override { return static_cast<int>(GetEndedEvents().size()); }

    // The next events as they stand.
    const std::vector<EventConfigData>& NextEvents() const { return nextEvents_; }
    // The request layer the requests go through.
    ConnectionHandler& RequestLayer() { return *connectionHandler_; }

private:
    class RequestValues;

    Data::DateTime Now() const;
    void BuildNextEvents();
    void LoadBanners();
    void Log(const std::string& message) const;
    void LogError(const std::string& message) const;
    void Send(RequestType type, const std::string& eventID, IConnectionHandler::RequestCallback callback);

    void HandleRegisterToEventResponse(promise::Promise<EventStateModel::Row> promise, RequestResult result,
                                       const std::string& response);
    void HandleGetTopLeaderboardResponse(promise::Promise<EventLeaderboardData> promise, RequestResult result,
                                         const std::string& response);
    void HandleGetRankAndNeighboursResponse(promise::Promise<EventLeaderboardData> promise, RequestResult result,
                                            const std::string& response);

    std::vector<EventConfigData> nextEvents_;
    std::vector<EventStateModel::Row> currentEvents_;
    std::shared_ptr<ConnectionHandler> connectionHandler_;
    bool initialised_ = false;
};

}  // namespace Zintar
