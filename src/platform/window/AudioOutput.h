#pragma once
// The window's sound: after each frame it makes SDL_mixer play what the
// engine's active audio sources play. A source's Play starts its clip from
// the beginning (also a play of a playing source), Stop ends it, Pause and
// UnPause hold and resume it; it loops as the source says and is heard at
// the source's volume times its output group's, silent while the source is
// muted. A group's volume is the mixer's exposed "<name>Volume" parameter in
// decibels (0 full, -80 or less silent) for the group and each group above
// it ("Master/Music": MasterVolume and MusicVolume). Sources of a "Music"
// group share a channel of their own (the latest play has it); the others
// share the rest. The sound keeps to the engine's unscaled time (a time
// scale of 0 does not pause it); a seek (SetTime) is not heard.
//
// A clip's sound is "<soundFolder>/<clip name>.wav"; a clip without one
// stays silent and is named once in the log. Without an audio device the
// output stays silent and says so once, as a warning.
//
// It runs SDL's audio for its lifetime: the destructor halts every sound and
// closes the device, which ends SDL's audio thread.
#include <SDL_mixer.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace engine {
class AudioSource;
}

namespace engine::window {

class AudioOutput {
public:
    explicit AudioOutput(std::filesystem::path soundFolder);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Brings the device in line with the sources as they are now.
    void Update();
    // False without an audio device (the output is silent).
    bool open() const { return open_; }

private:
    struct Voice {
        int channel = -1;  // -1: its sound ended or another took the channel
        std::uint64_t playCount = 0;
        bool paused = false;
    };

    void Follow(const AudioSource& source, Voice& voice);
    void Start(const AudioSource& source, Voice& voice);
    Mix_Chunk* ChunkFor(const std::string& clipName);

    std::filesystem::path soundFolder_;
    bool open_ = false;
    // By clip name; null for a clip without a sound file.
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
    // By the source's instance id.
    std::map<std::int64_t, Voice> voices_;
};

}  // namespace engine::window
