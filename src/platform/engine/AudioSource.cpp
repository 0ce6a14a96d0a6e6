/*
 * Simulates playback from clock readings instead of ticking: the position is computed from
 * position_, since_ and the present unscaled time when someone asks. The end of a non-looping clip
 * is therefore noticed lazily, by Refresh, which other methods call before they act on the state.
 * Play, Stop, Pause and UnPause change the state and write a record to AudioPlayLog, while an end
 * by running out writes none.
 */
#include "platform/engine/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {

std::deque<AudioPlayRecord>& Log() {
    static std::deque<AudioPlayRecord> records;
    return records;
}

double Now() { return Time::unscaledTime(); }

}  // namespace

// playback_, position_, since_ and both counters are left at their defaults, which makes the copy
// stopped; the mixer group and clip are shared.
AudioSource::AudioSource(const AudioSource& other)
    : CopyableComponent<AudioSource>(other),
      loop(other.loop),
      mute(other.mute),
      playOnAwake(other.playOnAwake),
      outputAudioMixerGroup(other.outputAudioMixerGroup),
      clip_(other.clip_),
      volume_(other.volume_) {}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    // Comes before the swap, so that the Stop record names the old clip.
    Stop();
    clip_ = std::move(clip);
    position_ = 0;
}

void AudioSource::SetVolume(float volume) {
    if (std::isnan(volume) || volume < 0) volume = 0;
    volume_ = std::min(volume, 1.0f);
}

void AudioSource::Refresh() const {
    if (playback_ != Playback::Playing || loop) return;
    if (!clip_ || Position() >= clip_->length()) {
        playback_ = Playback::Stopped;
        position_ = 0;
    }
}

double AudioSource::Position() const {
    switch (playback_) {
        // Played from time 10 and paused at 11.5, position_ is 1.5; resumed at 20, the position at
        // 20.5 is 1.5 + 0.5 = 2.
        case Playback::Playing: return position_ + std::max(0.0, Now() - since_);
        case Playback::Paused: return position_;
        case Playback::Stopped: return 0;
    }
    return 0;
}

void AudioSource::Record(AudioAction action) const {
    AudioPlayRecord r;
    r.frame = Time::frameCount();
    r.time = Time::unscaledTime();
    r.action = action;
    r.source = name();
    r.clip = clip_ ? clip_->name() : std::string();
    r.loop = loop;
    r.mute = mute;
    r.volume = volume_;
    r.group = outputAudioMixerGroup ? outputAudioMixerGroup->name() : std::string();
    AudioPlayLog::Add(std::move(r));
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("AudioSource on '" + name() + "': cannot play a disabled source");
        return;
    }
    if (!clip_) return;
    Refresh();
    // A restart begins at 0, but a stopped source keeps the position SetTime gave it.
    if (playback_ != Playback::Stopped) position_ = 0;
    playback_ = Playback::Playing;
    since_ = Now();
    ++playCount_;
    Record(AudioAction::Play);
}

void AudioSource::Stop() {
    // A clip that has already run out becomes Stopped here, so no Stop is recorded for it.
    Refresh();
    if (playback_ == Playback::Stopped) {
        position_ = 0;
        return;
    }
    playback_ = Playback::Stopped;
    position_ = 0;
    Record(AudioAction::Stop);
}

void AudioSource::Pause() {
    Refresh();
    if (playback_ != Playback::Playing) return;
    position_ = Position();
    playback_ = Playback::Paused;
    Record(AudioAction::Pause);
}

void AudioSource::UnPause() {
    if (playback_ != Playback::Paused) return;
    playback_ = Playback::Playing;
    since_ = Now();
    Record(AudioAction::UnPause);
}

bool AudioSource::isPlaying() const {
    Refresh();
    return playback_ == Playback::Playing;
}

bool AudioSource::isPaused() const { return playback_ == Playback::Paused; }

float AudioSource::time() const {
    Refresh();
    if (!clip_) return 0;
    const double length = clip_->length();
    // Position() gives 0 when stopped, so the position set by SetTime is read directly. Looping a
    // 2-second clip for 5 seconds gives fmod(5, 2) = 1.
    const double p = playback_ == Playback::Stopped ? position_ : Position();
    if (loop && length > 0) return static_cast<float>(std::fmod(p, length));
    return static_cast<float>(std::min(p, length));
}

void AudioSource::SetTime(float seconds) {
    Refresh();
    const double length = clip_ ? clip_->length() : 0;
    double t = std::isnan(seconds) ? 0 : std::clamp(static_cast<double>(seconds), 0.0, length);
    position_ = t;
    // The clock restarts here, or the time already played would be added to the new position.
    if (playback_ == Playback::Playing) since_ = Now();
    ++seekCount_;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

// --- AudioPlayLog ---

std::vector<AudioPlayRecord> AudioPlayLog::Records() { return {Log().begin(), Log().end()}; }

std::vector<std::string> AudioPlayLog::PlayedClips() {
    std::vector<std::string> out;
    for (const auto& r : Log())
        if (r.action == AudioAction::Play) out.push_back(r.clip);
    return out;
}

void AudioPlayLog::Add(AudioPlayRecord record) {
    auto& log = Log();
    // At 4096 records the oldest goes before the new one is added.
    if (log.size() == kKept) log.pop_front();
    log.push_back(std::move(record));
}

void AudioPlayLog::Clear() { Log().clear(); }

void AudioPlayLog::ResetForTests() { Log().clear(); }

}  // namespace engine
