/*
 * Decides which timed event is open, whether the player has a row in it, and carries registrations
 * and leaderboard queries to the game server. Init comes first: it creates the request layer and
 * the sorted event list that the availability calls read. Each request passes through Send, and
 * its reply reaches a Handle method that settles the promise the caller already holds. Asking for
 * the available event can itself change state, since finding the first event ended raises the
 * signal and rebuilds the list. Ended registrations and remaining time are instead computed afresh
 * from the models and the clock.
 */
#include "social/events/EventSystemService.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "foundation/debug/Debugger.h"
#include "platform/engine/OutsideJson.h"
#include "platform/engine/Random.h"
#include "platform/engine/TextFormat.h"
#include "platform/ioc/InjectionBinder.h"
#include "server/preferences/ZRPreferences.h"

namespace Zintar {

namespace {

// Both leaderboard handlers call this inside a try block, so a value that is no array takes the
// same route as a missing key or a malformed line: an exception that the handler turns into its
// own failure result.
std::vector<LeaderboardPlayerData> ReadLines(const nlohmann::json& array) {
    if (!array.is_array()) throw nlohmann::json::type_error::create(302, "the leaderboard is not an array", &array);
    return array.get<std::vector<LeaderboardPlayerData>>();
}

}  // namespace

// What the request layer reads when it builds an event request.
class EventSystemService::RequestValues final : public IRequestValueSource {
public:
    // Weak because the service owns the connection handler that receives this object; a strong
    // pointer back could keep the service alive through its own member.
    explicit RequestValues(std::weak_ptr<EventSystemService> service) : service_(std::move(service)) {}

