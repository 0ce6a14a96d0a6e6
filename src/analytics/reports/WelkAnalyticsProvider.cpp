/*
 * Turns typed report calls into JSON text and starts one routine per report on the provider's
 * connection. Level, revive and cinema reports add their own members to the common ones and pass
 * through LogWelkEvent() to Send(), while custom text goes to Send() directly. Injection must be
 * followed by PostConstruct() or Init(), because Send() drops every report until a connection
 * exists.
 */
#include "analytics/reports/WelkAnalyticsProvider.h"

#include <charconv>
#include <optional>

#include "core/tasks/IRoutineFactory.h"
#include "core/tasks/RoutineRunner.h"
#include "data/db/IGameDB.h"
#include "platform/engine/Debug.h"
#include "platform/ioc/InjectionBinder.h"
#include "server/connection/ConnectionHandler.h"

namespace Zintar {

namespace {

// The whole text as a 32-bit decimal integer; none for anything else ("", "7a", "tutorial", out of range).
std::optional<std::int32_t> ReadLevel(const std::string& text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "7a" parses as 7 and only the end
    // check rejects it. It takes a minus sign but no leading space or plus: "-3" and "007" are
    // read, " 7" and "+7" are not.
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
    return value;
}

}  // namespace

WelkAnalyticsProvider::WelkAnalyticsProvider() = default;
// Defined here, where ConnectionHandler is complete, because the unique_ptr cannot delete the type
// the header only forward declares.
WelkAnalyticsProvider::~WelkAnalyticsProvider() = default;

void WelkAnalyticsProvider::Inject(ioc::Injector& in) {
    // The database may be absent, so its users below test for null; the routine factory is
    // dereferenced in Init() and must be there.
    in.IntoOptional(gameDB);
    in.Into(routineRunner);
    in.Into(routineFactory);
}

void WelkAnalyticsProvider::PostConstruct() { Init(); }

void WelkAnalyticsProvider::Init() {
    // A repeated call replaces the connection and destroys the earlier one. The new one gets a raw
    // database pointer, and connection_ is declared after gameDB, so it is destroyed before this
    // object releases the database.
    connection_ = std::make_unique<ConnectionHandler>();
    connection_->Init(gameDB.get(), *routineFactory);
}

// ordered_json keeps insertion order, so the order of these assignments is the order in the posted
// text. Without a database the date and version are empty texts, and the members are still
// present.
nlohmann::ordered_json WelkAnalyticsProvider::CommonMembers() const {
    nlohmann::ordered_json report = nlohmann::ordered_json::object();
    // Read as every request of the connection reads it ("0" when none is stored).
    report["playerId"] = connection_ ? connection_->CurrentValues("").playerId : std::string("0");
    report["createdDate"] = gameDB ? gameDB->LoadSyncInfo("createdDate") : std::string();
    report["configVersion"] = gameDB ? gameDB->LoadSyncInfo("configVersion") : std::string();
    report["platform"] = "Android";
    return report;
}

void WelkAnalyticsProvider::LogWelkEvent(WelkAnalyticsEventType eventType, const nlohmann::ordered_json& data,
                                         const std::string& customEndPoint) {
    Send(eventType, data.dump(), customEndPoint);
}

void WelkAnalyticsProvider::Send(WelkAnalyticsEventType eventType, std::string data, std::string customEndPoint) {
    if (!connection_ || !routineRunner) {
        engine::Debug::LogError("WelkAnalyticsProvider - not initialised, report dropped");
        return;
    }
    routineRunner->StartRoutine(connection_->SendAnalyticsReport(eventType, std::move(data), std::move(customEndPoint)));
}

void WelkAnalyticsProvider::ReviveReport(const std::string& levelConfigId, bool rvAvailable, bool lifeAvailable,
                                         bool videoUsed, bool lifeUsed, bool iapBuy, std::int32_t reviveCounter,
                                         std::int32_t popupType) {
    // Parsed before anything is built, so a refused id costs no database reads. The parsed number
    // is what gets written: "12" becomes 12, not a string.
    const auto level = ReadLevel(levelConfigId);
    if (!level) return;
    auto report = CommonMembers();
    report["level"] = *level;
    report["videoAvailable"] = rvAvailable;
    report["lifeAvailable"] = lifeAvailable;
    report["videoUsed"] = videoUsed;
    // A purchase takes precedence over a used life: with lifeUsed and iapBuy both true the report
    // says lifeUsed false, iapBuy true and nothingUsed false. videoUsed is not adjusted and may be
    // true beside iapBuy.
    report["lifeUsed"] = lifeUsed && !iapBuy;
    report["nothingUsed"] = !lifeUsed && !iapBuy && !videoUsed;
    report["iapBuy"] = iapBuy;
    report["ReviveCounter"] = reviveCounter;
    report["popupType"] = popupType;
    LogWelkEvent(WelkAnalyticsEventType::ReviveReport, report, {});
}

void WelkAnalyticsProvider::LevelReport(const std::string& levelConfigId, bool won, bool firstTime, bool firstWin,
                                        std::int32_t score) {
    const auto level = ReadLevel(levelConfigId);
    if (!level) return;
    auto report = CommonMembers();
    report["level"] = *level;
    report["win"] = won;
    report["firstTime"] = firstTime;
    report["firstWin"] = firstWin;
    report["score"] = score;
    LogWelkEvent(WelkAnalyticsEventType::LevelReport, report, {});
}

void WelkAnalyticsProvider::CinemaReport(const std::string& seriesId, const std::string& episodeId,
                                         const std::string& actionType, std::int32_t duration,
                                         const std::string& completedStatus) {
    auto report = CommonMembers();
    // Series and episode ids stay text and need not be numeric, unlike level ids.
    report["seriesId"] = seriesId;
    report["episodeId"] = episodeId;
    report["actionType"] = actionType;
    report["duration"] = duration;
    report["completedStatus"] = completedStatus;
    LogWelkEvent(WelkAnalyticsEventType::CinemaReport, report, {});
}

void WelkAnalyticsProvider::CustomReport(const std::string& endPoint, const std::string& data) {
    // Skips LogWelkEvent() because dumping a string as JSON would add quotes and escapes; the
    // common members are not added either.
    Send(WelkAnalyticsEventType::CustomReport, data, endPoint);
}

}  // namespace Zintar
