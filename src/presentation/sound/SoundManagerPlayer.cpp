/*
 * Plays clips through a pool of audio sources per layer, reusing idle sources before adding new
 * ones. A request takes a wrapper from FindFreeAudioSource, loads the clip into its source and
 * starts it. Timed sounds are also entered in a map by path, which OnUpdate checks to stop them
 * when their time is over. Layer operations walk the wrappers of that layer and skip those whose
 * source is gone.
 */
#include "presentation/sound/SoundManagerPlayer.h"

#include "platform/engine/AudioResources.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace Zintar {

void SoundManagerPlayer::SoundManagerClip::LoadSoundClip(const std::string& path) {
    audiSource_->SetClip(engine::AudioResources::LoadClip(path));
}

void SoundManagerPlayer::SoundManagerClip::PauseClip() {
    // The flag marks the source as reserved: FindFreeAudioSource would otherwise take its silence
    // for idleness.
    isPaused_ = true;
    audiSource_->Pause();
}

void SoundManagerPlayer::SoundManagerClip::UnPauseClip() {
    isPaused_ = false;
    // A paused source resumes where it stood; one stopped meanwhile starts again.
    if (audiSource_->isPaused())
        audiSource_->UnPause();
    else
        audiSource_->Play();
}

void SoundManagerPlayer::OnCreate() {
    // Indexing alone creates an empty wrapper list for each layer.
    for (SoundLayer layer : AllSoundLayers) layers_[layer];
    continuosLooping_.clear();
    masterMixer = engine::AudioResources::LoadMixer("ZRMasterMixer");
}

const std::vector<SoundManagerPlayer::ClipRef>& SoundManagerPlayer::Wrappers(SoundLayer layer) const {
    // Gives the returned reference something lasting to point to when the layer has no list yet.
    static const std::vector<ClipRef> none;
    const auto found = layers_.find(layer);
    return found == layers_.end() ? none : found->second;
}

// An idle wrapper anywhere in the list wins over a match by path. Only when none is idle does the
// path matter: if "Sounds/menu-tap" is playing and every source is busy, the new wrapper shares
// that source, and the caller's Play restarts it. For a path not in the list a new source is
// added.
SoundManagerPlayer::ClipRef SoundManagerPlayer::FindFreeAudioSource(SoundLayer layer, const std::string& path) {
    auto& wrappers = layers_[layer];
    engine::Ref<engine::AudioSource> samePath;
    for (const auto& wrapper : wrappers) {
        if (wrapper->audioClipPath_ == path) samePath = wrapper->audiSource_;
        // A paused source is not playing either, so without the isPaused_ test it would be given a
        // new clip and could not resume its old one.
        if (wrapper->audiSource_ && !wrapper->audiSource_->isPlaying() && !wrapper->isPaused_) return wrapper;
    }
    auto wrapper = std::make_shared<SoundManagerClip>();
    if (samePath) {
        // The sound plays already: restart it on its own source rather than hear it twice.
        wrapper->audiSource_ = samePath;
    } else {
        auto* source = sceneObject().AddComponent<engine::AudioSource>();
        // The source has no clip yet; it is to sound only when a caller has loaded one and calls
        // Play.
        source->playOnAwake = false;
        source->outputAudioMixerGroup = SetAudioGroup(layer);
        wrapper->audiSource_ = source;
    }
    wrappers.push_back(wrapper);
    return wrapper;
}

// Both failures give null after a warning, and the caller assigns that as the source's group, so a
// missing mixer or group does not prevent the source from being created.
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
    engine::Debug::Log([&] { return "SetAudioGroup to: " + groups.front()->name(); });
    return groups.front();
}

void SoundManagerPlayer::PlaySound(const std::string& path, SoundLayer layer, bool isLooping) {
    auto wrapper = FindFreeAudioSource(layer, path);
    wrapper->audioClipPath_ = path;
    wrapper->LoadSoundClip(path);
    // Set on every use, because a reused source still carries the loop setting of its last sound.
    wrapper->audiSource_->loop = isLooping;
    wrapper->audiSource_->Play();
}

