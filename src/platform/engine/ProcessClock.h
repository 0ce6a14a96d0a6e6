#pragma once
// How long this process has lived, counted from the kernel's own start time of
// it: the time the loader spends mapping shared libraries and the static set-up
// before main are included, which a clock first read inside the program misses.
//
// The kernel keeps a process's start in clock ticks since boot (/proc/self/stat,
// field 22; 100 ticks a second on Linux), so the start is known to within one
// tick and the age reads up to one tick high, never low.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

class ProcessClock {
public:
    // Seconds since the kernel started this process; none where /proc cannot tell.
    static std::optional<double> SecondsSinceStart();
    // The start time (field 22) of a /proc/<pid>/stat line. The command name in
    // parentheses may itself hold spaces and ")"; none for a line that does not parse.
    static std::optional<std::uint64_t> StartTicks(std::string_view statLine);
    // The length of one tick in seconds.
    static double TickSeconds();
};

}  // namespace engine
