#pragma once
// Mutes every layer while the SDK asks the game to pause its music, and
// unmutes them afterwards unless the player had muted a layer before.
#include <memory>

#include "kernel/ioc/GameCommand.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

class PauseGameMusicCommand final : public GameCommand {
public:
    static constexpr const char* IsSoundMutedBeforeVexaPauseMusic = "SoundMutedBeforeVexaPauseMusic";

    bool mute = false;
    std::shared_ptr<SoundManager> soundManager;

    void Inject(ioc::Injector& in) override;
    void Execute() override;

    // Forgets a pause still waiting for its resume.
    static void ResetForTests();

private:
    static bool& PausePending();
};

}  // namespace Zintar
