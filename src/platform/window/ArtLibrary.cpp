/*
 * Loads, scales, renders and caches the textures that a window draws through one SDL renderer.
 * Picture reads a PNG once and keeps both its texture and its pixels; PictureAt scales from those
 * pixels, and BorderOf checks borders against their size. Failures are cached as null, so a bad
 * picture does not cost a new attempt at every draw. Scaled pictures, solids and texts carry the
 * frame of their last use, and EndFrame, meant to run once after a frame's drawing, frees the
 * stale ones. Pictures and fonts stay until the library is destroyed.
 */
#include "platform/window/ArtLibrary.h"

#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/OutsideJson.h"

namespace engine::window {

namespace {

// Debian's fonts-dejavu-core; the first that exists is used.
constexpr const char* FontCandidates[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};

}  // namespace

ArtLibrary::ArtLibrary(SDL_Renderer* renderer, std::filesystem::path artFolder)
    : renderer_(renderer), folder_(std::move(artFolder)) {
    // With an error code the check does not throw, and an unreadable candidate just counts as
    // absent. If none is found, fontPath_ stays empty and every text measures 0.
    std::error_code ec;
    for (const char* candidate : FontCandidates)
        if (std::filesystem::is_regular_file(candidate, ec)) {
            fontPath_ = candidate;
            break;
        }
}

// Must run before the renderer is destroyed and before SDL_ttf shuts down, as the textures and
// fonts depend on them. The null tests are for remembered failures.
ArtLibrary::~ArtLibrary() {
    for (auto& [name, texture] : pictures_)
        if (texture) SDL_DestroyTexture(texture);
    for (auto& [name, surface] : surfaces_)
        if (surface) SDL_FreeSurface(surface);
    for (auto& [key, kept] : scaled_)
        if (kept.texture) SDL_DestroyTexture(kept.texture);
    for (auto& [key, kept] : solids_)
        if (kept.texture) SDL_DestroyTexture(kept.texture);
    for (auto& [key, kept] : texts_)
        if (kept.text.texture) SDL_DestroyTexture(kept.text.texture);
    for (auto& [size, font] : fonts_)
        if (font) TTF_CloseFont(font);
}

bool ArtLibrary::IsPlainName(const std::string& name) {
    // Refusing a leading dot rules out ".." and hidden files; dots further in are fine, so "a.b"
    // passes and "../a" does not.
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        // Spelled out as ASCII ranges, so the result does not depend on the locale, and bytes of
        // multi-byte UTF-8 letters are refused.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
               c == '-' || c == '.';
    });
}

SDL_Texture* ArtLibrary::Picture(const std::string& name) {
    // A null found here is a remembered miss, returned without touching the disk.
    if (const auto it = pictures_.find(name); it != pictures_.end()) return it->second;
    SDL_Texture* texture = nullptr;
    if (IsPlainName(name) && !folder_.empty()) {
        const auto path = folder_ / (name + ".png");
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) {
            if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
                // RGBA32 puts the bytes in the order R, G, B, A on any machine, which is why the
                // scan below finds alpha at x * 4 + 3.
                SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
                SDL_FreeSurface(loaded);
                if (rgba) {
                    bool opaque = true;
                    for (int y = 0; y < rgba->h && opaque; ++y) {
                        // Rows are stepped by pitch, since SDL may pad them beyond w * 4 bytes.
                        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
                        for (int x = 0; x < rgba->w; ++x)
                            if (row[x * 4 + 3] != 255) {
                                opaque = false;
                                break;
                            }
                    }
                    if (opaque) opaque_.insert(name);
                    texture = SDL_CreateTextureFromSurface(renderer_, rgba);
                    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                    // The pixels are kept for PictureAt and BorderOf. A non-null texture implies
                    // an entry here, and both rely on that when they call surfaces_.at(name).
                    surfaces_.emplace(name, rgba);
                }
            }
        }
    }
    pictures_.emplace(name, texture);
    return texture;
}

