// The live level loader: the first one created is the loader until it is destroyed.
#include "contracts/levelflow/LevelLoader.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace {

using Zintar::LevelLoader;

TEST(LevelLoaderTest, TheFirstLiveLoaderIsTheLoaderUntilItIsDestroyed) {
    // The loader is static state, so one left by an earlier test would otherwise keep the first
    // place.
    LevelLoader::ResetForTests();
    EXPECT_EQ(LevelLoader::Loader(), nullptr);
    auto* first = engine::SceneObject::Create("LevelLoader")->AddComponent<LevelLoader>();
    auto* second = engine::SceneObject::Create("LevelLoader")->AddComponent<LevelLoader>();
    EXPECT_EQ(LevelLoader::Loader(), first);
    EXPECT_FALSE(first->allowCrossPromotion);

    engine::Destroy(&first->sceneObject());
    // The check waits for a frame, so the test does not demand that Destroy acts within the call.
    engine::Engine::Instance().Tick(0.1f);
    EXPECT_EQ(LevelLoader::Loader(), nullptr) << "a second loader does not take over";
    (void)second;
}

}  // namespace
