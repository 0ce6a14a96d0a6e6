/*
 * Reads a picture's width and height from its header bytes and makes a texture of that size.
 * FromBytes tries PNG, then JPEG; each parser gives nothing for bytes that are not its format or
 * end too early.
 */
#include "social/pictures/PictureTexture.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace Zintar {

namespace {

// Reads big-endian: the bytes 01 2C give 1 * 256 + 44 = 300. There is no range check, so callers
// test the length first. The unsigned cast keeps bytes above 7F from turning negative.
std::uint32_t Big(std::string_view b, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | static_cast<unsigned char>(b[at + i]);
    return value;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> PngSize(std::string_view b) {
    static constexpr std::string_view Signature("\x89PNG\r\n\x1a\n", 8);
    // 24 bytes cover the signature (8), chunk length (4), chunk type (4), width (4) and height
    // (4).
    if (b.size() < 24 || b.substr(0, 8) != Signature || b.substr(12, 4) != "IHDR") return std::nullopt;
    return std::pair{Big(b, 16, 4), Big(b, 20, 4)};
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> JpegSize(std::string_view b) {
    if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xFF || static_cast<unsigned char>(b[1]) != 0xD8)
        return std::nullopt;
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (static_cast<unsigned char>(b[at]) != 0xFF) return std::nullopt;
        const unsigned marker = static_cast<unsigned char>(b[at + 1]);
        // Extra FF bytes may pad the space before a marker, so step one byte and look again.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const std::uint32_t length = Big(b, at + 2, 2);
        if (length < 2) return std::nullopt;
        // C4, C8 and CC lie inside the range but are not frame headers, so they are skipped like
        // other segments.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > b.size()) return std::nullopt;
            // The frame stores height before width, hence the swapped offsets; the check for 9
            // bytes covers both.
            return std::pair{Big(b, at + 7, 2), Big(b, at + 5, 2)};
        }
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16 is
        // followed by one at 20.
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<engine::Texture2D> PictureTexture::FromBytes(std::string_view bytes, const std::string& name) {
    auto size = PngSize(bytes);
    if (!size) size = JpegSize(bytes);
    if (!size) return nullptr;
    const auto [width, height] = *size;
    // Tested while still unsigned, so the casts to int below cannot overflow.
    if (width == 0 || height == 0 || width > MaxSide || height > MaxSide) return nullptr;
    auto texture = std::make_shared<engine::Texture2D>(static_cast<int>(width), static_cast<int>(height));
    texture->SetName(name);
    return texture;
}

}  // namespace Zintar
