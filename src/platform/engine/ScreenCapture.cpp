/*
 * Queues screenshot requests by file name and writes them later from an engine hook, as black PNG
 * files encoded here by hand. CaptureScreenshot checks the name, adds it to the shared state and
 * makes sure the hook is registered; WritePending then empties the queue before the frame's
 * routines. One image, sized when the writing happens, serves every name in the batch.
 */
#include "platform/engine/ScreenCapture.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"

namespace engine {
namespace {

struct CaptureState {
    std::vector<std::string> pending;
    Engine::HookId hook = 0;
    bool suspended = false;
};

CaptureState& State() {
    static CaptureState state;
    return state;
}

// Returns the running value without the final inversion, which Chunk applies.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0xFFFFFFFFu) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
    Put32(png, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, because a PNG chunk's checksum covers its type and data
    // but not its length.
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    Put32(png, Crc32(png.data() + start, png.size() - start) ^ 0xFFFFFFFFu);
}

// An 8-bit grayscale PNG of that size, all black, its image data in stored
// (uncompressed) deflate blocks.
std::vector<std::uint8_t> BlackPng(int width, int height) {
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(height) * (static_cast<std::size_t>(width) + 1));
    // Each row is one filter byte (0, no filter) followed by its pixels, hence width + 1.
    for (int y = 0; y < height; ++y) raw.insert(raw.end(), static_cast<std::size_t>(width) + 1, 0);
    std::vector<std::uint8_t> z = {0x78, 0x01};
    for (std::size_t at = 0; at < raw.size() || raw.empty();) {
        // A stored block's length field has 16 bits, so the data is split. At 1920x1080 the
        // 2074680 raw bytes make 31 blocks of 65535 and a last one of 43095.
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(n & 0xFF));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        // The length is repeated with its bits inverted, low byte first, as the deflate format
        // requires.
        z.push_back(static_cast<std::uint8_t>(~n & 0xFF));
        z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
        if (last) break;
    }
    // Adler-32 of the uncompressed bytes, which ends a zlib stream, high byte first.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    // Bit depth 8, colour type 0 (grayscale), then the compression, filter and interlace methods.
    header.insert(header.end(), {8, 0, 0, 0, 0});
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

void WritePending() {
    CaptureState& state = State();
    // While suspended the names stay queued, and the first run after the suspension ends writes
    // them.
    if (state.suspended || state.pending.empty()) return;
    const std::vector<std::string> names = std::move(state.pending);
    state.pending.clear();
    const auto png = BlackPng(std::max(1, Screen::width()), std::max(1, Screen::height()));
    for (const std::string& name : names) {
        const auto path = Application::persistentDataPath() / name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // A file that could not be opened is reported here too; its request is dropped and the
        // remaining names are still written.
        if (!out) Debug::LogError("ScreenCapture: could not write " + path.string());
    }
}

}  // namespace

void ScreenCapture::CaptureScreenshot(const std::string& fileName) {
    const std::filesystem::path name(fileName);
    if (fileName.empty() || name.has_parent_path() || name.is_absolute() || fileName == "." || fileName == "..") {
        Debug::LogError("ScreenCapture: refused the file name \"" + fileName + "\" (a plain file name is needed)");
        return;
    }
    CaptureState& state = State();
    state.pending.push_back(fileName);
    Engine& engine = Engine::Instance();
    // The hook stays registered between captures, so it is added again only when the engine no
    // longer knows the stored id.
    if (state.hook == 0 || !engine.HasHook(state.hook)) state.hook = engine.AddHook(FrameHook::BeforeRoutines, WritePending);
}

std::size_t ScreenCapture::Pending() { return State().pending.size(); }
void ScreenCapture::SuspendWrites(bool suspended) { State().suspended = suspended; }

void ScreenCapture::ResetForTests() { State() = CaptureState{}; }

}  // namespace engine
