/*
 * Stands in for the social service in tests. Progress reports and scores are appended in call
 * order with repeats kept, so a test can prove that something was reported exactly once. Other
 * requests do nothing, and no listener is kept or called.
 */
#pragma once
// A platform games service that records what it is asked to report.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "contracts/social/ISocialService.h"

namespace Zintar::testing {

class RecordingSocialService final : public ISocialService {
public:
    std::vector<std::pair<std::string, double>> progressReports;
    std::vector<std::pair<std::string, std::int64_t>> scores;
    // Changes only when a test sets it, since Authenticate and SignOut leave it alone. SocialId
    // follows it and is empty while it is false.
    bool authenticated = false;

    void Init() override {}
    ListenerId AddOnAuthenticate(std::function<void(bool)>) override { return 0; }
    void RemoveOnAuthenticate(ListenerId) override {}
    ListenerId AddOnSignOut(std::function<void()>) override { return 0; }
    void RemoveOnSignOut(ListenerId) override {}
    void SignOut() override {}
    void Authenticate() override {}
    void ResetAllAchievements() override {}
    void ShowLeaderboard() override {}
    void ShowAchievements() override {}
    bool IsAuthenticated() const override { return authenticated; }
    std::string SocialId() const override { return authenticated ? "social-1" : ""; }
    void ReportProgress(const std::string& id, double progress) override { progressReports.emplace_back(id, progress); }
    void SetPlayerScore(const std::string& id, std::int64_t score) override { scores.emplace_back(id, score); }
};

}  // namespace Zintar::testing
