/*
 * Silences the game on a pause request and restores the sound on the matching resume. The pausing
 * run stores in the preferences whether a layer was already muted, and the resuming run reads that
 * back to decide whether to unmute. Each run may use its own command object, so the pending flag
 * is static.
 */
#include "presentation/sound/PauseGameMusicCommand.h"

#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"

namespace Zintar {

bool& PauseGameMusicCommand::PausePending() {
    static bool pending = false;
    return pending;
}

void PauseGameMusicCommand::ResetForTests() { PausePending() = false; }

void PauseGameMusicCommand::Inject(ioc::Injector& in) {
    GameCommand::Inject(in);
    in.Into(mute);
    in.Into(soundManager);
}

void PauseGameMusicCommand::Execute() {
    engine::Debug::Log([&] {
        return std::string("PauseGameMusicCommand executed with flag: ") + (mute ? "True" : "False");
    });
    if (mute) {
        // Only the first pause of a pair records the player's own mutes: a
        // repeated one would see the layers it muted itself and keep them muted.
        if (PausePending()) {
            logger->Log(Tag(), "PauseGameMusicCommand - already paused; the repeated pause is ignored");
            return;
        }
        logger->Log(Tag(), "PauseGameMusicCommand - Attempting to mute game sounds");
        // Must be read before MuteAllLayers, which sets both flags. One muted layer is enough to
        // store 1.
        const bool mutedBefore = soundManager->IsLayerMuted(SoundLayer::Main) || soundManager->IsLayerMuted(SoundLayer::Music);
        engine::PlayerPrefs::SetInt(IsSoundMutedBeforeVexaPauseMusic, mutedBefore ? 1 : 0);
        engine::PlayerPrefs::Save();
        PausePending() = true;
        soundManager->MuteAllLayers();
    } else {
        logger->Log(Tag(), "PauseGameMusicCommand - Attempting to unmute game sounds");
        PausePending() = false;
        // With nothing stored the default 0 counts as not muted, so the layers are unmuted.
        const bool mutedBefore = engine::PlayerPrefs::GetInt(IsSoundMutedBeforeVexaPauseMusic, 0) == 1;
        if (!mutedBefore) soundManager->UnMuteAllLayers(true);
    }
}

}  // namespace Zintar
