/*
 * Runs the team operations and settles a promise for the outcome. A public method picks a handler,
 * a reader for the answer and a side effect, and passes them to Send, which starts the routine and
 * finishes the promise in its callback. GetTopTeams and RefreshTopIds first pass through
 * AfterCountry, which waits for the country lookup. Joining stores the membership in the team
 * state model, and a new score goes to the preferences and a signal, both before the promise
 * resolves. Requests on the same handler wait for one another.
 */
#include "social/teams/TeamSyncService.h"

#include <nlohmann/json.hpp>

#include "data/models/GeneralParameterConfigModel.h"
#include "foundation/logging/SecretScrubber.h"
#include "platform/engine/Debug.h"
#include "platform/ioc/InjectionBinder.h"
#include "server/country/RegionalService.h"
#include "server/preferences/PlayerInfoService.h"
#include "server/preferences/ZRPreferences.h"
#include "server/time/ServerTime.h"
#include "social/teams/TeamStateModel.h"

namespace Zintar {

using Type = TeamSyncConnectionHandler::TeamRequestType;

void TeamSyncService::Inject(ioc::Injector& in) {
    in.Into(teamStateModel);
    in.Into(connectionHandler);
    in.Into(notificationConnectionHandler);
    in.Into(topTeamsConnectionHandler);
    in.Into(routineRunner);
    in.IntoOptional(regionalService);
    in.IntoOptional(playerInfoService);
    in.IntoOptional(serverTime);
    in.IntoOptional(generalParameters);
    in.IntoOptional(rankChangedSignal);
    in.IntoOptional(teamScoreUpdatedSignal);
}

void TeamSyncService::PostConstruct() {
    // The text is fetched once here and parsed at use, so a later change of the parameter has no
    // effect on this service until PostConstruct runs again.
    if (generalParameters) resetTime_ = generalParameters->GetString("TeamsResetTime", "00:00:00");
}

namespace {

void Log(const std::string& message) { engine::Debug::Log(std::string(TeamSyncService::Tag) + ": " + message); }

template <class T>
T Read(const std::string& text) {
    // Throws on malformed JSON or a record of the wrong shape; Send catches that and turns it into
    // a rejection.
    return nlohmann::json::parse(text).get<T>();
}

// Sends one request on `handler` and settles `promise` from its answer: on Ok with `read`
// of the text, otherwise with the text (or `failure` of it) as the rejection.
template <class T, class Reader, class OnOk, class Failure>
void Send(IRoutineRunner* runner, TeamSyncConnectionHandler* handler, const char* word,
          promise::Promise<T> promise, Type type, int score, TeamData team, std::string name, bool flag,
          Reader read, OnOk onOk, Failure failure) {
    // Rejecting here gives the caller an outcome even though no routine can be started.
    if (runner == nullptr || handler == nullptr) {
        promise.Reject(std::string(word) + ": the team service has no request handler or routine runner");
        return;
    }
    // The promise is captured by value and shares its state with the one returned to the caller,
    // so settling it here reaches the caller's handlers.
    auto callback = [promise, word, read, onOk, failure](RequestResult result, const std::string& text) mutable {
        // The answer goes through the scrubber before it is logged, since a server answer may
        // carry secrets.
        Log(std::string("Handle") + word + "Response (result=" + ToString(result) + ")\nresponse=" +
            SecretScrubber::Scrub(text));
        if (result != RequestResult::Ok) {
            promise.Reject(failure(text));
            return;
        }
        // Only the reading is inside the try, so an exception from the side effect is not reported
        // as a wrong record.
        std::optional<T> value;
        try {
            value = read(text);
        } catch (const std::exception& e) {
            promise.Reject(std::string("the ") + word + " answer is not the expected record: " + e.what());
            return;
        }
        // The side effect comes first for two reasons: the caller's handlers then find the new
        // state already stored, and the next line moves the value away.
        onOk(*value);
        promise.Resolve(std::move(*value));
    };
    runner->StartRoutine(handler->SendRequest(type, std::move(callback), score, std::move(team), std::move(name), flag));
}

auto AnswerText() {
    return [](const std::string& text) { return text; };
}
template <class T>
auto NoEffect() {
    return [](const T&) {};
}

// The country code, then `send`; a failed lookup rejects `promise` with its error.
template <class T, class SendFn>
void AfterCountry(RegionalService* regional, promise::Promise<T> promise, SendFn send) {
    if (regional == nullptr) {
        promise.Reject("the team service has no regional service for the country code");
        return;
    }
    // The code is logged but not passed on; send takes no argument, and the lookup serves as a
    // gate before it.
    regional->GetCountryCode()
        .Then([send](const std::string& code) mutable {
            Log("CountryCode :" + code);
            send();
        })
        .Catch([promise](const promise::Error& error) mutable {
            // Only a pending promise is rejected, so an outcome already given by send is kept.
            if (promise.State() == promise::PromiseState::Pending) promise.Reject(error);
        });
}

}  // namespace

promise::Promise<std::vector<TeamData>> TeamSyncService::GetTeamsByName(const std::string& namePrefix) {
    promise::Promise<std::vector<TeamData>> result;
    Send(routineRunner.get(), connectionHandler.get(), "GetTeamsByName", result, Type::GetTeamsByName, 0, TeamData{},
         namePrefix, false, Read<std::vector<TeamData>>, NoEffect<std::vector<TeamData>>(), AnswerText());
    return result;
}

promise::Promise<std::vector<TeamData>> TeamSyncService::GetTopTeams(bool calcRankChanges) {
    promise::Promise<std::vector<TeamData>> result;
    // The lambda captures this, so the service has to outlive the lookup.
    AfterCountry(regionalService.get(), result, [this, result, calcRankChanges]() {
        Send(routineRunner.get(), topTeamsConnectionHandler.get(), "GetTopTeams", result, Type::GetTeamLeaderboard, 0,
             TeamData{}, "", calcRankChanges, Read<std::vector<TeamData>>, NoEffect<std::vector<TeamData>>(),
             AnswerText());
    });
    return result;
}

promise::Promise<std::vector<TeamStateData>> TeamSyncService::GetTeamTopPlayers() {
    promise::Promise<std::vector<TeamStateData>> result;
    TeamData team;
    // The id is fixed at this point and stays the same over retries, unlike the one for
    // UpdateScore, which the handler reads anew.
    team.id = teamStateModel ? teamStateModel->GetTeamId() : std::string();
    Send(routineRunner.get(), connectionHandler.get(), "GetTopPlayers", result, Type::GetPlayersLeaderboard, 0,
         std::move(team), "", false, Read<std::vector<TeamStateData>>, NoEffect<std::vector<TeamStateData>>(),
         AnswerText());
    return result;
}

promise::Promise<RankChange> TeamSyncService::CheckRankChanges() { return {}; }

promise::Promise<TopData> TeamSyncService::RefreshTopIds() {
    promise::Promise<TopData> result;
    // Without a team the promise is rejected before the country lookup starts. This check also
    // covers the pointer's use inside the lambda below.
    if (!teamStateModel || !teamStateModel->PlayerHasATeam()) {
        result.Reject(NoTeamTopIds);
        return result;
    }
    AfterCountry(regionalService.get(), result, [this, result]() {
        TeamData team;
        // Read after the lookup, so a team change made while it was running is taken into account.
        team.id = teamStateModel->GetTeamId();
        const std::string country = teamStateModel->GetTeamCountry();
        // teamInfo is the fresh record that every new TeamData makes for itself, so writing to it
        // leaves the stored membership untouched.
        if (!country.empty()) team.teamInfo->countryId = country;
        auto read = [](const std::string& text) {
            TopData top;
            // FromJson reports failure by its return value, so it is turned into an exception to
            // reach the rejection path in Send.
            if (!TopData::FromJson(text, top)) throw std::runtime_error("not a JSON object");
            return top;
        };
        Send(routineRunner.get(), connectionHandler.get(), "RefreshTopIds", result, Type::GetTop, 0, std::move(team),
             "", false, read, NoEffect<TopData>(), AnswerText());
    });
    return result;
}

promise::Promise<TeamStateData> TeamSyncService::JoinTeam(const std::string& teamId) {
    promise::Promise<TeamStateData> result;
    TeamData team;
    // An empty id is replaced because the id goes into the request; "0" is sent instead.
    team.id = teamId.empty() ? "0" : teamId;
    // Holds the model itself and not this. SetState replaces the whole row, saves it and raises
    // its signal, so listeners hear of the new team before the caller's promise resolves.
    auto store = [model = teamStateModel](const TeamStateData& membership) {
        if (model) model->SetState(membership);
    };
    Send(routineRunner.get(), connectionHandler.get(), "JoinTeam", result, Type::JoinTeam, 0, std::move(team), "",
         false, Read<TeamStateData>, store, AnswerText());
    return result;
}

promise::Promise<TeamData> TeamSyncService::GetTeamData(const std::string& teamId) {
    promise::Promise<TeamData> result;
    TeamData team;
    team.id = teamId;
    auto store = [this](const TeamData& answer) { NewTeamScore(answer.score); };
    // When the request fails, the rejection text is the last stored score, such as "120", or "0"
    // when none was stored, and not the server's answer. An Ok answer that cannot be read is still
    // rejected with Send's own message.
    auto storedScore = [](const std::string&) { return std::to_string(ZRPreferences::GetValue(TeamScoreKey, 0)); };
    Send(routineRunner.get(), notificationConnectionHandler.get(), "GetTeamData", result, Type::GetTeam, 0,
         std::move(team), "", false, Read<TeamData>, store, storedScore);
    return result;
}

promise::Promise<int> TeamSyncService::UpdateTeamScore(int scoreToAdd) {
    promise::Promise<int> result;
    if (!teamStateModel || !teamStateModel->PlayerHasATeam()) {
        result.Reject(NoTeamScoreUpdate);
        return result;
    }
    auto read = [](const std::string& text) {
        const nlohmann::json json = nlohmann::json::parse(text);
        TeamScore answer;
        // at throws on a missing key, so an answer of {} is rejected and the stored score stays as
        // it was. With {"score":250}, 250 is stored and announced, and the promise resolves with
        // 250.
        answer.score = json.at("score").get<int>();
        return answer.score;
    };
    auto store = [this](const int& score) { NewTeamScore(score); };
    // TeamData stays empty because the handler takes the team id from the membership.
    Send(routineRunner.get(), topTeamsConnectionHandler.get(), "UpdateTeamScore", result, Type::UpdateScore,
         scoreToAdd, TeamData{}, "", false, read, store, AnswerText());
    return result;
}

void TeamSyncService::NewTeamScore(int score) {
    // Written before the signal, so a listener that reads the preference finds the new score.
    // GetTeamData falls back on this same key.
    ZRPreferences::SetValue(TeamScoreKey, score);
    if (teamScoreUpdatedSignal) teamScoreUpdatedSignal->Dispatch(score);
}

namespace {

// "hh:mm:ss" as a time of day; none for anything else.
std::optional<Data::TimeSpan> ParseTimeOfDay(const std::string& text) {
    int h = 0, m = 0, s = 0;
    char c1 = 0, c2 = 0;
    int used = 0;
    // %n stores the number of characters read and does not count towards the five fields.
    // Comparing it with the length refuses trailing text: "12:30:00x" reads 8 of 9 characters and
    // gives no time.
    if (std::sscanf(text.c_str(), "%2d%c%2d%c%2d%n", &h, &c1, &m, &c2, &s, &used) != 5) return std::nullopt;
    if (c1 != ':' || c2 != ':' || used != static_cast<int>(text.size())) return std::nullopt;
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return std::nullopt;
    return Data::TimeSpan::FromHours(h) + Data::TimeSpan::FromMinutes(m) + Data::TimeSpan::FromSeconds(s);
}

}  // namespace

Data::TimeSpan TeamSyncService::TimeUntilNextTeamScoreReset() {
    // A reset time that cannot be parsed counts as midnight.
    const Data::TimeSpan timeOfDay = ParseTimeOfDay(resetTime_).value_or(Data::TimeSpan());
    Data::DateTime now;
    if (serverTime) {
        const Data::DateTime local = serverTime->GetLocalTime();
        const auto& source = serverTime->ClockSource();
        // The game clock gives local time, so the clock source's offset is taken off to get UTC:
        // 14:00 at an offset of +2 hours becomes 12:00. Without a source the offset is zero.
        const Data::TimeSpan offset = source ? source->LocalOffset(source->UtcNow()) : Data::TimeSpan();
        now = (local - offset).WithKind(Data::DateTimeKind::Utc);
    } else {
        engine::Debug::LogWarning(std::string(Tag) + ": no game clock; the reset is counted from the device's UTC clock");
        now = SystemClockSource().UtcNow();
    }
    Data::DateTime reset = now.Date() + timeOfDay;
    // With a reset at 00:00 and the time at 18:30, today's reset has passed, so tomorrow's is used
    // and 5:30 remains. At the exact moment of the reset the comparison is false and the result is
    // zero, so the answer is not negative.
    if (now.TimeOfDay() > timeOfDay) reset = reset + Data::TimeSpan::FromDays(1);
    return reset - now;
}

}  // namespace Zintar
