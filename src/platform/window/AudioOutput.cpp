#include "platform/window/AudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/engine/AudioMixer.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"

namespace engine::window {

namespace {

constexpr int Channels = 16;
constexpr int MusicChannel = 0;  // reserved: Mix_PlayChannel(-1) never takes it
constexpr float SilentDecibels = -80;

float GroupGain(const AudioMixerGroup& group) {
    const auto mixer = group.audioMixer();
    if (!mixer) return 1;
    float gain = 1;
    std::string_view path = group.path();
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string name(path.substr(0, slash));
        float decibels = 0;
        if (mixer->GetFloat(name + "Volume", decibels))
            gain *= decibels <= SilentDecibels ? 0.0f : std::pow(10.0f, decibels / 20);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return gain;
}

int Loudness(const AudioSource& source) {
    if (source.mute) return 0;
    float gain = source.volume();
    if (source.outputAudioMixerGroup) gain *= GroupGain(*source.outputAudioMixerGroup);
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool IsMusic(const AudioSource& source) {
    return source.outputAudioMixerGroup && source.outputAudioMixerGroup->name() == "Music";
}

// A channel no sound holds (playing or paused), none when all are busy.
int FreeChannel() {
    for (int c = MusicChannel + 1; c < Channels; ++c)
        if (!Mix_Playing(c)) return c;
    return -1;
}

}  // namespace

AudioOutput::AudioOutput(std::filesystem::path soundFolder) : soundFolder_(std::move(soundFolder)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("AudioOutput: no audio (") + SDL_GetError() + "); the game plays on silently");
        return;
    }
    if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) {
        Debug::LogWarning(std::string("AudioOutput: no audio device (") + Mix_GetError() +
                          "); the game plays on silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(Channels);
    Mix_ReserveChannels(1);
    open_ = true;
}

AudioOutput::~AudioOutput() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [_, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::Update() {
    if (!open_) return;
    // A channel whose sound ended is free for any play: let go of it first.
    for (auto& [_, voice] : voices_)
        if (voice.channel >= 0 && !Mix_Playing(voice.channel)) voice.channel = -1;

    std::set<std::int64_t> seen;
    for (const AudioSource* source : FindObjectsOfType<AudioSource>()) {
        if (!source->isActiveAndEnabled()) continue;
        seen.insert(source->GetInstanceID());
        Follow(*source, voices_[source->GetInstanceID()]);
    }
    // Sources gone, disabled or deactivated are stopped by the engine; their
    // sound ends here too.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (seen.contains(it->first)) {
            ++it;
            continue;
        }
        if (it->second.channel >= 0) Mix_HaltChannel(it->second.channel);
        it = voices_.erase(it);
    }
}

void AudioOutput::Follow(const AudioSource& source, Voice& voice) {
    const bool playing = source.isPlaying();
    const bool paused = source.isPaused();
    if (!playing && !paused) {
        if (voice.channel >= 0) Mix_HaltChannel(voice.channel);
        voice.channel = -1;
        voice.playCount = source.playCount();
        return;
    }
    if (source.playCount() != voice.playCount) Start(source, voice);
    if (voice.channel < 0) return;
    Mix_Volume(voice.channel, Loudness(source));
    if (paused && !voice.paused) Mix_Pause(voice.channel);
    if (playing && voice.paused) Mix_Resume(voice.channel);
    voice.paused = paused;
}

void AudioOutput::Start(const AudioSource& source, Voice& voice) {
    if (voice.channel >= 0) Mix_HaltChannel(voice.channel);
    voice.channel = -1;
    voice.paused = false;
    voice.playCount = source.playCount();
    Mix_Chunk* chunk = source.clip() ? ChunkFor(source.clip()->name()) : nullptr;
    if (!chunk) return;
    const int channel = IsMusic(source) ? MusicChannel : FreeChannel();
    if (channel < 0) return;  // every channel busy: this play is not heard
    // The newer play takes the channel from whoever held it.
    for (auto& [_, other] : voices_)
        if (other.channel == channel) other.channel = -1;
    Mix_HaltChannel(channel);
    // The volume before the start, so a muted play is silent from its first sample.
    Mix_Volume(channel, Loudness(source));
    if (Mix_PlayChannel(channel, chunk, source.loop ? -1 : 0) < 0) return;
    voice.channel = channel;
}

Mix_Chunk* AudioOutput::ChunkFor(const std::string& clipName) {
    if (auto it = chunks_.find(clipName); it != chunks_.end()) return it->second;
    const auto file = soundFolder_ / (clipName + ".wav");
    Mix_Chunk* chunk = nullptr;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Debug::LogWarning("AudioOutput: no sound for the clip '" + clipName + "' (" + file.string() +
                          "); it stays silent");
    } else if (chunk = Mix_LoadWAV(file.string().c_str()); !chunk) {
        Debug::LogWarning("AudioOutput: the sound of the clip '" + clipName + "' (" + file.string() +
                          ") does not load: " + Mix_GetError() + "; it stays silent");
    }
    chunks_.emplace(clipName, chunk);
    return chunk;
}

}  // namespace engine::window