    std::string PlayerName() override {
        const auto service = service_.lock();
        return service && service->socialStateModel ? service->socialStateModel->GetPlayerName() : std::string();
    }
    // Looked up at the moment of the call, so the request carries the player's present bucket. A
    // vanished service or an unset model gives 0.
    int EventBucket(const std::string& eventId) override {
        const auto service = service_.lock();
        return service && service->eventStateModel ? service->eventStateModel->GetPlayerBucket(eventId) : 0;
    }
    int EventScore(const std::string& eventId) override {
        const auto service = service_.lock();
        return service && service->eventStateModel ? service->eventStateModel->GetEventScore(eventId) : 0;
    }

private:
    std::weak_ptr<EventSystemService> service_;
};

void EventSystemService::Inject(ioc::Injector& in) {
    in.Into(serverTime);
    in.Into(eventConfigModel);
    in.Into(eventStateModel);
    in.Into(modelSyncService);
    in.Into(networkCheck);
    in.Into(gameDB);
    in.Into(syncSharedStateSignal);
    in.Into(playerInfoService);
    in.Into(socialStateModel);
    in.Into(routineFactory);
    in.Into(eventEndedSignal);
    in.IntoOptional(remoteImageService);
    in.IntoOptional(logger);
}

// The fallback to the default logger also lets messages through before injection has run.
void EventSystemService::Log(const std::string& message) const {
    if (logger) logger->Log(Tag, message);
    else
        engine::Logger::Default()->Log(Tag, message);
}

void EventSystemService::LogError(const std::string& message) const {
    if (logger) logger->LogError(Tag, message);
    else
        engine::Logger::Default()->LogError(Tag, message);
}

void EventSystemService::Init() {
    Debugger::Assert(!initialised_, "EventSystemService.Init() - already initialised");
    Debugger::Assert(serverTime && eventConfigModel && eventStateModel && routineFactory,
                     "EventSystemService.Init() - the clock, the event models and the routine factory are required");
    // Set before the work below, so a second call trips the assertion above even while the first
    // is still running.
    initialised_ = true;
    connectionHandler_ = std::make_shared<ConnectionHandler>();
    connectionHandler_->Init(gameDB.get(), *routineFactory);
    // weak_from_this gives an empty pointer unless a shared_ptr already owns the service; the
    // request values would then all be their fallbacks, an empty name and zeros.
    connectionHandler_->SetRequestValueSource(std::make_shared<RequestValues>(weak_from_this()));
    // Must precede the banner preload, which asks for the available event and would find nothing
    // in an empty list.
    BuildNextEvents();
    LoadBanners();
}

Data::DateTime EventSystemService::Now() const { return serverTime->GetLocalTime(); }

// Keeps events that end strictly after now: at 12:00 one ending at 12:00 is dropped and one ending
// at 12:01 stays. The list is assembled aside and then replaces the old one whole.
void EventSystemService::BuildNextEvents() {
    const Data::DateTime now = Now();
    std::vector<EventConfigData> next;
    for (auto& config : eventConfigModel->GetAllConfigs())
        if (config.endTime > now) next.push_back(std::move(config));
    // Start order is what lets the availability check look at the front entry alone. std::sort is
    // not stable, so events with equal starts have no promised order.
    std::sort(next.begin(), next.end(),
              [](const EventConfigData& a, const EventConfigData& b) { return a.startTime < b.startTime; });
    nextEvents_ = std::move(next);
}

void EventSystemService::LoadBanners() {
    Log("Loading available event banners to cache...");
    if (!remoteImageService) return;
    // At most one event comes back here, so events that have yet to start get no preload.
    for (const auto& event : GetAvailableEvents())
        for (const auto& asset : eventConfigModel->GetAssets(event.id))
            if (asset.assetType == AssetType::ServerImage) remoteImageService->LoadRemoteImage(asset);
}

// Returns one event or none. Only the front entry is tested: with A from 10:00 to 18:00 and B from
// 12:00 to 14:00, a call at 15:00 gives A, and the rebuild after 18:00 drops B without a signal
// for it.
std::vector<EventConfigData> EventSystemService::GetAvailableEvents() {
    if (nextEvents_.empty()) return {};
    const Data::DateTime now = Now();
    if (nextEvents_.front().endTime < now) {
        // Copied out because the rebuild below replaces the list that holds this id. Listeners are
        // told before that rebuild, while the ended event is still at the front.
        const std::string ended = nextEvents_.front().id;
        Log("Event ended : " + ended);
        if (eventEndedSignal) eventEndedSignal->Dispatch(ended);
        BuildNextEvents();
    }
    // The rebuild may have left the list empty, hence the second check. The comparison is strict,
    // so an event starting exactly now is not yet available.
    if (!nextEvents_.empty() && nextEvents_.front().startTime < now) return {nextEvents_.front()};
    return {};
}

// The returned reference points at a member that the next call clears and refills, so a caller
// that needs the rows for longer must copy them. The result holds one row at most: the unconcluded
// one whose id matches the open event.
const std::vector<EventStateModel::Row>& EventSystemService::GetCurrentEvents() {
    const auto available = GetAvailableEvents();
    currentEvents_.clear();
    if (available.empty()) return currentEvents_;
    for (const auto& row : eventStateModel->GetUnConcludedEvents()) {
        if (row->id == available.front().id) {
            currentEvents_.push_back(row);
            break;
        }
    }
    return currentEvents_;
}

EventDispatch EventSystemService::CheckEventState() {
    if (!networkCheck || !networkCheck->HasInternetConnection()) return EventDispatch::noInternet;
    // Tested before availability because a current event is also an available one; in the other
    // order a registered player would be offered registration again.
    if (HaveCurrentEvents()) return EventDispatch::showCurrent;
    return HaveAvailableEvents() ? EventDispatch::showAvailable : EventDispatch::noEvents;
}

void EventSystemService::Send(RequestType type, const std::string& eventID,
                              IConnectionHandler::RequestCallback callback) {
    // The shared pointer lets the lambda be copied although the routine is moved out of it. That
    // move leaves nothing behind, so the factory may invoke the lambda only once.
    auto routine = std::make_shared<engine::Routine>(
        connectionHandler_->SendRequest(type, std::move(callback), eventID, nullptr, ""));
    routineFactory->StartRoutine([routine] { return std::move(*routine); });
}

promise::Promise<EventStateModel::Row> EventSystemService::RegisterToEvent(const std::string& eventID) {
    promise::Promise<EventStateModel::Row> promise;
    // Held weakly so that a request in flight does not prolong the service's life; a reply that
    // arrives after it is gone is dropped.
    std::weak_ptr<EventSystemService> weak = weak_from_this();
    Send(RequestType::EventSystemRegistration, eventID,
         [weak, promise](RequestResult result, const std::string& response) {
             if (auto self = weak.lock()) self->HandleRegisterToEventResponse(promise, result, response);
         });
    return promise;
}

void EventSystemService::HandleRegisterToEventResponse(promise::Promise<EventStateModel::Row> promise,
                                                       RequestResult result, const std::string& response) {
    Log("HandleRegisterToEventResponse (result=" + ToString(result) + ")\nresponse=" +
        ConnectionHandler::RedactTokens(response));
    if (result != RequestResult::Ok) {
        if (modelSyncService) modelSyncService->HandleErrorResponse(result, response);
        promise.Reject(response);
        return;
    }
    std::string id;
    std::string data;
    const auto answer = engine::OutsideJson::TryParse(response);
    if (answer && answer->is_object()) {
        const auto it = answer->find("id");
        // Accepts a text id as it stands and turns an integer such as 42 into "42". Any other type
        // leaves the id empty, as does an answer that is no JSON object, and both end in the
        // rejection below.
        if (it != answer->end() && it->is_string()) id = it->get<std::string>();
        else if (it != answer->end() && it->is_number_integer())
            id = it->dump();
        data = answer->dump();
    }
    if (id.empty()) {
        LogError("HandleRegisterToEventResponse : the answer names no event row");
        promise.Reject("Could not load event");
        return;
    }
    Log("Saving sharedItem: table=" + std::string(TableName) + " id=" + id + " data=" + data.substr(0, 200));
    // A failed save is only logged; whether the model can find the row below decides the outcome.
    // Saving and signalling come first because the promise resolves with that row, not with the
    // reply.
    if (!gameDB->SaveSharedState(TableName, id, data)) LogError("HandleRegisterToEventResponse : the row was not saved");
    if (syncSharedStateSignal) syncSharedStateSignal->Dispatch({TableName});
    if (auto row = eventStateModel->GetEvent(id)) {
        promise.Resolve(row);
        return;
    }
    LogError("HandleRegisterToEventResponse : Could not load new registered event");
    promise.Reject("Could not load event");
}

promise::Promise<EventLeaderboardData> EventSystemService::GetTopLeaderboard(const std::string& eventID) {
    promise::Promise<EventLeaderboardData> promise;
    std::weak_ptr<EventSystemService> weak = weak_from_this();
    Send(RequestType::GetTopLeaderboardRequest, eventID,
         [weak, promise](RequestResult result, const std::string& response) {
             if (auto self = weak.lock()) self->HandleGetTopLeaderboardResponse(promise, result, response);
         });
    return promise;
}

void EventSystemService::HandleGetTopLeaderboardResponse(promise::Promise<EventLeaderboardData> promise,
                                                         RequestResult result, const std::string& response) {
    Log("HandleGetTopLeaderboardResponse (result=" + ToString(result) + ")\nresponse=" +
        ConnectionHandler::RedactTokens(response));
    EventLeaderboardData board;
    // A failed request skips this block and resolves with the default board; unlike the other two
    // handlers, this one does not tell the model sync.
    if (result == RequestResult::Ok) {
        try {
            const auto answer = engine::OutsideJson::Parse(response);
            board.leaderboardData = ReadLines(answer.at("topLeaderboard"));
            const std::string player = playerInfoService ? playerInfoService->PlayerId() : std::string();
            for (const auto& line : *board.leaderboardData) {
                // The stored player id is text, so each line's number is converted before
                // comparing. Without a player info service the text is empty and matches no line,
                // which leaves the default rank.
                if (std::to_string(line.playerId) == player) {
                    board.rank = line.rank;
                    break;
                }
            }
        } catch (const std::exception& e) {
            LogError(std::string("HandleGetTopLeaderboardResponse : the answer cannot be read: ") + e.what());
            // Throws away lines already read, so a failure never yields a half-filled board.
            board = EventLeaderboardData{};
        }
    }
    promise.Resolve(board);
}

promise::Promise<EventLeaderboardData> EventSystemService::GetRankAndNeighbours(const std::string& eventID) {
    promise::Promise<EventLeaderboardData> promise;
    std::weak_ptr<EventSystemService> weak = weak_from_this();
    Send(RequestType::GetRankAndNeighboursRequest, eventID,
         [weak, promise](RequestResult result, const std::string& response) {
             if (auto self = weak.lock()) self->HandleGetRankAndNeighboursResponse(promise, result, response);
         });
    return promise;
}

void EventSystemService::HandleGetRankAndNeighboursResponse(promise::Promise<EventLeaderboardData> promise,
                                                            RequestResult result, const std::string& response) {
    Log("HandleGetRankAndNeighboursResponse (result=" + ToString(result) + ")\nresponse=" +
        ConnectionHandler::RedactTokens(response));
    if (result != RequestResult::Ok) {
        if (modelSyncService) modelSyncService->HandleErrorResponse(result, response);
        promise.Reject(response);
        return;
    }
    EventLeaderboardData board;
    try {
        const auto answer = engine::OutsideJson::Parse(response);
        board.leaderboardData = ReadLines(answer.at("neighborsLeaderboard"));
        // The server states the rank itself here, so no search through the lines is needed. A
        // missing or mistyped rank rejects the whole answer, even when the lines were readable.
        board.rank = answer.at("rank").get<int>();
    } catch (const std::exception& e) {
        LogError(std::string("HandleGetRankAndNeighboursResponse : the answer cannot be read: ") + e.what());
        promise.Reject("Could not read the leaderboard");
        return;
    }
    promise.Resolve(board);
}

void EventSystemService::UpdateEventScore(const std::string& eventID, int score) {
    const auto row = eventStateModel->GetEvent(eventID);
    if (!row) {
        LogError("UpdateEventScore : the player has no row for event " + eventID);
        return;
    }
    // With 120 stored, a score of 100 or 120 returns without a save, while 150 is written.
    if (row->score >= score) return;
    row->score = score;
    eventStateModel->SaveEvent(*row);
    Log(engine::TextFormat::Format("Updated Event:{0} score:{1}", eventID, score));
}

std::string EventSystemService::GetRandomLevelForEvent(const std::string& eventID) {
    const auto& levels = eventConfigModel->GetLevels(eventID);
    if (levels.empty()) return {};
    // Relies on Range excluding its upper bound: three levels must give 0, 1 or 2. The empty check
    // above keeps a zero-width range from being asked for.
    return levels[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(levels.size())))];
}

