/*
 * Checks that a log capture sorts lines by channel and gives the previous sink back, and that the
 * clock keeps scaled and real time apart.
 */
#include <gtest/gtest.h>

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

using namespace engine;

TEST(EngineLog, CaptureRecordsEachChannelAndRestoresPreviousSink) {
    auto before = Debug::GetSink();
    {
        // The inner block ends the capture's life before the sinks are compared, because the
        // restoring happens in its destructor.
        LogCapture capture;
        Debug::Log("plain");
        Debug::LogWarning("careful");
        Debug::LogError("broken");
        ASSERT_EQ(capture.Entries().size(), 3u);
        EXPECT_EQ(capture.Lines(LogChannel::Message), std::vector<std::string>{"plain"});
        EXPECT_EQ(capture.Lines(LogChannel::Warning), std::vector<std::string>{"careful"});
        EXPECT_EQ(capture.Lines(LogChannel::Error), std::vector<std::string>{"broken"});
        EXPECT_TRUE(capture.Contains(LogChannel::Error, "brok"));
        EXPECT_FALSE(capture.Contains(LogChannel::Message, "brok"));
    }
    EXPECT_EQ(Debug::GetSink(), before);
}

TEST(EngineClock, AdvanceFrameScalesGameTimeOnly) {
    Time::SetTimeScale(0.5f);
    Time::AdvanceFrame(0.2);
    Time::AdvanceFrame(0.2);
    // Two steps of 0.2 at half scale give 0.2 of game time and 0.4 of real time. The later step of
    // 1.0 at scale 0 adds to real time alone, giving 1.4.
    EXPECT_FLOAT_EQ(Time::time(), 0.2f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 0.4f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.2f);
    EXPECT_EQ(Time::frameCount(), 2);
    Time::SetTimeScale(0);
    Time::AdvanceFrame(1.0);
    EXPECT_FLOAT_EQ(Time::time(), 0.2f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.4f);
}
