#include "platform/engine/ProcessClock.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

namespace engine {

std::optional<std::uint64_t> ProcessClock::StartTicks(std::string_view statLine) {
    // "pid (comm) state ppid ...": the name ends at the last ")", so fields are
    // counted from there; the state is field 3 and the start time field 22.
    const auto close = statLine.rfind(')');
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view rest = statLine.substr(close + 1);
    int field = 2;
    while (!rest.empty()) {
        const auto begin = rest.find_first_not_of(' ');
        if (begin == std::string_view::npos) break;
        rest.remove_prefix(begin);
        const auto end = std::min(rest.find(' '), rest.size());
        if (++field == 22) {
            std::uint64_t ticks = 0;
            const auto text = rest.substr(0, end);
            const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
            if (error != std::errc{} || at != text.data() + text.size()) return std::nullopt;
            return ticks;
        }
        rest.remove_prefix(end);
    }
    return std::nullopt;
}

double ProcessClock::TickSeconds() {
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    return perSecond > 0 ? 1.0 / static_cast<double>(perSecond) : 0.01;
}

std::optional<double> ProcessClock::SecondsSinceStart() {
    std::ifstream file("/proc/self/stat");
    const std::string line((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto ticks = StartTicks(line);
    // The kernel counts the start on the boot clock, which runs on through a suspend.
    timespec now{};
    if (!ticks || ::clock_gettime(CLOCK_BOOTTIME, &now) != 0) return std::nullopt;
    const double age = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 -
                       static_cast<double>(*ticks) * TickSeconds();
    if (age < 0) return std::nullopt;
    return age;
}

}  // namespace engine