SDL_Texture* ArtLibrary::PictureAt(const std::string& name, int width, int height) {
    // Picture is called for its side effect too: it loads the pixels that are scaled below.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192 || !Picture(name)) return nullptr;
    const auto key = std::make_tuple(name, width, height);
    if (auto it = scaled_.find(key); it != scaled_.end()) {
        it->second.used = frame_;
        return it->second.texture;
    }
    SDL_Texture* texture = nullptr;
    SDL_Surface* source = surfaces_.at(name);
    if (SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)) {
        // Copies alpha as it is. Blending onto the new, fully transparent surface would darken the
        // colours: white at alpha 128 would become a grey of about 128.
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        if (SDL_BlitScaled(source, nullptr, sized, nullptr) == 0) {
            // An opaque picture is kept without its alpha channel, in the
            // window's own layout, so that its plain copy is a copy of rows.
            SDL_Surface* opaque = IsOpaque(name) ? SDL_ConvertSurfaceFormat(sized, SDL_PIXELFORMAT_RGB888, 0) : nullptr;
            texture = SDL_CreateTextureFromSurface(renderer_, opaque ? opaque : sized);
            if (opaque) SDL_FreeSurface(opaque);
            if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        }
        SDL_FreeSurface(sized);
    }
    // Stored even when null, so a failed scaling is tried again only after EndFrame has dropped
    // the entry.
    scaled_.emplace(key, Scaled{texture, frame_});
    return texture;
}

SDL_Texture* ArtLibrary::SolidAt(SDL_Color color, int width, int height) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return nullptr;
    // Packs the colour as 0xRRGGBB, so {255, 128, 0} gives 0xFF8000. Alpha is left out: colours
    // that differ only in alpha share one texture.
    const Uint32 rgb = (Uint32{color.r} << 16) | (Uint32{color.g} << 8) | Uint32{color.b};
    const auto key = std::make_tuple(rgb, width, height);
    if (auto it = solids_.find(key); it != solids_.end()) {
        it->second.used = frame_;
        return it->second.texture;
    }
    // Without an alpha channel, so that a copy with an alpha is a blend by one
    // alpha for the whole picture, not pixel by pixel.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture) {
        const std::vector<Uint32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), rgb);
        // RGB888 takes four bytes a pixel despite its name, hence the Uint32 buffer and a pitch of
        // width * 4.
        if (SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4) != 0) {
            SDL_DestroyTexture(texture);
            texture = nullptr;
        } else {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        }
    }
    solids_.emplace(key, Scaled{texture, frame_});
    return texture;
}

