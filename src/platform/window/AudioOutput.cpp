#include "platform/window/AudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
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

constexpr int Channels = 32;
// Channels 0 to 3 are the music's (reserved: Mix_PlayChannel(-1) never takes them), the rest the other sounds'.
constexpr int MusicChannels = 4;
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

// A channel of the music's or of the others' that no sound holds (playing or
// paused), none when all of them are busy.
int FreeChannel(bool music) {
    for (int c = music ? 0 : MusicChannels; c < (music ? MusicChannels : Channels); ++c)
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
    Mix_ReserveChannels(MusicChannels);
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency_, &format, &channels);
    frameBytes_ = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8;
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
    const bool moved = source.playCount() != voice.playCount || source.seekCount() != voice.seekCount;
    voice.playCount = source.playCount();
    voice.seekCount = source.seekCount();
    if (!playing && !paused) {
        Halt(voice);
        voice.cued = false;
        return;
    }
    // A play or a seek: the sound starts over where the source now is, at
    // once, or when a paused source plays again.
    if (moved) {
        Halt(voice);
        voice.cued = true;
    }
    if (voice.cued && playing) {
        voice.cued = false;
        Start(source, voice);
    }
    if (voice.channel < 0) return;
    Mix_Volume(voice.channel, Loudness(source));
    if (paused && !voice.paused) Mix_Pause(voice.channel);
    if (playing && voice.paused) Mix_Resume(voice.channel);
    voice.paused = paused;
}

void AudioOutput::Halt(Voice& voice) {
    if (voice.channel >= 0) Mix_HaltChannel(voice.channel);
    voice.channel = -1;
    voice.paused = false;
}

void AudioOutput::Start(const AudioSource& source, Voice& voice) {
    Halt(voice);
    Mix_Chunk* sound = source.clip() ? ChunkFor(source.clip()->name()) : nullptr;
    if (!sound) return;
    const int channel = FreeChannel(IsMusic(source));
    if (channel < 0) return;  // every channel busy: this play is not heard
    // Nothing plays the voice's old cut now: it was halted above.
    Mix_Chunk* chunk = From(*sound, source.time(), source.loop, voice);
    if (!chunk) return;
    for (auto& [_, other] : voices_)
        if (other.channel == channel) other.channel = -1;
    // The volume before the start, so a muted play is silent from its first sample.
    Mix_Volume(channel, Loudness(source));
    if (Mix_PlayChannel(channel, chunk, source.loop ? -1 : 0) < 0) return;
    voice.channel = channel;
}

Mix_Chunk* AudioOutput::From(Mix_Chunk& sound, double seconds, bool loop, Voice& voice) const {
    voice.cut.reset();
    if (frameBytes_ <= 0 || sound.alen < static_cast<Uint32>(frameBytes_)) return &sound;
    const std::uint64_t frames = sound.alen / frameBytes_;
    auto at = static_cast<std::uint64_t>(std::max(0.0, seconds) * frequency_);
    if (loop) at %= frames;
    if (at == 0) return &sound;
    if (at >= frames) return nullptr;
    const std::size_t offset = at * frameBytes_;
    auto cut = std::make_unique<Cut>();
    // The rest of the sound; a looping one goes round to its start, so each
    // loop of the cut is a loop of the sound.
    cut->samples.assign(sound.abuf + offset, sound.abuf + frames * frameBytes_);
    if (loop) cut->samples.insert(cut->samples.end(), sound.abuf, sound.abuf + offset);
    cut->chunk.abuf = cut->samples.data();
    cut->chunk.alen = static_cast<Uint32>(cut->samples.size());
    cut->chunk.volume = sound.volume;
    voice.cut = std::move(cut);
    return &voice.cut->chunk;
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
