/*
 * Reads the stored id on every call and keeps no copy, so a changed preference shows at once.
 */
#include "server/preferences/PlayerInfoService.h"

#include <charconv>

#include "platform/engine/Debug.h"
#include "server/preferences/ZRPreferences.h"

namespace Zintar {

std::string PlayerInfoService::PlayerId() const { return ZRPreferences::GetValue("playerId", "0"); }

std::int64_t PlayerInfoService::NumericalPlayerId() const {
    const std::string id = PlayerId();
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value);
    // The whole text must be digits with an optional minus: "12x" gives 0 with a warning, while
    // the default "0" gives 0 without one.
    if (error != std::errc() || end != id.data() + id.size()) {
        engine::Debug::LogWarning("PlayerInfoService: the stored player id \"" + id + "\" is not a number");
        return 0;
    }
    return value;
}

}  // namespace Zintar
