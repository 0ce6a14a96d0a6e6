// This file is compiled as a build with Trace logging: the Trace operations are
// inline in the logger's header and appear only where LOG_TRACE is defined.
#ifndef LOG_TRACE
#define LOG_TRACE
#endif
#include <gtest/gtest.h>

#include "RecordingProvider.h"
#include "foundation/logging/CoreLogger.h"

using Zintar::CoreLogger;
using zintar::testing::RecordedLine;

namespace {
// Shared by the tests in this file, so a test sets it to 0 before counting. It shows whether the
// macro really evaluated its argument.
int evaluations = 0;
std::string Counted(std::string text) {
    ++evaluations;
    return text;
}
}  // namespace

TEST(CoreLoggerTraceBuild, TraceBypassesSwitchAndThresholdsInEveryForm) {
    CoreLogger::ResetForTests();
    auto recorder = zintar::testing::InstallRecorder();
    const int deep = CoreLogger::RegisterModule("Deep");
    // 800 lies above Critical's 700, so this module would drop every filtered severity. The next
    // line does the same for Default, and the switch is off as well; a Trace line has to pass all
    // three.
    CoreLogger::SetThreshold(deep, 800);
    CoreLogger::SetThreshold(800);
    ASSERT_FALSE(CoreLogger::Enabled);

    CoreLogger::LogTrace("m");
    CoreLogger::LogTrace("Deep", "n");
    CoreLogger::LogTrace(deep, "i");
    // A name that was never registered still appears in the output as given, not as "Default".
    CoreLogger::LogTrace("Unknown", "u");
    EXPECT_EQ(recorder->Lines(), (std::vector<RecordedLine>{{"Trace", "Default", "m"},
                                                            {"Trace", "Deep", "n"},
                                                            {"Trace", "Deep", "i"},
                                                            {"Trace", "Unknown", "u"}}));
    CoreLogger::ResetForTests();
}

TEST(CoreLoggerTraceBuild, MacroCallsTraceAndEvaluatesItsArguments) {
    CoreLogger::ResetForTests();
    auto recorder = zintar::testing::InstallRecorder();
    evaluations = 0;
    CORE_LOG_TRACE(Counted("via macro"));
    CORE_LOG_TRACE("Mod", Counted("named"));
    // Two macro calls, two evaluations: each argument is evaluated exactly once.
    EXPECT_EQ(evaluations, 2);
    EXPECT_EQ(recorder->Lines(),
              (std::vector<RecordedLine>{{"Trace", "Default", "via macro"}, {"Trace", "Mod", "named"}}));
    CoreLogger::ResetForTests();
}