// Goes negative once the event has ended, which the formatted variant uses to show nothing.
Data::TimeSpan EventSystemService::TimeUntilEventEnds(const std::string& eventId) const {
    return eventConfigModel->GetEventEndDate(eventId) - Now();
}

std::string EventSystemService::TimeUntilEventEndsFormatted(const std::string& eventId,
                                                            const std::string& dailyTimeFormat,
                                                            const std::string& intraDayTimeFormat) const {
    const Data::TimeSpan left = TimeUntilEventEnds(eventId);
    if (left < Data::TimeSpan()) return {};
    // Exactly 24 hours gives 1 day and 49 hours give 2, since part days are cut off. Below that,
    // 11107 seconds split into 3 hours, 5 minutes and 7 seconds; zero time left still prints as
    // zeros.
    if (left.TotalWholeHours() >= 24)
        return engine::TextFormat::Format(dailyTimeFormat, std::to_string(left.TotalWholeDays()));
    const std::int64_t seconds = left.TotalWholeSeconds();
    return engine::TextFormat::Format(intraDayTimeFormat, static_cast<int>(seconds / 3600 % 24),
                                      static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
}

std::vector<EventStateModel::Row> EventSystemService::GetEndedEvents() const {
    std::vector<EventStateModel::Row> ended;
    const Data::DateTime now = Now();
    // Existence is checked first so that a row whose event has left the configuration is skipped
    // before its end date is asked for.
    for (const auto& row : eventStateModel->GetUnConcludedEvents())
        if (eventConfigModel->EventExists(row->id) && eventConfigModel->GetEventEndDate(row->id) < now)
            ended.push_back(row);
    return ended;
}

std::optional<Data::DateTime> EventSystemService::GetEventEndDate(const std::string& eventId) const {
    if (!eventConfigModel || !eventConfigModel->EventExists(eventId)) return std::nullopt;
    return eventConfigModel->GetEventEndDate(eventId);
}

}  // namespace Zintar
