// The shipped game's sound through the window, on SDL's file-writing audio
// driver (DiskAudio.h): the opening scene's music is written while it shows,
// its sound button silences the game and a second click brings the music
// back; through the corridor's first door into level 1, the level's own
// music is written. The samples are read back from the driver's file.
#include <gtest/gtest.h>

#include <cstdint>

#include "../DiskAudio.h"
#include "GameRoad.h"
#include "levelflow/start/StartScene.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Button.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace Zintar::testing {
namespace {

class SoundRoad : public GameRoad {
protected:
    void Preset() override { PresetAgeAnswered(); }
    // Frames until `seconds` more sound is written; where that stretch began.
    std::uintmax_t Listen(double seconds) {
        return disk.Run(seconds, [this] { Frame(); });
    }

    // Made before SetUp opens the window, so the window's sound goes to its file.
    zintar::testing::DiskAudio disk;
};

TEST_F(SoundRoad, TheOpeningMusicIsHeardTheSoundButtonMutesItAndLevelOnePlaysItsOwn) {
    ASSERT_TRUE(window().audio() && window().audio()->open());
    ASSERT_TRUE(disk.ReadSpec());
    engine::Transform* button = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        auto* canvas = engine::SceneObject::Find("CanvasTapToPlay");
        button = canvas ? canvas->transform().Find("SoundButton") : nullptr;
        return button && button->sceneObject().activeInHierarchy();
    })) << "the opening scene's sound button";
    constexpr int Heard = zintar::testing::DiskAudio::Heard;

    auto at = Listen(1.0);
    EXPECT_GT(disk.Peak(at, 0.3, 1.0), Heard) << "the opening scene's music";

    Click(CentreOf(button->sceneObject()));
    at = Listen(1.0);
    EXPECT_EQ(disk.Peak(at, 0.3, 1.0), 0) << "the sound button mutes the game";

    Click(CentreOf(button->sceneObject()));
    at = Listen(1.0);
    EXPECT_GT(disk.Peak(at, 0.3, 1.0), Heard) << "a second click brings the music back";

    auto* start = engine::SceneObject::Find("CanvasTapToPlay")->GetComponent<StartingLoader>();
    ASSERT_TRUE(start && start->tapToPlayButton.Get());
    Click(CentreOf(start->tapToPlayButton.Get()->sceneObject()));
    ASSERT_TRUE(WaitForScene("CorridorUI")) << "the tap-to-play click opens the corridor";
    Frames(5);
    Click({width / 2, height / 2});
    ASSERT_TRUE(WaitForScene("LevelUI")) << "the door's click loads level 1";
    const auto levelMusic = [] {
        for (auto* source : engine::FindObjectsOfType<engine::AudioSource>())
            if (source->isPlaying() && source->clip() && source->clip()->name() == "game-music") return true;
        return false;
    };
    ASSERT_TRUE(FramesUntil(levelMusic, 10 * 60)) << "the level plays its music";
    at = Listen(1.0);
    EXPECT_GT(disk.Peak(at, 0.3, 1.0), Heard) << "the level's music";
}

}  // namespace
}  // namespace Zintar::testing
