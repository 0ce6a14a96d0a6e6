#include "presentation/sound/SoundManagerPlayer.h"

#include "platform/engine/AudioResources.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace Zintar {

void SoundManagerPlayer::SoundManagerClip::LoadSoundClip(const std::string& path) {
    _audiSource->SetClip(engine::AudioResources::LoadClip(path));
}

void SoundManagerPlayer::SoundManagerClip::PauseClip() {
    _isPaused = true;
    _audiSource->Pause();
}

void SoundManagerPlayer::SoundManagerClip::UnPauseClip() {
    _isPaused = false;
    // A paused source resumes where it stood; one stopped meanwhile starts again.
    if (_audiSource->isPaused())
        _audiSource->UnPause();
    else
        _audiSource->Play();
}

void SoundManagerPlayer::OnCreate() {
    for (SoundLayer layer : AllSoundLayers) _layers[layer];
    _continuosLooping.clear();
    masterMixer = engine::AudioResources::LoadMixer("ZRMasterMixer");
}

const std::vector<SoundManagerPlayer::ClipRef>& SoundManagerPlayer::Wrappers(SoundLayer layer) const {
    static const std::vector<ClipRef> none;
    const auto found = _layers.find(layer);
    return found == _layers.end() ? none : found->second;
}

SoundManagerPlayer::ClipRef SoundManagerPlayer::FindFreeAudioSource(SoundLayer layer, const std::string& path) {
    auto& wrappers = _layers[layer];
    engine::Ref<engine::AudioSource> samePath;
    for (const auto& wrapper : wrappers) {
        if (wrapper->_audioClipPath == path) samePath = wrapper->_audiSource;
        if (wrapper->_audiSource && !wrapper->_audiSource->isPlaying() && !wrapper->_isPaused) return wrapper;
    }
    auto wrapper = std::make_shared<SoundManagerClip>();
    if (samePath) {
        // The sound plays already: restart it on its own source rather than hear it twice.
        wrapper->_audiSource = samePath;
    } else {
        auto* source = sceneObject().AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->outputAudioMixerGroup = SetAudioGroup(layer);
        wrapper->_audiSource = source;
    }
    wrappers.push_back(wrapper);
    return wrapper;
}

std::shared_ptr<engine::AudioMixerGroup> SoundManagerPlayer::SetAudioGroup(SoundLayer layer) {
    const char* name = layer == SoundLayer::Main ? "Main" : "Music";
    if (!masterMixer) {
        engine::Debug::LogWarning(std::string("SetAudioGroup: no mixer \"ZRMasterMixer\"; the source for ") + name +
                                  " plays ungrouped");
        return nullptr;
    }
    const auto groups = masterMixer->FindMatchingGroups(name);
    if (groups.empty()) {
        engine::Debug::LogWarning(std::string("SetAudioGroup: the mixer has no group ") + name);
        return nullptr;
    }
    engine::Debug::Log("SetAudioGroup to: " + groups.front()->name());
    return groups.front();
}

void SoundManagerPlayer::PlaySound(const std::string& path, SoundLayer layer, bool isLooping) {
    auto wrapper = FindFreeAudioSource(layer, path);
    wrapper->_audioClipPath = path;
    wrapper->LoadSoundClip(path);
    wrapper->_audiSource->loop = isLooping;
    wrapper->_audiSource->Play();
}

void SoundManagerPlayer::PlayTimedSound(const std::string& path, SoundLayer layer, float timeToPlay) {
    const auto found = _continuosLooping.find(path);
    if (found != _continuosLooping.end()) {
        found->second->_playUntil = engine::Time::time() + timeToPlay;
        return;
    }
    auto wrapper = FindFreeAudioSource(layer, path);
    wrapper->_audioClipPath = path;
    wrapper->_playUntil = engine::Time::time() + timeToPlay;
    wrapper->_audiSource->loop = true;
    wrapper->LoadSoundClip(path);
    wrapper->_audiSource->Play();
    _continuosLooping[path] = wrapper;
}

void SoundManagerPlayer::StopSound(const std::string& /*path*/, SoundLayer layer) { StopAllSoundsOnLayer(layer); }

void SoundManagerPlayer::StopAllSoundsOnLayer(SoundLayer layer) {
    for (const auto& wrapper : _layers[layer])
        if (wrapper->_audiSource) wrapper->_audiSource->Stop();
}

void SoundManagerPlayer::StartAllSoundsOnLayer(SoundLayer layer) {
    for (const auto& wrapper : _layers[layer])
        if (wrapper->_audiSource) wrapper->_audiSource->Play();
}

void SoundManagerPlayer::MuteLayer(SoundLayer layer) {
    for (const auto& wrapper : _layers[layer])
        if (wrapper->_audiSource) wrapper->_audiSource->mute = true;
}

void SoundManagerPlayer::UnmuteLayer(SoundLayer layer) {
    for (const auto& wrapper : _layers[layer])
        if (wrapper->_audiSource) wrapper->_audiSource->mute = false;
}

void SoundManagerPlayer::PauseSoundsOnLayer(SoundLayer layer) {
    for (const auto& wrapper : _layers[layer])
        if (wrapper->_audiSource && wrapper->_audiSource->isPlaying()) wrapper->PauseClip();
}

void SoundManagerPlayer::UnPauseSoundsOnLayer(SoundLayer layer) {
    for (const auto& wrapper : _layers[layer])
        if (wrapper->_isPaused && wrapper->_audiSource) wrapper->UnPauseClip();
}

bool SoundManagerPlayer::IsPlaying(const std::string& clipName, SoundLayer layer) const {
    for (const auto& wrapper : Wrappers(layer)) {
        const auto* source = wrapper->_audiSource.Get();
        if (source && source->clip() && source->clip()->name() == clipName && source->isPlaying()) return true;
    }
    return false;
}

void SoundManagerPlayer::OnUpdate() {
    if (_continuosLooping.empty()) return;
    const float now = engine::Time::time();
    for (auto it = _continuosLooping.begin(); it != _continuosLooping.end();) {
        auto& wrapper = it->second;
        auto* source = wrapper->_audiSource.Get();
        if (!source || wrapper->_playUntil < now || !source->isPlaying()) {
            if (source) source->Stop();
            it = _continuosLooping.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Zintar
