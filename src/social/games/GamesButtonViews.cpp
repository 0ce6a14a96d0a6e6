/*
 * Handles a tap on the achievements and leaderboard buttons. The message table leads to OnClick,
 * which gives Press a log line and a lambda that dispatches the view's own signal. Press calls
 * that lambda only when both the connection check and the sign-in check pass. Injection has to
 * come first, since Press asserts on the three services it uses.
 */
#include "social/games/GamesButtonViews.h"

#include "foundation/debug/Debugger.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "presentation/sound/SoundMapping.h"

namespace Zintar {

void GamesScreenButton::Inject(ioc::Injector& in) {
    MainView::Inject(in);
    in.Into(socialService);
    in.Into(networkCheck);
    in.Into(soundManager);
}

void GamesScreenButton::Press(const char* firstLine, bool leaderboardLines, const std::function<void()>& raise) {
    Debugger::Assert(socialService && networkCheck && soundManager,
                     "the games service button needs the service, the network check and the sound manager");
    engine::Debug::Log(firstLine);
    // When Map gives no table, a default-constructed SoundMapping supplies the click sound. The
    // sound comes before the connection check, so an offline press is heard too.
    const std::shared_ptr<SoundMapping> table = SoundMapping::Map();
    soundManager->PlaySound(table ? table->GeneralButtonClick : SoundMapping{}.GeneralButtonClick, SoundLayer::Main,
                            false);
    if (!networkCheck->HasInternetConnection()) {
        networkCheck->ShowNoConnectionPopup();
        return;
    }
    if (leaderboardLines) engine::Debug::Log("PassedConnectionCheck");
    if (socialService->IsAuthenticated()) {
        if (leaderboardLines) engine::Debug::Log("LeaderBoardButton.IsAuthenticated");
        raise();
        return;
    }
    socialService->Authenticate();
    if (engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer) networkCheck->ShowNoSocialServicePopup();
}

void AchievementsButtonView::Inject(ioc::Injector& in) {
    GamesScreenButton::Inject(in);
    in.Into(requestShowAchievementsSignal);
}

void AchievementsButtonView::OnClick() {
    // Press runs the lambda before it returns and stores no copy, so capturing this is enough.
    Press("AchievementsButton.OnClick", false, [this] { requestShowAchievementsSignal->Dispatch(); });
}

const engine::MessageTable* AchievementsButtonView::Messages() const {
    // Built on the first call and shared by all instances. It must be static because its address
    // is returned. It extends MainView's table with the click handler.
    static const engine::MessageTable table =
        engine::MessageTable(MainView::Messages()).Add("OnClick", &AchievementsButtonView::OnClick);
    return &table;
}

void LeaderboardButtonView::Inject(ioc::Injector& in) {
    GamesScreenButton::Inject(in);
    in.Into(requestShowLeaderboardSignal);
}

void LeaderboardButtonView::OnClick() {
    Press("LeaderBoardButton.OnClick", true, [this] { requestShowLeaderboardSignal->Dispatch(); });
}

const engine::MessageTable* LeaderboardButtonView::Messages() const {
    // A table of its own, since the entry points at this class's OnClick.
    static const engine::MessageTable table =
        engine::MessageTable(MainView::Messages()).Add("OnClick", &LeaderboardButtonView::OnClick);
    return &table;
}

}  // namespace Zintar
