#pragma once
// Turns the first sign-in result after start-up into
// SocialServiceAuthenticateSignal(success, social id): at once during its
// set-up when the service is signed in already, else at the first result
// (a failure too); later results raise nothing. A main-context singleton
// made when the start-up commands are injected.
#include <memory>

#include "contracts/social/ISocialService.h"
#include "contracts/social/SocialSignals.h"

namespace ioc {
class Injector;
}

namespace Zintar {

class SocialServiceEvents final {
public:
    static constexpr const char* Module = "SocialServiceEvents";

    std::shared_ptr<ISocialService> socialService;
    std::shared_ptr<SocialServiceAuthenticateSignal> socialServiceAuthenticateSignal;

    SocialServiceEvents() = default;
    ~SocialServiceEvents();
    SocialServiceEvents(const SocialServiceEvents&) = delete;
    SocialServiceEvents& operator=(const SocialServiceEvents&) = delete;

    void Inject(ioc::Injector& in);
    void PostConstruct();

    void OnAuthenticate(bool success);

private:
    ISocialService::ListenerId listener_ = 0;
};

}  // namespace Zintar
