/*
 * Checks that a holding assertion is silent, and that a failing one both writes an Error line for
 * the Default module and throws an exception carrying the message. LogCapture collects the
 * engine's output while it is in scope, so each test creates it before asserting. The logger's
 * threshold can suppress the line but not the exception.
 */
#include "foundation/debug/Debugger.h"

#include <gtest/gtest.h>

#include "foundation/logging/CoreLogger.h"
#include "platform/engine/Debug.h"

namespace {

class DebuggerTest : public ::testing::Test {
protected:
    // Thresholds are shared by the whole process. Resetting on both sides keeps the 700 set in the
    // last test from silencing others.
    void SetUp() override { Zintar::CoreLogger::ResetForTests(); }
    void TearDown() override { Zintar::CoreLogger::ResetForTests(); }
};

TEST_F(DebuggerTest, HoldingConditionLogsNothingAndReturns) {
    engine::LogCapture capture;
    EXPECT_NO_THROW(Zintar::Debugger::Assert(true, "never shown"));
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(DebuggerTest, FailedConditionLogsErrorOnDefaultModuleAndThrowsTheMessage) {
    engine::LogCapture capture;
    try {
        Zintar::Debugger::Assert(false, "task should have stopped already!");
        // Reached only if Assert returned, since a throw jumps straight to the handler.
        FAIL() << "the assert did not throw";
    } catch (const Zintar::AssertionFailedException& e) {
        EXPECT_STREQ(e.what(), "task should have stopped already!");
    }
    const auto errors = capture.Lines(engine::LogChannel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(":Error:"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Default:task should have stopped already!"), std::string::npos) << errors[0];
}

TEST_F(DebuggerTest, EmptyMessageStillLogsAnErrorLineAndThrows) {
    engine::LogCapture capture;
    EXPECT_THROW(Zintar::Debugger::Assert(false, ""), Zintar::AssertionFailedException);
    EXPECT_EQ(capture.Lines(engine::LogChannel::Error).size(), 1u);
}

TEST_F(DebuggerTest, DefaultThresholdAboveErrorSilencesTheLineButStillThrows) {
    // An Error line has severity 600, so a threshold of 700 drops it.
    Zintar::CoreLogger::SetThreshold(Zintar::CoreLogger::DefaultModuleName, 700);
    engine::LogCapture capture;
    EXPECT_THROW(Zintar::Debugger::Assert(false, "quiet"), Zintar::AssertionFailedException);
    EXPECT_TRUE(capture.Lines(engine::LogChannel::Error).empty());
}

}  // namespace
