/*
 * Converts colours to and from hexadecimal text and fills textures with one colour. Parsing goes
 * through ReadByte, which takes one pair of characters at a given offset and throws when the pair
 * is missing or not hexadecimal. HexToColor therefore makes no checks of its own.
 */
#include "foundation/scene/ColorUtils.h"

#include <stdexcept>

#include <fmt/format.h>

#include "platform/engine/TextFormat.h"

namespace Zintar {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::uint8_t ReadByte(std::string_view hex, std::size_t at) {
    // The length is tested before indexing, because reading a string_view past its end is
    // undefined.
    if (at + 2 > hex.size())
        throw std::out_of_range(
            fmt::format("ColorUtils.HexToColor: '{}' has no characters {}-{}", hex, at, at + 1));
    const int high = HexDigit(hex[at]);
    const int low = HexDigit(hex[at + 1]);
    if (high < 0 || low < 0)
        throw engine::FormatException(
            fmt::format("ColorUtils.HexToColor: '{}' is not a hexadecimal byte", hex.substr(at, 2)));
    // Both digits are 0-15 here, so the result fits a byte: "7F" gives 7 * 16 + 15 = 127.
    return static_cast<std::uint8_t>(high * 16 + low);
}

}  // namespace

std::string ColorUtils::ColorToHex(engine::Color32 color, bool alpha) {
    std::string text = fmt::format("{:02X}{:02X}{:02X}", color.r, color.g, color.b);
    if (alpha) text += fmt::format("{:02X}", color.a);
    return text;
}

engine::Color ColorUtils::HexToColor(std::string_view hex) {
    const std::uint8_t r = ReadByte(hex, 0);
    const std::uint8_t g = ReadByte(hex, 2);
    const std::uint8_t b = ReadByte(hex, 4);
    // Seven characters also take the alpha path, where 6 + 2 > 7 makes ReadByte throw; characters
    // after the eighth are not read.
    const std::uint8_t a = hex.size() > 6 ? ReadByte(hex, 6) : 255;
    return engine::Color(engine::Color32(r, g, b, a));
}

void ColorUtils::SetTextureColor(engine::Texture2D* texture, engine::Color color) {
    if (!texture) throw std::invalid_argument("ColorUtils.SetTextureColor: there is no texture");
    for (int x = 0; x < texture->width(); ++x)
        for (int y = 0; y < texture->height(); ++y) texture->SetPixel(x, y, color);
}

std::string ColorExtensions::ToHex(engine::Color color, bool alpha) {
    return ColorUtils::ColorToHex(engine::Color32(color), alpha);
}

}  // namespace Zintar
