/*
 * On resume, the handler refreshes the clock that Inject supplied; a resume before injection finds
 * none, logs an error and returns without a refresh.
 */
#include "economy/views/RewardButtonView.h"

#include "platform/engine/Debug.h"

namespace Zintar {

void RewardButtonView::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(serverTime);
}

void RewardButtonView::OnApplicationPause(bool paused) {
    if (paused) return;
    engine::Debug::Log("RewardButtonView - Requesting refresh of server time");
    if (!serverTime) {
        engine::Debug::LogError("RewardButtonView - no server clock to refresh; the view has not joined a context");
        return;
    }
    serverTime->Refresh();
}

}  // namespace Zintar
