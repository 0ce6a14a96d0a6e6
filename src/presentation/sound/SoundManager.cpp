/*
 * Decides whether a sound request may reach the player component, and keeps the mute and pause
 * flags that this depends on. Init must run first: it loads the flags, finds or creates the player
 * and then announces that the service is ready. After that a play request passes the layer check,
 * gets a clip path drawn from its list and goes to the player. Mute changes go to the player, the
 * shared flags and the preferences together, so the next Init starts from the same setting.
 */
#include "presentation/sound/SoundManager.h"

#include <stdexcept>

#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

void SoundManager::Inject(ioc::Injector& in) {
    in.Into(soundManagerReadySignal);
}

// Created at first use and shared by all instances, so a command with its own SoundManager still
// sees the same flags and player.
SoundManager::State& SoundManager::Shared() {
    static State state;
    return state;
}

void SoundManager::ResetForTests() { Shared() = State{}; }

std::string SoundManager::MuteKey(SoundLayer layer) { return "soundMute/" + ToString(layer); }

// The reference is asked anew at each call, so callers get null once the player is destroyed and
// should not hold on to the pointer.
SoundManagerPlayer* SoundManager::Player() { return Shared().player_.Get(); }

SoundManagerPlayer& SoundManager::RequirePlayer() {
    SoundManagerPlayer* player = Player();
    if (!player) throw std::logic_error("SoundManager: no SoundManagerPlayer (Init has not run or its object is gone)");
    return *player;
}

// Running it again reads the mute flags afresh and clears the pause flags, but reuses a player
// object that still exists.
void SoundManager::Init() {
    auto& state = Shared();
    state.channelMute.clear();
    state.channelPaused.clear();
    for (SoundLayer layer : AllSoundLayers) {
        // A layer without a stored value reads as 0 and starts unmuted.
        state.channelMute[layer] = engine::PlayerPrefs::GetInt(MuteKey(layer), 0) == 1;
        state.channelPaused[layer] = false;
    }
    engine::SceneObject* object = engine::SceneObject::Find("SoundManagerPlayer");
    SoundManagerPlayer* player = object ? object->GetComponent<SoundManagerPlayer>() : nullptr;
    if (!object) {
        object = engine::SceneObject::Create("SoundManagerPlayer");
        player = object->AddComponent<SoundManagerPlayer>();
        // Keeps the new object through scene loads; without this its audio sources would go with
        // the scene and RequirePlayer would throw.
        engine::DontDestroyOnLoad(object);
    } else if (!player) {
        // An object of that name without the component would leave the service mute for good.
        player = object->AddComponent<SoundManagerPlayer>();
    }
    state.player_ = player;
    // Raised last, so that receivers can play sounds at once. The signal is null when Inject has
    // not run, and Init then finishes silently.
    if (soundManagerReadySignal) soundManagerReadySignal->Dispatch();
}

bool SoundManager::Blocked(SoundLayer layer) const { return IsLayerMuted(layer) || IsLayerPaused(layer); }

void SoundManager::PlaySound(const SoundList& list, SoundLayer layer, bool isLooping) {
    // A request for a blocked layer is dropped, not queued for later. This check and the empty
    // list both return before RequirePlayer, so neither case needs a player.
    if (Blocked(layer)) return;
    const auto path = SoundMapping::GetSoundClipPathForEventType(list);
    if (!path) return;
    RequirePlayer().PlaySound(*path, layer, isLooping);
}

void SoundManager::PlayTimedSound(const SoundList& list, SoundLayer layer, float timeToPlay) {
    if (Blocked(layer)) return;
    const auto path = SoundMapping::GetSoundClipPathForEventType(list);
    if (!path) return;
    RequirePlayer().PlayTimedSound(*path, layer, timeToPlay);
}

void SoundManager::StopSound(const SoundList& /*list*/, SoundLayer layer) {
    if (Blocked(layer)) return;
    // The player stops the whole layer and ignores the path, so an empty one will do.
    RequirePlayer().StopSound("", layer);
}

// Has no check for muted or paused, so unlike StopSound it also reaches a blocked layer.
void SoundManager::StopSoundLayer(SoundLayer layer) { RequirePlayer().StopAllSoundsOnLayer(layer); }

void SoundManager::StartSoundLayer(SoundLayer layer) { RequirePlayer().StartAllSoundsOnLayer(layer); }

bool SoundManager::IsClipPlaying(const std::string& clipName, SoundLayer layer) const {
    return RequirePlayer().IsPlaying(clipName, layer);
}

void SoundManager::MuteSoundLayer(SoundLayer layer) {
    // Fetched first, so that a missing player throws before the flag or the stored preference has
    // changed.
    SoundManagerPlayer& player = RequirePlayer();
    engine::Debug::Log([&] { return "MuteSoundLayer: " + ToString(layer); });
    player.MuteLayer(layer);
    Shared().channelMute[layer] = true;
    engine::PlayerPrefs::SetInt(MuteKey(layer), 1);
    engine::PlayerPrefs::Save();
}

void SoundManager::UnMuteSoundLayer(SoundLayer layer) {
    SoundManagerPlayer& player = RequirePlayer();
    engine::Debug::Log([&] { return "UnMuteSoundLayer: " + ToString(layer); });
    player.UnmuteLayer(layer);
    Shared().channelMute[layer] = false;
    engine::PlayerPrefs::SetInt(MuteKey(layer), 0);
    engine::PlayerPrefs::Save();
}

void SoundManager::MuteAllLayers() {
    for (SoundLayer layer : AllSoundLayers) MuteSoundLayer(layer);
}

void SoundManager::UnMuteAllLayers(bool /*alsoPlayTheSoundsOnLayer*/) {
    for (SoundLayer layer : AllSoundLayers) UnMuteSoundLayer(layer);
}

void SoundManager::PauseSoundLayer(SoundLayer layer) {
    // The flag makes Blocked refuse new sounds, while the player call below halts those already
    // running.
    Shared().channelPaused[layer] = true;
    RequirePlayer().PauseSoundsOnLayer(layer);
}

void SoundManager::UnPauseSoundLayer(SoundLayer layer) {
    Shared().channelPaused[layer] = false;
    RequirePlayer().UnPauseSoundsOnLayer(layer);
}

void SoundManager::PauseAllLayers() {
    for (SoundLayer layer : AllSoundLayers) PauseSoundLayer(layer);
}

void SoundManager::UnPauseAllLayers() {
    for (SoundLayer layer : AllSoundLayers) UnPauseSoundLayer(layer);
}

bool SoundManager::IsLayerMuted(SoundLayer layer) const {
    const auto& mute = Shared().channelMute;
    // A layer without an entry, as before Init, counts as not muted. Using find keeps the query
    // from adding one.
    const auto found = mute.find(layer);
    return found != mute.end() && found->second;
}

bool SoundManager::IsLayerPaused(SoundLayer layer) const {
    const auto& paused = Shared().channelPaused;
    const auto found = paused.find(layer);
    return found != paused.end() && found->second;
}

}  // namespace Zintar
