#pragma once
// Test aid: SDL's file-writing audio driver for a window's sound. While the
// object lives, SDL_AUDIODRIVER is "disk" and SDL_DISKAUDIOFILE a file of its
// own (both restored after), so a window opened meanwhile writes what it
// plays there, in real time. Read back: how much is written, and the loudest
// sample in a stretch of it (zero is silence: the mix adds no dither).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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

    // Once the device is open: false unless it writes 16-bit samples.
    bool ReadSpec() {
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        if (Mix_QuerySpec(&frequency, &format, &channels) != 1 || format != AUDIO_S16SYS) return false;
        bytesPerSecond_ = static_cast<std::uintmax_t>(frequency) * channels * 2;
        return true;
    }
    std::uintmax_t Written() const {
        std::error_code ec;
        const auto size = std::filesystem::file_size(file_, ec);
        return ec ? 0 : size;
    }
    // Runs frames until `seconds` more sound is written (a failure after a
    // minute of no progress); the offset where that stretch began.
    std::uintmax_t Run(double seconds, const std::function<void()>& frame) const {
        const auto from = Written();
        const auto until = from + static_cast<std::uintmax_t>(seconds * bytesPerSecond_);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (Written() < until) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the audio device stopped writing";
                break;
            }
            frame();
            SDL_Delay(5);
        }
        return from;
    }
    // The loudest sample from `from` to `to` seconds after an offset.
    int Peak(std::uintmax_t offset, double from, double to) const {
        const auto begin = (offset + static_cast<std::uintmax_t>(from * bytesPerSecond_)) & ~std::uintmax_t{3};
        const auto end = (offset + static_cast<std::uintmax_t>(to * bytesPerSecond_)) & ~std::uintmax_t{3};
        EXPECT_LE(end, Written()) << "asked past what was written";
        std::ifstream in(file_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(begin));
        std::vector<std::int16_t> samples((end - begin) / 2);
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
        int peak = 0;
        for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        return peak;
    }

    // Well above silence, well below the placeholder sounds' level.
    static constexpr int Heard = 500;

private:
    TempDir dir_{"zintar-audio"};
    std::filesystem::path file_ = dir_ / "device.raw";
    std::string previousDriver_;
    std::uintmax_t bytesPerSecond_ = 0;
};

}  // namespace zintar::testing
