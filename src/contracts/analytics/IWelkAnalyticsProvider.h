#pragma once
// The reports the game sends straight to its own game server (level, revive,
// cinema and custom reports). Fire and forget: nothing comes back, nothing is
// retried, nothing is stored.
#include <cstdint>
#include <string>

namespace Zintar {

class IWelkAnalyticsProvider {
public:
    virtual ~IWelkAnalyticsProvider() = default;
    virtual void ReviveReport(const std::string& levelConfigId, bool rvAvailable, bool lifeAvailable, bool videoUsed,
                              bool lifeUsed, bool iapBuy, std::int32_t reviveCounter, std::int32_t popupType) = 0;
    virtual void LevelReport(const std::string& levelConfigId, bool won, bool firstTime, bool firstWin,
                             std::int32_t score) = 0;
    virtual void CinemaReport(const std::string& seriesId, const std::string& episodeId, const std::string& actionType,
                              std::int32_t duration, const std::string& completedStatus) = 0;
    virtual void CustomReport(const std::string& endPoint, const std::string& data) = 0;
};

}  // namespace Zintar