TTF_Font* ArtLibrary::Font(int pixelSize) {
    // Clamped before the lookup, so sizes 1 and 4 share one font, as do 256 and 1000.
    pixelSize = std::clamp(pixelSize, 4, 256);
    if (const auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    TTF_Font* font = fontPath_.empty() ? nullptr : TTF_OpenFont(fontPath_.c_str(), pixelSize);
    fonts_.emplace(pixelSize, font);
    return font;
}

ArtLibrary::Border ArtLibrary::BorderOf(const std::string& name) {
    if (!bordersRead_) {
        // Set before reading, so a missing or broken file is not read again and its warning
        // appears once.
        bordersRead_ = true;
        const auto path = folder_ / "art.json";
        std::error_code ec;
        if (!folder_.empty() && std::filesystem::is_regular_file(path, ec)) {
            std::ifstream in(path, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            std::string error;
            const auto description = engine::OutsideJson::TryParse(text.str(), &error);
            if (!description || !description->is_object()) {
                engine::Debug::LogWarning("ArtLibrary: " + path.string() + " is not a description of pictures (" +
                                          (error.empty() ? "not an object" : error) + "); no picture has borders");
            } else {
                for (const auto& [picture, entry] : description->items()) {
                    // A non-object entry and an object without "border" both end up at end(), so
                    // one test skips the two cases silently.
                    const auto border = entry.is_object() ? entry.find("border") : entry.end();
                    if (border == entry.end()) continue;
                    // Whole numbers only: [12, 12, 12, 12] passes, [12, 12.5, 12, 12] is refused.
                    // The upper bound also keeps the int conversions and the sums below from
                    // overflowing.
                    const bool four = border->is_array() && border->size() == 4 &&
                                      std::all_of(border->begin(), border->end(), [](const nlohmann::json& v) {
                                          return v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 8192;
                                      });
                    if (!four) {
                        engine::Debug::LogWarning("ArtLibrary: the border of \"" + picture +
                                                  "\" is not four sizes [left, bottom, right, top]; it has none");
                        continue;
                    }
                    // The order follows the members of Border: left, bottom, right, top.
                    borders_[picture] = {(*border)[0].get<int>(), (*border)[1].get<int>(), (*border)[2].get<int>(),
                                         (*border)[3].get<int>()};
                }
            }
        }
    }
    const auto it = borders_.find(name);
    if (it == borders_.end() || !Picture(name)) return {};
    const SDL_Surface* surface = surfaces_.at(name);
    const Border& b = it->second;
    // Opposite borders may meet but not overlap: on a picture 32 wide, 16 + 16 is accepted and 20
    // + 16 is refused.
    if (b.left + b.right > surface->w || b.bottom + b.top > surface->h) {
        engine::Debug::LogWarning("ArtLibrary: the border of \"" + name + "\" is larger than its picture; it has none");
        // Erased so that later calls return no border without warning again.
        borders_.erase(it);
        return {};
    }
    return b;
}

int ArtLibrary::TextWidth(const std::string& text, int pixelSize) {
    TTF_Font* font = text.empty() ? nullptr : Font(pixelSize);
    int w = 0, h = 0;
    // An empty text, a missing font and a failed measurement all give 0.
    if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

int ArtLibrary::LineHeight(int pixelSize) {
    TTF_Font* font = Font(pixelSize);
    return font ? TTF_FontLineSkip(font) : 0;
}

ArtLibrary::TextTexture ArtLibrary::Text(const std::string& text, int pixelSize, int wrapWidth) {
    if (text.empty()) return {};
    // Negative widths are folded into 0, as both render a single line and can share an entry.
    const auto key = std::make_tuple(text, pixelSize, std::max(wrapWidth, 0));
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.used = frame_;
        return it->second.text;
    }
    TextTexture made;
    if (TTF_Font* font = Font(pixelSize)) {
        // SDL's colour modulation multiplies, so white letters take on exactly the tint given at
        // draw time.
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* surface = wrapWidth > 0
                                   ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth))
                                   : TTF_RenderUTF8_Blended(font, text.c_str(), white);
        if (surface) {
            made.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            // Taken from the surface because wrapping decides the final size. It is set even if
            // the upload failed, so test the texture, not the size, before drawing.
            made.width = surface->w;
            made.height = surface->h;
            SDL_FreeSurface(surface);
            if (made.texture) SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
        }
    }
    texts_.emplace(key, Kept{made, frame_});
    return made;
}

namespace {

// Frees entries whose last use lies KeptFrames or more frames back: one last used in frame 10
// survives the end of frame 129 and goes at the end of frame 130. Null entries are dropped as
// well, which allows a new attempt. Only asking the library again renews an entry, so callers
// should not hold these textures from frame to frame.
template <class Map, class Texture>
void DropUnused(Map& kept, std::int64_t frame, Texture texture) {
    for (auto it = kept.begin(); it != kept.end();) {
        if (frame - it->second.used >= ArtLibrary::KeptFrames) {
            if (SDL_Texture* t = texture(it->second)) SDL_DestroyTexture(t);
            // erase returns the next entry, so the loop advances by itself only when it keeps one.
            it = kept.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

void ArtLibrary::EndFrame() {
    auto scaled = [](const auto& kept) { return kept.texture; };
    DropUnused(scaled_, frame_, scaled);
    DropUnused(solids_, frame_, scaled);
    DropUnused(texts_, frame_, [](const auto& kept) { return kept.text.texture; });
    // Advanced after the sweep, so whatever was used in the frame now ending has age 0 and stays.
    ++frame_;
}

}  // namespace engine::window
