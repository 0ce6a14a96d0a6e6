#pragma once
// The component that produces the sound manager's audio: it owns the audio
// sources of both layers (on its own object, which survives scene loads),
// routes them to the "Main" and "Music" groups of the "ZRMasterMixer" mixer,
// and ends timed sounds once their time is up.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AudioMixer.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "presentation/sound/SoundLayer.h"

namespace Zintar {

class SoundManagerPlayer final : public engine::Component {
public:
    // One use of an audio source; several wrappers may share one source.
    class SoundManagerClip {
    public:
        std::string audioClipPath_;
        engine::Ref<engine::AudioSource> audiSource_;
        bool isPaused_ = false;
        float playUntil_ = 0;

        // The clip at the path as the source's clip (none when there is no clip there).
        void LoadSoundClip(const std::string& path);
        void PauseClip();
        void UnPauseClip();
    };
    using ClipRef = std::shared_ptr<SoundManagerClip>;

    void PlaySound(const std::string& path, SoundLayer layer, bool isLooping);
    void PlayTimedSound(const std::string& path, SoundLayer layer, float timeToPlay);
    // Stops every source of the layer; the path is not consulted.
    void StopSound(const std::string& path, SoundLayer layer);
    void StopAllSoundsOnLayer(SoundLayer layer);
    void StartAllSoundsOnLayer(SoundLayer layer);
    void MuteLayer(SoundLayer layer);
    void UnmuteLayer(SoundLayer layer);
    void PauseSoundsOnLayer(SoundLayer layer);
    void UnPauseSoundsOnLayer(SoundLayer layer);
    // A source of the layer holds a clip of that name and plays.
    bool IsPlaying(const std::string& clipName, SoundLayer layer) const;
    // The first idle wrapper of the layer, else a new one (see the source).
    ClipRef FindFreeAudioSource(SoundLayer layer, const std::string& path);
    // The mixer group of the layer; none without a mixer or such a group.
    std::shared_ptr<engine::AudioMixerGroup> SetAudioGroup(SoundLayer layer);

    // For tests and diagnostics.
    const std::vector<ClipRef>& Wrappers(SoundLayer layer) const;
    const std::map<std::string, ClipRef>& TimedSounds() const { return continuosLooping_; }
    const std::shared_ptr<engine::AudioMixer>& mixer() const { return masterMixer; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    std::map<SoundLayer, std::vector<ClipRef>> layers_;
    std::map<std::string, ClipRef> continuosLooping_;
    std::shared_ptr<engine::AudioMixer> masterMixer;
};

}  // namespace Zintar
