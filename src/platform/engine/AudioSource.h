#pragma once
// A sound source on a scene object, headless: it keeps what it plays and
// where it stands, and records every play, stop, pause and resume in the
// AudioPlayLog.
//
// Sound runs on unscaled time (the frame clock that the time scale does not
// touch): a non-looping source stops by itself once its clip's length has
// passed since it started (pauses not counted), a looping one goes on until
// stopped. Muting and the volume change nothing about playing. A source
// stops when it is disabled or its object deactivated, and plays its clip
// when enabled with playOnAwake. Playing needs an active, enabled source (a
// warning otherwise) and a clip (without one nothing plays, and nothing is
// said: a missing clip is a missing sound).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioMixer.h"
#include "platform/engine/Component.h"

namespace engine {

enum class AudioAction { Play, Stop, Pause, UnPause };

// One entry of the play log, with the source's settings at that moment.
struct AudioPlayRecord {
    std::int64_t frame = 0;
    float time = 0;  // unscaled
    AudioAction action = AudioAction::Play;
    std::string source;  // the source's object name
    std::string clip;    // the clip's name ("" without one)
    bool loop = false;
    bool mute = false;
    float volume = 1;
    std::string group;  // the output group's name ("" without one)
};

class AudioSource final : public CopyableComponent<AudioSource> {
public:
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

    AudioSource() = default;
    // A copy has the settings and the clip, and is stopped.
    AudioSource(const AudioSource& other);

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // Another clip stops what plays.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    float volume() const { return volume_; }
    // Clamped to [0, 1]; NaN is taken as 0.
    void SetVolume(float volume);

    // From the start (or, when stopped, from a position set with SetTime).
    void Play();
    void Stop();
    // Only a playing source pauses, only a paused one resumes.
    void Pause();
    void UnPause();
    // Playing and not paused.
    bool isPlaying() const;
    bool isPaused() const;
    // The position in the clip, seconds (within the clip when looping).
    float time() const;
    // Seeks, clamped to the clip.
    void SetTime(float seconds);
    // How many plays have started (a copy starts at 0): a sound output tells
    // a restart of a playing source from its going on by this count.
    std::uint64_t playCount() const { return playCount_; }
    // How many seeks were made (a copy starts at 0): by this count a sound
    // output tells that the position of a playing or paused source jumped.
    std::uint64_t seekCount() const { return seekCount_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class Playback { Stopped, Playing, Paused };

    // Ends a non-looping play whose clip has run out.
    void Refresh() const;
    double Position() const;
    void Record(AudioAction action) const;

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1;
    mutable Playback playback_ = Playback::Stopped;
    mutable double position_ = 0;  // clip seconds at since_ (the start position while stopped)
    double since_ = 0;             // unscaled time when it last started or resumed
    std::uint64_t playCount_ = 0;
    std::uint64_t seekCount_ = 0;
};

// What the sources did, in order: the latest kKept records, older ones
// dropped, so a long session does not grow it without end.
class AudioPlayLog {
public:
    static constexpr std::size_t kKept = 4096;
    static std::vector<AudioPlayRecord> Records();
    // The clip names of the Play records, in order.
    static std::vector<std::string> PlayedClips();
    static void Add(AudioPlayRecord record);
    static void Clear();
    static void ResetForTests();
};

}  // namespace engine
