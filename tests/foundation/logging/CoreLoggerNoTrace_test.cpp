// This file is compiled as a build without Trace logging, whatever the build
// option says: the macro must vanish together with its arguments.
#ifdef LOG_TRACE
#undef LOG_TRACE
#endif
#include <gtest/gtest.h>

#include "RecordingProvider.h"
#include "foundation/logging/CoreLogger.h"

using Zintar::CoreLogger;

namespace {
int evaluations = 0;
// Unused here by design: the macro drops the calls that name it.
[[maybe_unused]] std::string Counted(std::string text) {
    ++evaluations;
    return text;
}

// Detects whether CoreLogger declares LogTrace in this translation unit.
template <typename T>
concept HasTrace = requires {
    T::LogTrace(std::string_view{});
};
}  // namespace

static_assert(!HasTrace<CoreLogger>, "Trace operations must not exist without LOG_TRACE");

TEST(CoreLoggerNoTraceBuild, TraceMacroCompilesToNothingAndSkipsItsArguments) {
    CoreLogger::ResetForTests();
    auto recorder = zintar::testing::InstallRecorder();
    evaluations = 0;
    CORE_LOG_TRACE(Counted("gone"));
    CORE_LOG_TRACE("Mod", Counted("gone too"));
    CORE_LOG_TRACE(0, Counted("and this"));
    EXPECT_EQ(evaluations, 0);
    EXPECT_TRUE(recorder->Lines().empty());
    CoreLogger::ResetForTests();
}
