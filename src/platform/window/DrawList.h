#pragma once
// One frame's drawing as a list of renderer commands, kept so the next frame
// redraws only where the two differ.
//
// The scene drawer records a frame into a DrawList (fills, copies of
// textures with their colour, alpha and blend, turned copies, triangles),
// each command with the screen rectangle it can touch. Changes() compares two
// frames: commands are paired in order (a common subsequence of equal
// commands), and every pixel outside the rectangles of the unpaired ones sees
// the same commands in the same order in both frames, so it is unchanged; the
// changed area is those rectangles, merged. Replay() draws the commands that
// touch a rectangle, clipped to it, over the retained picture of the last
// frame.
//
// A command names its texture by pointer: a texture is never changed while
// alive, and one still alive at the next frame keeps its address, so equal
// pointers in two consecutive frames are equal pictures (ArtLibrary frees a
// texture only once a whole frame went by without it, so it is in neither).
// Floats compare exactly; a NaN never equals, which only redraws.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::window {

class DrawList {
public:
    void Reset(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t size() const { return commands_.size(); }

    // The commands that follow are seen only inside `clip` (null: anywhere on
    // the output): a mask's or a scroll view's rectangle.
    void SetClip(const SDL_Rect* clip);
    // The whole output in one opaque colour (a fill, so the clip holds).
    void Clear(SDL_Color color);
    void FillRect(const SDL_Rect& rect, SDL_Color color, SDL_BlendMode blend);
    void FillRects(const std::vector<SDL_Rect>& rects, SDL_Color color, SDL_BlendMode blend);
    // tint: the texture's colour and alpha modulation; src null: the whole texture.
    void Copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect& dst, SDL_Color tint, SDL_BlendMode blend);
    void CopyF(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, SDL_Color tint, SDL_BlendMode blend);
    void CopyEx(SDL_Texture* texture, const SDL_FRect& dst, double angle, SDL_RendererFlip flip, SDL_Color tint,
                SDL_BlendMode blend);
    void Geometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices);

    // Where this frame differs from `before` (screen rectangles, merged; the
    // whole output when the sizes differ); empty when the frames are equal.
    std::vector<SDL_Rect> Changes(const DrawList& before) const;
    // Draws the commands touching `area`, clipped to it; the clip is cleared after.
    void Replay(SDL_Renderer* renderer, const SDL_Rect& area) const;

    // Merges the rectangles that overlap or lie close (a few large ones
    // rather than many small), and the whole output once they cover most of it.
    static void Merge(std::vector<SDL_Rect>& rects, int width, int height);

private:
    enum class Kind : std::uint8_t { Fill, Rows, Copy, CopyF, CopyEx, Geometry };
    struct Command {
        Kind kind;
        SDL_BlendMode blend;
        SDL_Color color;  // the fill colour, or the texture's tint
        bool hasSrc;
        int flip;
        SDL_Texture* texture;
        SDL_Rect src;
        SDL_Rect dst;
        SDL_FRect dstF;
        double angle;
        // Rows: a range of rects_; Geometry: of vertices_ and of indices_.
        std::uint32_t first, count, firstIndex, indexCount;
        bool clipped;
        SDL_Rect clip;    // where it is seen, when clipped
        SDL_Rect bounds;  // the pixels it can touch, inside the output (and its clip)
        std::uint64_t hash;
    };

    static Command Textured(Kind kind, SDL_Texture* texture, const SDL_Rect* src, SDL_Color tint, SDL_BlendMode blend);
    void Add(Command command);
    bool Same(const Command& a, const DrawList& other, const Command& b) const;
    void Run(SDL_Renderer* renderer, const Command& c) const;
    SDL_Rect Inside(SDL_Rect r) const;

    int width_ = 0;
    int height_ = 0;
    bool clipping_ = false;
    SDL_Rect clip_{0, 0, 0, 0};
    std::vector<Command> commands_;
    std::vector<SDL_Rect> rects_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine::window
