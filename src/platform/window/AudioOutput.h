#pragma once
// The window's sound: after each frame it makes SDL_mixer play what the
// engine's active audio sources play. A source's Play starts its clip from
// the source's position (the beginning, or where SetTime put a stopped
// source; also a play of a playing source), a seek (SetTime) of a playing
// or paused source goes on from the new position, Stop ends it, Pause and
// UnPause hold and resume it; it loops as the source says and is heard at
// the source's volume times its output group's, silent while the source is
// muted. A group's volume is the mixer's exposed "<name>Volume" parameter in
// decibels (0 full, -80 or less silent) for the group and each group above
// it ("Master/Music": MasterVolume and MusicVolume). Sources of a "Music"
// group play on channels kept for them, so the game's other sounds never
// take the music's place; all of those channels busy, or all of the
// others, a new play is not heard. The sound keeps to the engine's unscaled
// time (a time scale of 0 does not pause it).
//
// A clip's sound is "<soundFolder>/<clip name>.wav"; a clip without one
// stays silent and is named once in the log. A position past the end of a
// sound that does not loop is silence; a looping source's position is taken
// within its sound. Without an audio device the output stays silent and
// says so once, as a warning.
//
// It runs SDL's audio for its lifetime: the destructor halts every sound and
// closes the device, which ends SDL's audio thread.
#include <SDL_mixer.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
    // A sound played from a position other than its start: its own samples.
    struct Cut {
        std::vector<Uint8> samples;
        Mix_Chunk chunk{};
    };
    struct Voice {
        int channel = -1;  // -1: its sound ended or another took the channel
        std::uint64_t playCount = 0;
        std::uint64_t seekCount = 0;
        bool paused = false;
        // Played or sought while paused: it starts at the source's position once it plays.
        bool cued = false;
        // What the channel plays when the voice did not start at the sound's beginning.
        std::unique_ptr<Cut> cut;
    };

    void Follow(const AudioSource& source, Voice& voice);
    void Start(const AudioSource& source, Voice& voice);
    static void Halt(Voice& voice);
    // The sound to play from `seconds` on (the whole sound at 0), null when nothing is left of it.
    Mix_Chunk* From(Mix_Chunk& sound, double seconds, bool loop, Voice& voice) const;
    Mix_Chunk* ChunkFor(const std::string& clipName);

    std::filesystem::path soundFolder_;
    bool open_ = false;
    int frequency_ = 0;   // sample frames a second
    int frameBytes_ = 0;  // bytes of one sample frame, every channel
    // By clip name; null for a clip without a sound file.
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
    // By the source's instance id.
    std::map<std::int64_t, Voice> voices_;
};

}  // namespace engine::window
