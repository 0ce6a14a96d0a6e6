/*
 * Starts each sound test from reset state, with a three-group mixer and five named clips
 * registered in memory. Started() creates a manager and initialises it, after which a test plays
 * sounds and moves time on with Frame() or Frames(). Results come back through the engine's play
 * log with Plays(), or through the player's wrappers with Sources(). The state being reset is
 * static and outlives a test, so it is cleared both before and after.
 */
#pragma once
// A sound manager over clips registered in code, the shipped mixer's groups,
// and frames stepped by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AudioResources.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "presentation/sound/PauseGameMusicCommand.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar::testing {

struct SoundTest : ::testing::Test {
    void SetUp() override {
        SoundManager::ResetForTests();
        PauseGameMusicCommand::ResetForTests();
        SoundMappingResources::ResetForTests();
        engine::AudioResources::AddMixer("ZRMasterMixer",
                                         engine::AudioMixer::Create("ZRMasterMixer", {"Master", "Master/Main", "Master/Music"}));
        for (const char* name : {"click", "whoosh", "pop", "theme", "loop"}) AddClip(name, 1.0f);
        // Gives "theme" 60 seconds after the loop has given it one. It has to follow the loop, or
        // one second would be the last length registered.
        AddClip("theme", 60.0f);
    }
    void TearDown() override {
        SoundManager::ResetForTests();
        PauseGameMusicCommand::ResetForTests();
        SoundMappingResources::ResetForTests();
    }
    static void AddClip(const std::string& name, float length) {
        engine::AudioResources::AddClip("Sounds/" + name, std::make_shared<engine::AudioClip>(name, length));
    }
    std::shared_ptr<SoundManager> Started() {
        auto manager = std::make_shared<SoundManager>();
        // Set by hand before Init(), with no context here to supply it.
        manager->soundManagerReadySignal = std::make_shared<SoundManagerReadySignal>();
        manager->Init();
        return manager;
    }
    static void Frame(float dt = 0.1f) { engine::Engine::Instance().Tick(dt); }
    static void Frames(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) Frame(dt);
    }
    static std::vector<engine::AudioPlayRecord> Plays() {
        std::vector<engine::AudioPlayRecord> plays;
        for (const auto& record : engine::AudioPlayLog::Records())
            if (record.action == engine::AudioAction::Play) plays.push_back(record);
        return plays;
    }
    // Counts different audio sources, not wrappers, since wrappers may share one: three wrappers
    // on sources A, A and B give 2.
    static std::size_t Sources(SoundLayer layer) {
        std::vector<const engine::AudioSource*> distinct;
        for (const auto& wrapper : SoundManager::Player()->Wrappers(layer)) {
            const auto* source = wrapper->audiSource_.Get();
            if (std::find(distinct.begin(), distinct.end(), source) == distinct.end()) distinct.push_back(source);
        }
        return distinct.size();
    }
};

}  // namespace Zintar::testing
