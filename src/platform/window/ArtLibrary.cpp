#include "platform/window/ArtLibrary.h"

#include <SDL_image.h>

#include <algorithm>
#include <system_error>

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
    std::error_code ec;
    for (const char* candidate : FontCandidates)
        if (std::filesystem::is_regular_file(candidate, ec)) {
            fontPath_ = candidate;
            break;
        }
}

ArtLibrary::~ArtLibrary() {
    for (auto& [name, texture] : pictures_)
        if (texture) SDL_DestroyTexture(texture);
    for (auto& [key, kept] : texts_)
        if (kept.text.texture) SDL_DestroyTexture(kept.text.texture);
    for (auto& [size, font] : fonts_)
        if (font) TTF_CloseFont(font);
}

bool ArtLibrary::IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
               c == '-' || c == '.';
    });
}

SDL_Texture* ArtLibrary::Picture(const std::string& name) {
    if (const auto it = pictures_.find(name); it != pictures_.end()) return it->second;
    SDL_Texture* texture = nullptr;
    if (IsPlainName(name) && !folder_.empty()) {
        const auto path = folder_ / (name + ".png");
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) {
            texture = IMG_LoadTexture(renderer_, path.c_str());
            if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        }
    }
    pictures_.emplace(name, texture);
    return texture;
}

TTF_Font* ArtLibrary::Font(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 256);
    if (const auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    TTF_Font* font = fontPath_.empty() ? nullptr : TTF_OpenFont(fontPath_.c_str(), pixelSize);
    fonts_.emplace(pixelSize, font);
    return font;
}

ArtLibrary::TextTexture ArtLibrary::Text(const std::string& text, int pixelSize, int wrapWidth) {
    if (text.empty()) return {};
    const auto key = std::make_tuple(text, pixelSize, std::max(wrapWidth, 0));
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.used = true;
        return it->second.text;
    }
    TextTexture made;
    if (TTF_Font* font = Font(pixelSize)) {
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* surface = wrapWidth > 0
                                   ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth))
                                   : TTF_RenderUTF8_Blended(font, text.c_str(), white);
        if (surface) {
            made.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            made.width = surface->w;
            made.height = surface->h;
            SDL_FreeSurface(surface);
            if (made.texture) SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
        }
    }
    texts_.emplace(key, Kept{made, true});
    return made;
}

void ArtLibrary::EndFrame() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (!it->second.used) {
            if (it->second.text.texture) SDL_DestroyTexture(it->second.text.texture);
            it = texts_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace engine::window
