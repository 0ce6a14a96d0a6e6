// Shared helpers of the SDK tests: the platform a test runs as, a streaming
// assets folder of its own, and the log lines it wrote.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TempDir.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/StreamingAssets.h"

namespace Zintar::Plugins::Vexa::testing {

class VexaTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::SetPlatform(engine::RuntimePlatform::EditorLinux);
        engine::StreamingAssets::SetPath(streaming.path());
    }
    void AsPlatform(engine::RuntimePlatform platform) { engine::Application::SetPlatform(platform); }
    void WriteStreaming(const std::string& name, const std::string& text) {
        std::ofstream(streaming / name, std::ios::binary) << text;
    }

    zintar::testing::TempDir streaming{"zintar-vexa"};
    engine::LogCapture log;
};

}  // namespace Zintar::Plugins::Vexa::testing
