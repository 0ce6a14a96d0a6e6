#pragma once
// The window's pictures and letters: PNG textures by sprite name from one art
// folder, the DejaVu font by pixel size, and rendered texts, all owned by one
// SDL renderer and freed with it.
//
// Rules: a name is looked up only when it is a plain file name (letters,
// digits, space, '_', '-', '.', not starting with '.'), so a name from data
// never reaches outside the folder; a missing or unreadable picture is
// remembered as missing (one try per name). A picture is uploaded once, a
// text rendered once per (text, size, wrap width; its colour is a tint at
// copy time); texts, scaled pictures and solids are kept while drawn and a
// while after (a blinking or alternating text is not rendered again):
// EndFrame frees those no draw used in its last KeptFrames frames, never one
// used in the frame it ends.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace engine::window {

class ArtLibrary {
public:
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    ArtLibrary(SDL_Renderer* renderer, std::filesystem::path artFolder);
    ~ArtLibrary();
    ArtLibrary(const ArtLibrary&) = delete;
    ArtLibrary& operator=(const ArtLibrary&) = delete;

    // The picture named name + ".png", or null when there is none.
    SDL_Texture* Picture(const std::string& name);
    // The same picture scaled once to width x height pixels (kept while drawn,
    // as texts are), so an unturned picture is copied without scaling: SDL's
    // software renderer otherwise builds a scaled copy at every draw. Null
    // when there is no such picture or the size is empty or huge.
    SDL_Texture* PictureAt(const std::string& name, int width, int height);
    // A width x height picture of one opaque colour (kept while drawn, as
    // scaled pictures are): copied with an alpha, it is the software
    // renderer's fast way to lay a translucent colour over a large area. Null
    // when the size is empty or huge.
    SDL_Texture* SolidAt(SDL_Color color, int width, int height);
    // White text of the pixel size (tinted when drawn), wrapped at wrapWidth
    // pixels (0: one line); an empty texture for empty text or no font.
    TextTexture Text(const std::string& text, int pixelSize, int wrapWidth);
    // The width in pixels of one line of the text at the pixel size, and the
    // distance from one line to the next (0 without a font).
    int TextWidth(const std::string& text, int pixelSize);
    int LineHeight(int pixelSize);
    // A sliced picture's borders in its pixels: what of its edges and corners
    // stays unstretched. From the folder's "art.json" ({"NAME": {"border":
    // [left, bottom, right, top]}}); none for a picture it does not name. A
    // description that cannot be read, or borders that do not fit their
    // picture, are warned about once and taken as none.
    struct Border {
        int left = 0, bottom = 0, right = 0, top = 0;
        bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
    };
    Border BorderOf(const std::string& name);
    // Whether every pixel of the picture is opaque: drawn untinted by alpha,
    // it is then copied without blending.
    bool IsOpaque(const std::string& name) const { return opaque_.contains(name); }
    // Whether the font could be opened (texts are skipped without it).
    bool hasFont() const { return !fontPath_.empty(); }
    void EndFrame();
    static constexpr std::int64_t KeptFrames = 120;

    static bool IsPlainName(const std::string& name);

private:
    TTF_Font* Font(int pixelSize);

    SDL_Renderer* renderer_;
    std::filesystem::path folder_;
    std::string fontPath_;
    std::unordered_map<std::string, SDL_Texture*> pictures_;
    std::unordered_map<std::string, SDL_Surface*> surfaces_;
    std::unordered_set<std::string> opaque_;
    struct Scaled {
        SDL_Texture* texture = nullptr;
        std::int64_t used = 0;  // the frame that last drew it
    };
    std::map<std::tuple<std::string, int, int>, Scaled> scaled_;
    std::map<std::tuple<Uint32, int, int>, Scaled> solids_;
    std::map<int, TTF_Font*> fonts_;
    bool bordersRead_ = false;
    std::unordered_map<std::string, Border> borders_;
    struct Kept {
        TextTexture text;
        std::int64_t used = 0;
    };
    std::map<std::tuple<std::string, int, int>, Kept> texts_;
    std::int64_t frame_ = 0;
};

}  // namespace engine::window
