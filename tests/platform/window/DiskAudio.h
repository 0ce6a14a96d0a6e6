#pragma once
// Test aid: SDL's file-writing audio driver for a window's sound. While the
// object lives, SDL_AUDIODRIVER is "disk" and SDL_DISKAUDIOFILE a file of its
// own (both restored after), so a window opened meanwhile writes what it
// plays there, in real time. Frames run paced to that stream (a frame of
// game time for each frame of sound written), so game time keeps up with the
// sound. Read back: how much is written, the loudest sample in a stretch of
// it (zero is silence: the mix adds no dither), the strongest tone in a band
// of pitches, and where a stretch of a sound file's own samples was written.
//
// Where a sound played in the frame when the stream held `Written()` bytes,
// it is written at most a few device buffers after that offset (what the
// device had mixed and not yet written): measure from that offset, over the
// sound's length and a quarter of a second more.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"

namespace zintar::testing {

class DiskAudio {
public:
    DiskAudio() {
        if (const char* driver = std::getenv("SDL_AUDIODRIVER")) previousDriver_ = driver;
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file_.string().c_str(), 1);
    }
    ~DiskAudio() {
        if (previousDriver_.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", previousDriver_.c_str(), 1);
        unsetenv("SDL_DISKAUDIOFILE");
    }
    DiskAudio(const DiskAudio&) = delete;
    DiskAudio& operator=(const DiskAudio&) = delete;

    // Once the device is open: false unless it writes 16-bit stereo samples.
    bool ReadSpec() {
        int channels = 0;
        Uint16 format = 0;
        if (Mix_QuerySpec(&frequency_, &format, &channels) != 1 || format != AUDIO_S16SYS || channels != 2) return false;
        bytesPerSecond_ = static_cast<std::uintmax_t>(frequency_) * FrameBytes;
        return true;
    }
    std::uintmax_t Written() const {
        std::error_code ec;
        const auto size = std::filesystem::file_size(file_, ec);
        return ec ? 0 : size;
    }
    // Seconds of sound written since an offset.
    double Since(std::uintmax_t offset) const {
        return bytesPerSecond_ ? static_cast<double>(Written() - offset) / bytesPerSecond_ : 0;
    }
    // Paced frames until `seconds` more sound is written; the offset where that stretch began.
    std::uintmax_t Run(double seconds, const std::function<void()>& frame) const {
        const auto until = Written() + Bytes(seconds);
        return RunUntil([&] { return Written() >= until; }, frame, seconds + 1);
    }
    // Paced frames until `done` holds (checked before each frame and while
    // waiting for the next), at most `limit` seconds of frames (then a
    // failure); the offset where they began. No sound written for a minute
    // is a failure too.
    std::uintmax_t RunUntil(const std::function<bool()>& done, const std::function<void()>& frame, double limit,
                            double frameSeconds = 1.0 / 60) const {
        const auto from = Written();
        std::uintmax_t seen = from;
        auto stalled = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (long frames = 0; !done();) {
            const auto written = Written();
            if (frames * frameSeconds >= limit) {
                ADD_FAILURE() << "not done within " << limit << " s of frames";
                break;
            }
            if (written != seen) {
                seen = written;
                stalled = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            } else if (std::chrono::steady_clock::now() > stalled) {
                ADD_FAILURE() << "the audio device stopped writing";
                break;
            }
            if (written >= from + Bytes(frames * frameSeconds)) {
                frame();
                ++frames;
            } else {
                SDL_Delay(1);
            }
        }
        return from;
    }
    // The loudest sample from `from` to `to` seconds after an offset.
    int Peak(std::uintmax_t offset, double from, double to) const {
        int peak = 0;
        for (std::int16_t s : Samples(offset, from, to)) peak = std::max(peak, std::abs(static_cast<int>(s)));
        return peak;
    }
    // The strongest tone between `lowHz` and `highHz` (in steps of 25 Hz) in
    // any 20 ms from `from` to `to` seconds after an offset, as the amplitude
    // of a sine of that pitch would show: a tone of amplitude A over the whole
    // 20 ms gives about A / 4, pitches 150 Hz off it nearly nothing.
    double ToneLevel(std::uintmax_t offset, double from, double to, double lowHz, double highHz) const {
        const auto stereo = Samples(offset, from, to);
        std::vector<double> mono(stereo.size() / 2);
        for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = (stereo[2 * i] + stereo[2 * i + 1]) / 2.0;
        const std::size_t window = static_cast<std::size_t>(frequency_) / 50;
        const std::size_t hop = std::max<std::size_t>(1, window / 4);
        const double pi = std::acos(-1.0);
        std::vector<double> hann(window);
        for (std::size_t i = 0; i < window; ++i) hann[i] = 0.5 - 0.5 * std::cos(2 * pi * i / (window - 1));
        double strongest = 0;
        for (std::size_t at = 0; at + window <= mono.size(); at += hop)
            for (double hz = lowHz; hz <= highHz; hz += 25) {
                // Goertzel's filter over a Hann window.
                const double coefficient = 2 * std::cos(2 * pi * hz / frequency_);
                double s1 = 0, s2 = 0;
                for (std::size_t i = 0; i < window; ++i) {
                    const double s = mono[at + i] * hann[i] + coefficient * s1 - s2;
                    s2 = s1;
                    s1 = s;
                }
                const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
                strongest = std::max(strongest, std::sqrt(std::max(0.0, power)) / window);
            }
        return strongest;
    }
    // A stretch of a sound file as the device writes it, played alone at full
    // volume: `seconds` of it from `from` seconds in. Empty when it does not load.
    std::vector<std::int16_t> SoundOf(const std::filesystem::path& wav, double from, double seconds) const {
        std::vector<std::int16_t> out;
        Mix_Chunk* chunk = Mix_LoadWAV(wav.string().c_str());
        if (!chunk) return out;
        const auto begin = std::min<std::uintmax_t>(Bytes(from), chunk->alen);
        const auto end = std::min<std::uintmax_t>(begin + Bytes(seconds), chunk->alen);
        out.resize((end - begin) / 2);
        std::copy_n(chunk->abuf + begin, out.size() * 2, reinterpret_cast<Uint8*>(out.data()));
        Mix_FreeChunk(chunk);
        return out;
    }
    // Where (seconds after the offset) those very samples were written,
    // looked for from `from` to `to` seconds after it; none when nowhere.
    std::optional<double> Find(std::uintmax_t offset, double from, double to,
                               const std::vector<std::int16_t>& sound) const {
        const auto samples = Samples(offset, from, to);
        if (sound.empty()) return std::nullopt;
        for (auto it = samples.begin(); (it = std::search(it, samples.end(), sound.begin(), sound.end())) != samples.end();
             ++it)
            if ((it - samples.begin()) % 2 == 0)  // starts on a left sample
                return from + static_cast<double>(it - samples.begin()) * 2 / bytesPerSecond_;
        return std::nullopt;
    }

    // Well above silence, well below the placeholder sounds' level.
    static constexpr int Heard = 500;
    // A ToneLevel well above what sounds leak into a band they do not sound
    // in (under 30), well below a placeholder sound's own pitch (over 1,000).
    static constexpr double ToneHeard = 250;
    // The loudest sample there is: a mix at it has been clipped.
    static constexpr int FullScale = 32767;

private:
    static constexpr std::uintmax_t FrameBytes = 4;  // a left and a right 16-bit sample

    // Whole sample frames.
    std::uintmax_t Bytes(double seconds) const {
        return static_cast<std::uintmax_t>(std::max(0.0, seconds) * frequency_) * FrameBytes;
    }
    std::vector<std::int16_t> Samples(std::uintmax_t offset, double from, double to) const {
        const auto begin = (offset & ~(FrameBytes - 1)) + Bytes(from);
        const auto end = (offset & ~(FrameBytes - 1)) + Bytes(to);
        EXPECT_LE(end, Written()) << "asked past what was written";
        std::ifstream in(file_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(begin));
        std::vector<std::int16_t> samples(end > begin ? (end - begin) / 2 : 0);
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
        samples.resize(static_cast<std::size_t>(in.gcount()) / 2);
        return samples;
    }

    TempDir dir_{"zintar-audio"};
    std::filesystem::path file_ = dir_ / "device.raw";
    std::string previousDriver_;
    int frequency_ = 0;
    std::uintmax_t bytesPerSecond_ = 0;
};

}  // namespace zintar::testing
