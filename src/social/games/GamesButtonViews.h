#pragma once
// The buttons that open the platform's achievements and leaderboards
// screens (main context). A press plays the general click sound; offline it
// shows the no-connection dialog and stops; signed in it raises the button's
// signal; otherwise it starts an interactive sign-in (the screen does not
// open afterwards: a second press opens it), and on iPhone also shows that
// the games service is not connected.
#include <functional>
#include <memory>

#include "contracts/social/ISocialService.h"
#include "contracts/social/SocialSignals.h"
#include "kernel/ioc/MainView.h"
#include "platform/engine/MessageTable.h"
#include "presentation/sound/SoundManager.h"
#include "server/reachability/NetworkCheck.h"

namespace Zintar {

class GamesScreenButton : public MainView {
public:
    std::shared_ptr<ISocialService> socialService;
    std::shared_ptr<NetworkCheck> networkCheck;
    std::shared_ptr<SoundManager> soundManager;

    void Inject(ioc::Injector& in) override;

protected:
    GamesScreenButton() = default;
    // A copy is a new button: nothing injected.
    GamesScreenButton(const GamesScreenButton& other) : MainView(other) {}
    // The steps of a press, with the view's own lines and signal.
    void Press(const char* firstLine, bool leaderboardLines, const std::function<void()>& raise);
};

class AchievementsButtonView final : public engine::CopyableComponent<AchievementsButtonView, GamesScreenButton> {
public:
    std::shared_ptr<RequestShowAchievementsSignal> requestShowAchievementsSignal;

    AchievementsButtonView() = default;
    AchievementsButtonView(const AchievementsButtonView& other)
        : engine::CopyableComponent<AchievementsButtonView, GamesScreenButton>(other) {}
    void Inject(ioc::Injector& in) override;
    void OnClick();
    const engine::MessageTable* Messages() const override;
};

class LeaderboardButtonView final : public engine::CopyableComponent<LeaderboardButtonView, GamesScreenButton> {
public:
    std::shared_ptr<RequestShowLeaderboardSignal> requestShowLeaderboardSignal;

    LeaderboardButtonView() = default;
    LeaderboardButtonView(const LeaderboardButtonView& other)
        : engine::CopyableComponent<LeaderboardButtonView, GamesScreenButton>(other) {}
    void Inject(ioc::Injector& in) override;
    void OnClick();
    const engine::MessageTable* Messages() const override;
};

}  // namespace Zintar
