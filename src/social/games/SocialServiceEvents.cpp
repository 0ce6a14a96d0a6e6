/*
 * Waits for one sign-in result and dispatches it as a signal. PostConstruct either reports at once
 * or subscribes, and a nonzero listener_ means the subscription is still waiting.
 */
#include "social/games/SocialServiceEvents.h"

#include "foundation/logging/CoreLogger.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

void SocialServiceEvents::Inject(ioc::Injector& in) {
    in.Into(socialService);
    in.Into(socialServiceAuthenticateSignal);
}

SocialServiceEvents::~SocialServiceEvents() {
    // The listener captures this, so one still waiting must go before the object does.
    if (listener_ != 0 && socialService) socialService->RemoveOnAuthenticate(listener_);
}

void SocialServiceEvents::PostConstruct() {
    if (socialService->IsAuthenticated()) {
        OnAuthenticate(true);
        return;
    }
    listener_ = socialService->AddOnAuthenticate([this](bool success) { OnAuthenticate(success); });
}

void SocialServiceEvents::OnAuthenticate(bool success) {
    CoreLogger::LogDebug(Module, std::string("OnAuthenticate ") + (success ? "True" : "False"));
    // Unsubscribing before the dispatch keeps a result raised during it from coming back here.
    // SocialService calls listeners from a copy, so the running lambda survives its own removal.
    if (listener_ != 0) socialService->RemoveOnAuthenticate(listener_);
    listener_ = 0;
    socialServiceAuthenticateSignal->Dispatch(success, socialService->SocialId());
}

}  // namespace Zintar
