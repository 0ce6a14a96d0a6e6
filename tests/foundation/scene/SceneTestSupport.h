#pragma once
// A clean slate for the scene utility tests: the platform state these
// utilities read (input, screen, layers, resources, rendering, logger) is
// reset before and after each test.
#include <gtest/gtest.h>

#include "foundation/logging/CoreLogger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Graphics.h"
#include "platform/engine/Input.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"

namespace scenetest {

struct SceneTest : ::testing::Test {
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        engine::Screen::ResetForTests();
        engine::Graphics::ResetForTests();
        engine::Input::ResetForTests();
        engine::LayerMask::ResetForTests();
        engine::Resources::ResetForTests();
        Zintar::CoreLogger::ResetForTests();
    }
    static void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine::Engine::Instance().Tick(dt);
    }
};

}  // namespace scenetest