// The new end counts from now and replaces the old one instead of adding to it. At time 10, with a
// sound due to end at 12, a timeToPlay of 3 moves the end to 13, not 15; had the end been 20, it
// would also become 13.
void SoundManagerPlayer::PlayTimedSound(const std::string& path, SoundLayer layer, float timeToPlay) {
    const auto found = continuosLooping_.find(path);
    if (found != continuosLooping_.end()) {
        found->second->playUntil_ = engine::Time::time() + timeToPlay;
        return;
    }
    auto wrapper = FindFreeAudioSource(layer, path);
    wrapper->audioClipPath_ = path;
    wrapper->playUntil_ = engine::Time::time() + timeToPlay;
    // The clip may be shorter than the time asked for, so it repeats until OnUpdate stops it.
    wrapper->audiSource_->loop = true;
    wrapper->LoadSoundClip(path);
    wrapper->audiSource_->Play();
    // The wrapper is now held here and in its layer's list. Removing this entry later leaves the
    // source in the pool for reuse.
    continuosLooping_[path] = wrapper;
}

void SoundManagerPlayer::StopSound(const std::string& /*path*/, SoundLayer layer) { StopAllSoundsOnLayer(layer); }

void SoundManagerPlayer::StopAllSoundsOnLayer(SoundLayer layer) {
    for (const auto& wrapper : layers_[layer])
        if (wrapper->audiSource_) wrapper->audiSource_->Stop();
}

void SoundManagerPlayer::StartAllSoundsOnLayer(SoundLayer layer) {
    for (const auto& wrapper : layers_[layer])
        if (wrapper->audiSource_) wrapper->audiSource_->Play();
}

void SoundManagerPlayer::MuteLayer(SoundLayer layer) {
    // Sets the mute flag alone; no source is stopped or paused by it.
    for (const auto& wrapper : layers_[layer])
        if (wrapper->audiSource_) wrapper->audiSource_->mute = true;
}

void SoundManagerPlayer::UnmuteLayer(SoundLayer layer) {
    for (const auto& wrapper : layers_[layer])
        if (wrapper->audiSource_) wrapper->audiSource_->mute = false;
}

void SoundManagerPlayer::PauseSoundsOnLayer(SoundLayer layer) {
    // Only sources that are playing get marked as paused, so resuming the layer does not start
    // sounds that had already ended.
    for (const auto& wrapper : layers_[layer])
        if (wrapper->audiSource_ && wrapper->audiSource_->isPlaying()) wrapper->PauseClip();
}

void SoundManagerPlayer::UnPauseSoundsOnLayer(SoundLayer layer) {
    for (const auto& wrapper : layers_[layer])
        if (wrapper->isPaused_ && wrapper->audiSource_) wrapper->UnPauseClip();
}

bool SoundManagerPlayer::IsPlaying(const std::string& clipName, SoundLayer layer) const {
    for (const auto& wrapper : Wrappers(layer)) {
        const auto* source = wrapper->audiSource_.Get();
        // Compares the name of the loaded clip, not the path kept in audioClipPath_. A source
        // without a clip is passed over.
        if (source && source->clip() && source->clip()->name() == clipName && source->isPlaying()) return true;
    }
    return false;
}

void SoundManagerPlayer::OnUpdate() {
    if (continuosLooping_.empty()) return;
    const float now = engine::Time::time();
    for (auto it = continuosLooping_.begin(); it != continuosLooping_.end();) {
        auto& wrapper = it->second;
        auto* source = wrapper->audiSource_.Get();
        // The comparison is strict: a sound with its end at 13 still runs at exactly 13 and stops
        // at the first update after it. Entries whose source is gone or no longer plays, for
        // instance after StopAllSoundsOnLayer, are dropped too, so the next request for that path
        // starts afresh instead of extending a silent one.
        if (!source || wrapper->playUntil_ < now || !source->isPlaying()) {
            if (source) source->Stop();
            // Erasing invalidates the current iterator, so the loop goes on from the one that
            // erase returns.
            it = continuosLooping_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Zintar
