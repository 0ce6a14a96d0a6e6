#pragma once
// The server analytics reports: each report is one compact JSON object
// (common members "playerId", "createdDate", "configVersion", "platform"
// first, then the report's own, in a fixed order) posted once on the
// provider's own game server connection. Nothing is returned, retried or
// stored.
//
// Rules:
// - Level and revive reports need a level config id that reads as a 32-bit
//   decimal integer; any other id sends nothing.
// - A custom report's body is the caller's text, unchanged; an empty end
//   point is refused by the connection with its error line.
// - No player id stored: "0".
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "contracts/analytics/IWelkAnalyticsProvider.h"
#include "contracts/analytics/WelkAnalyticsEventType.h"

#include "platform/ioc/InjectionBinder.h"

namespace Zintar {
class IGameDB;
class IRoutineRunner;
class IRoutineFactory;
class ConnectionHandler;

class WelkAnalyticsProvider : public IWelkAnalyticsProvider {
public:
    std::shared_ptr<IGameDB> gameDB;
    std::shared_ptr<IRoutineRunner> routineRunner;
    // The kernel's routine factory, handed to the connection.
    std::shared_ptr<IRoutineFactory> routineFactory;

    WelkAnalyticsProvider();
    ~WelkAnalyticsProvider() override;

    void Inject(ioc::Injector& in);
    // Makes the connection and initialises it with the database and the routine factory.
    void PostConstruct();
    void Init();

    void LogWelkEvent(WelkAnalyticsEventType eventType, const nlohmann::ordered_json& data,
                      const std::string& customEndPoint);

    void ReviveReport(const std::string& levelConfigId, bool rvAvailable, bool lifeAvailable, bool videoUsed,
                      bool lifeUsed, bool iapBuy, std::int32_t reviveCounter, std::int32_t popupType) override;
    void LevelReport(const std::string& levelConfigId, bool won, bool firstTime, bool firstWin,
                     std::int32_t score) override;
    void CinemaReport(const std::string& seriesId, const std::string& episodeId, const std::string& actionType,
                      std::int32_t duration, const std::string& completedStatus) override;
    void CustomReport(const std::string& endPoint, const std::string& data) override;

    ConnectionHandler* Connection() const { return connection_.get(); }

private:
    nlohmann::ordered_json CommonMembers() const;
    void Send(WelkAnalyticsEventType eventType, std::string data, std::string customEndPoint);

    std::unique_ptr<ConnectionHandler> connection_;
};

}  // namespace Zintar
