/*
 * Checks how ProcessClock reads a start time in ticks from a Linux stat line and gives the age of
 * the running process in seconds.
 */
#include "platform/engine/ProcessClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using engine::ProcessClock;

// Read before main: the process is at least this old.
const auto staticStart = std::chrono::steady_clock::now();

// The process id is field 1, the name in parentheses field 2 and S field 3; the fixed values run
// to field 21, which puts startTime at field 22.
std::string StatLine(const std::string& name, const std::string& startTime) {
    std::string line = "4242 (" + name + ") S 1 4242 4242 0 -1 4194560 100 0 0 0 1 2 0 0 20 0 1 0 ";
    return line + startTime + " 12345678 500 18446744073709551615 1 1 0 0 0 0 0 0 0 0 0 0 17 3 0 0 0 0 0\n";
}

TEST(ProcessClock, TheStartTimeIsField22CountedPastTheLastParenthesis) {
    struct Case {
        std::string line;
        std::optional<std::uint64_t> ticks;
    };
    // A name may itself hold spaces and parentheses, as "a (b) c" does, so counting from the first
    // one would land on the wrong field.
    const Case cases[] = {
        {StatLine("zintar_game", "987654"), 987654},
        {StatLine("a (b) c", "17"), 17},
        {StatLine("))", "0"), 0},
        {StatLine("x", "12x"), std::nullopt},
        {StatLine("x", "-3"), std::nullopt},
        {"4242 (zintar_game) S 1 2 3", std::nullopt},
        {"no parenthesis at all", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ProcessClock::StartTicks(c.line), c.ticks) << c.line;
}

TEST(ProcessClock, ThisProcessIsAtLeastAsOldAsItsStaticSetUp) {
    std::ifstream file("/proc/self/stat");
    const std::string line((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(ProcessClock::StartTicks(line)) << line;
    // Measured before the age is asked for: in the other order, time passing between the two calls
    // would count against the age.
    const double sinceStatic = std::chrono::duration<double>(std::chrono::steady_clock::now() - staticStart).count();
    const auto age = ProcessClock::SecondsSinceStart();
    ASSERT_TRUE(age);
    EXPECT_GE(*age, sinceStatic);
    EXPECT_GT(ProcessClock::TickSeconds(), 0.0);
}

}  // namespace
