#pragma once
// The game's one sound service: plays the sound table's lists on the music
// and main layers, and mutes, pauses and resumes whole layers. A layer's mute
// flag is stored in the preferences ("soundMute/Music", "soundMute/Main": 1
// muted) and survives restarts; its pause flag lives in memory only.
//
// Its state is held per class: every instance sees the same flags and player.
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/ioc/InjectionBinder.h"
#include "contracts/presentation/SoundSignals.h"
#include "presentation/sound/SoundLayer.h"
#include "presentation/sound/SoundMapping.h"
#include "presentation/sound/SoundManagerPlayer.h"

namespace Zintar {

class SoundManager {
public:
    std::shared_ptr<SoundManagerReadySignal> soundManagerReadySignal;

    void Inject(ioc::Injector& in);
    void PostConstruct() { Init(); }

    // Reads the mute flags, finds or creates the player object, then raises
    // the ready signal.
    void Init();

    // Nothing when the layer is muted or paused, or the list is empty.
    void PlaySound(const SoundList& list, SoundLayer layer, bool isLooping);
    // Loops the drawn clip until timeToPlay game seconds from now, or extends
    // a timed sound of that clip already running.
    void PlayTimedSound(const SoundList& list, SoundLayer layer, float timeToPlay);
    // Nothing when the layer is muted or paused; else stops the whole layer.
    void StopSound(const SoundList& list, SoundLayer layer);
    void StopSoundLayer(SoundLayer layer);
    void StartSoundLayer(SoundLayer layer);
    bool IsClipPlaying(const std::string& clipName, SoundLayer layer) const;
    void MuteSoundLayer(SoundLayer layer);
    void UnMuteSoundLayer(SoundLayer layer);
    void MuteAllLayers();
    // The argument has no effect.
    void UnMuteAllLayers(bool alsoPlayTheSoundsOnLayer);
    void PauseSoundLayer(SoundLayer layer);
    void UnPauseSoundLayer(SoundLayer layer);
    void PauseAllLayers();
    void UnPauseAllLayers();
    bool IsLayerMuted(SoundLayer layer) const;
    bool IsLayerPaused(SoundLayer layer) const;

    // "soundMute/" + the layer's name.
    static std::string MuteKey(SoundLayer layer);
    // The player Init found or made; none before Init.
    static SoundManagerPlayer* Player();

    // Forgets the class's flags and player.
    static void ResetForTests();

private:
    struct State {
        engine::Ref<SoundManagerPlayer> player_;
        std::map<SoundLayer, bool> channelMute;
        std::map<SoundLayer, bool> channelPaused;
    };
    static State& Shared();
    // The player; throws std::logic_error before Init or once it is destroyed.
    static SoundManagerPlayer& RequirePlayer();
    bool Blocked(SoundLayer layer) const;
};

}  // namespace Zintar
