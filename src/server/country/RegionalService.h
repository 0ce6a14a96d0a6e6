#pragma once
// In which country the player is, as the game server sees it. The code is
// asked for once and kept for the rest of the process (in memory only); the
// country table turns it into a name.
//
// Rules:
//   - GetCountryCode resolves at once with the kept code; without one it asks
//     the server (RefreshCountryCode). Each call without a kept code sends its
//     own request; they queue on the service's handler, one at a time.
//   - A reply is taken only when the result is Ok, the text is a JSON object
//     and its "country" is a text the country table holds (upper case, exact);
//     anything else rejects the promise (a failed request with the reply text,
//     an unusable reply with a message saying why) and keeps no code, so the
//     next call asks again.
//   - GetCountryName(limitedLength) logs "Code :" + the name (tag
//     "RegionalService") and resolves with it; limitedLength cuts a name
//     longer than 12 characters to its first 12 followed by "... TRUNCATED".
#include <memory>
#include <string>

#include "core/tasks/RoutineRunner.h"
#include "platform/promise/Promise.h"
#include "server/connection/ConnectionHandler.h"

namespace ioc {
class Injector;
}

namespace Zintar {

class RegionalService {
public:
    static constexpr const char* Tag = "RegionalService";

    // A handler of its own, and the runner its requests run on.
    std::shared_ptr<ConnectionHandler> connectionHandler;
    std::shared_ptr<IRoutineRunner> routineRunner;

    void Inject(ioc::Injector& in);

    promise::Promise<std::string> GetCountryCode();
    promise::Promise<std::string> RefreshCountryCode();
    promise::Promise<std::string> GetCountryName(bool limitedLength);

    // The kept code; empty before the first usable answer.
    const std::string& CountryCode() const { return *countryCode_; }

private:
    std::shared_ptr<std::string> countryCode_ = std::make_shared<std::string>();
};

}  // namespace Zintar
